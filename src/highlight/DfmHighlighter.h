// The highlighter for form files in their text form: keywords, strings, numbers, and binary data in braces.
#pragma once

#include "highlight/Highlighter.h"

#include <array>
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

    THighlighterAttributes* DefaultAttribute(int role) const override;
    TCharSet IdentifierChars() const override;
    static std::string LanguageName() { return "Borland Forms"; }
    std::string InstanceLanguageName() const override { return LanguageName(); }

    bool AtLineEnd() const override { return m_tokenKind == TDfmTokenKind::tkNull; }
    std::int32_t RangeState() const override { return m_range; }
    std::string TokenText() const override;
    THighlighterAttributes* TokenAttribute() const override;
    int TokenKind() const override { return static_cast<int>(m_tokenKind); }
    int TokenStart() const override { return static_cast<int>(m_tokenStart); }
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
    using TRule = void (TDfmHighlighter::*)();

    bool InBraceBlock() const { return m_range == static_cast<std::uint8_t>(TDfmRangeState::rsComment); }
    void SetRange(TDfmRangeState state) { m_range = static_cast<std::uint8_t>(state); }
    std::uint8_t At(std::size_t position) const { return static_cast<std::uint8_t>(m_line[position]); }
    // Whether the word continues after the first character of the current token,
    // and is not followed by an identifier character. rest is lower case.
    bool KeywordFollows(std::string_view rest) const;

    void EndOfLineRule();
    void SpaceRule();
    void LineFeedRule();
    void CarriageReturnRule();
    void CharCodeRule();
    void HexNumberRule();
    void StringRule();
    void SymbolRule();
    void NumberRule();
    void LetterERule();
    void LetterIRule();
    void LetterORule();
    void IdentifierRule();
    void BraceOpenRule();
    void BraceBlockRule();
    void BraceContinuedRule();
    void BraceCloseRule();
    void UnknownRule();

    void BuildDispatchTable();

    THighlighterAttributes* m_commentAttri = nullptr;
    THighlighterAttributes* m_identifierAttri = nullptr;
    THighlighterAttributes* m_keyAttri = nullptr;
    THighlighterAttributes* m_numberAttri = nullptr;
    THighlighterAttributes* m_spaceAttri = nullptr;
    THighlighterAttributes* m_stringAttri = nullptr;
    THighlighterAttributes* m_symbolAttri = nullptr;

    std::array<TRule, 256> m_dispatch{};

    // The current line, readable up to and including its terminating NUL.
    const char* m_line = "";
    std::size_t m_run = 0;        // scan position
    std::size_t m_tokenStart = 0;
    TDfmTokenKind m_tokenKind = TDfmTokenKind::tkNull;
    std::uint8_t m_range = static_cast<std::uint8_t>(TDfmRangeState::rsNormal);
    int m_lineIndex = 0; // kept for the protocol; scanning does not depend on it
};
