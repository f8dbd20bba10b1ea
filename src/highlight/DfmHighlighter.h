// The highlighter for form files in their text form: keywords, strings, numbers, and binary data in braces.
#pragma once

#include "highlight/Highlighter.h"

#include <cstdint>
#include <string>
#include <string_view>

// Token kinds as TokenKind reports them.
enum class TDfmTokenKind : int {
    tkComment = 0,
    tkIdentifier = 1,
    tkKey = 2,
    tkNull = 3, // end of line
    tkNumber = 4,
    tkSpace = 5,
    tkString = 6,
    tkSymbol = 7,
    tkUnknown = 8, // drawn like an identifier
};

// The one thing that outlives a line: whether a brace block (binary data) is open.
// Any stored byte other than rsComment counts as outside.
enum class TDfmRangeState : std::uint8_t {
    rsComment = 1,
    rsNormal = 2,
};

// Classes each token by its first character; knows no grammar. Keywords "end",
// "object", "inherited" and "inline" are recognised at a token start only, in
// any case, and only before a non-identifier character.
//
// Contract: equal start state plus equal line text gives equal tokens and equal
// end state. The range state is one byte; SetRangeState keeps the low byte and
// RangeState reports it, so the result is never -1.
class TDfmHighlighter final : public TCustomHighlighter {
public:
    TDfmHighlighter();
    TDfmHighlighter(const TDfmHighlighter&) = delete;
    TDfmHighlighter& operator=(const TDfmHighlighter&) = delete;
    ~TDfmHighlighter() override;

    TCharSet IdentifierChars() const override;
    static std::string LanguageName() { return "Borland Forms"; }
    std::string InstanceLanguageName() const override { return LanguageName(); }

    bool AtLineEnd() const override { return m_tokenKind == TDfmTokenKind::tkNull; }
    std::int32_t RangeState() const override { return m_range; }
    std::string TokenText() const override;
    THighlighterAttributes* TokenAttribute() const override;
    int TokenKind() const override { return static_cast<int>(m_tokenKind); }
    int TokenStart() const override { return m_tokenPos; }
    void NextToken() override;
    void StartLine(std::string_view line, int lineIndex) override;
    void SetRangeState(std::int32_t value) override { m_range = static_cast<std::uint8_t>(value & 0xFF); }
    void ResetRangeState() override { m_range = static_cast<std::uint8_t>(TDfmRangeState::rsNormal); }

    // Owned by the highlighter; the document window sets their colours.
    THighlighterAttributes* CommentAttri() const { return m_commentAttri; }
    THighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
    THighlighterAttributes* KeyAttri() const { return m_keyAttri; }
    THighlighterAttributes* NumberAttri() const { return m_numberAttri; }
    THighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
    THighlighterAttributes* StringAttri() const { return m_stringAttri; }
    THighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

private:
    // The scanning rule for a token's first character; NextToken runs it.
    enum class TScanRule : std::uint8_t {
        srNull, srSpace, srLF, srCR, srCharCode, srHexNumber, srString, srSymbol, srNumber,
        srLetterE, srLetterI, srLetterO, srIdent, srBraceOpen, srBraceClose, srUnknown,
    };

    bool InBraceBlock() const { return m_range == static_cast<std::uint8_t>(TDfmRangeState::rsComment); }
    void SetRange(TDfmRangeState state) { m_range = static_cast<std::uint8_t>(state); }
    std::uint8_t At(int position) const { return m_line[position]; }
    // Whether the word continues after the first character of the current token,
    // and is not followed by an identifier character. rest is lower case.
    bool KeywordFollows(std::string_view rest) const;
    void KeywordOrIdent(std::string_view rest);

    // Scanning rules, one per kind of first character, plus the brace-block continuations.
    void NullProc();
    void SpaceProc();
    void LFProc();
    void CRProc();
    void CharCodeProc();
    void HexNumberProc();
    void StringProc();
    void SymbolProc();
    void NumberProc();
    void LetterEProc();
    void LetterIProc();
    void LetterOProc();
    void IdentProc();
    void BraceOpenProc();
    void BraceBlockProc();
    void BraceContinuedProc();
    void BraceCloseProc();
    void UnknownProc();

    void InitDispatchTable();

    THighlighterAttributes* m_commentAttri = nullptr;
    THighlighterAttributes* m_identifierAttri = nullptr;
    THighlighterAttributes* m_keyAttri = nullptr;
    THighlighterAttributes* m_numberAttri = nullptr;
    THighlighterAttributes* m_spaceAttri = nullptr;
    THighlighterAttributes* m_stringAttri = nullptr;
    THighlighterAttributes* m_symbolAttri = nullptr;

    // Scan state of the current line, readable up to and including its terminating NUL.
    static constexpr std::uint8_t kNoLine[1] = {};
    const std::uint8_t* m_line = kNoLine;
    int m_run = 0;
    int m_tokenPos = 0;
    TDfmTokenKind m_tokenKind = TDfmTokenKind::tkNull;
    std::uint8_t m_range = static_cast<std::uint8_t>(TDfmRangeState::rsNormal);

    TScanRule m_procTable[256] = {};
};
