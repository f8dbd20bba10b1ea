// The Pascal source highlighter: token kinds, range states, language options and the scanner.
#pragma once

#include "highlight/Highlighter.h"
#include "highlight/PasKeywords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TPasTokenKind : std::uint8_t {
    tkAsm,
    tkComment,
    tkIdentifier,
    tkKey,
    tkNull,
    tkNumber,
    tkSpace,
    tkString,
    tkSymbol,
    tkUnknown,
    tkFloat,
    tkHex,
    tkDirective,
    tkChar,
};
inline constexpr std::size_t kPasTokenKindCount = static_cast<std::size_t>(TPasTokenKind::tkChar) + 1;

// One byte. Values outside the named ones can be handed in through SetRangeState;
// they scan like rsNormal until a transition replaces them.
enum class TPasRangeState : std::uint8_t {
    rsNone,
    rsParenComment,
    rsParenCommentAsm,
    rsAsm,
    rsBraceComment,
    rsBraceCommentAsm,
    rsProperty,
    rsExports,
    rsDirective,
    rsDirectiveAsm,
    rsNormal,
};

// Scans one line at a time into Pascal tokens and carries comments, directives,
// asm blocks and property/exports clauses from line to line in its range state.
// Scanning allocates nothing; only TokenText copies characters.
class TPasHighlighter final : public TCustomHighlighter {
public:
    TPasHighlighter();
    ~TPasHighlighter() override = default;
    TPasHighlighter(const TPasHighlighter&) = delete;
    TPasHighlighter& operator=(const TPasHighlighter&) = delete;

    TCharSet IdentifierChars() const override;
    static std::string LanguageName();
    std::string InstanceLanguageName() const override { return LanguageName(); }

    bool AtLineEnd() const override { return m_tokenKind == TPasTokenKind::tkNull; }
    std::int32_t RangeState() const override { return static_cast<std::int32_t>(m_range); }
    std::string TokenText() const override;
    THighlighterAttributes* TokenAttribute() const override
    {
        return m_kindAttri[static_cast<std::size_t>(ReportedKind())];
    }
    int TokenKind() const override { return static_cast<int>(ReportedKind()); }
    int TokenStart() const override { return m_tokenPos; }
    void NextToken() override;
    void StartLine(std::string_view line, int lineIndex) override;
    void SetRangeState(std::int32_t value) override { m_range = static_cast<TPasRangeState>(value & 0xFF); }
    void ResetRangeState() override { m_range = TPasRangeState::rsNormal; }

    // The scanned kind after asm colouring: inside an asm block every code token is tkAsm.
    TPasTokenKind ReportedKind() const
    {
        if (m_range == TPasRangeState::rsAsm && !m_asmStart && m_tokenKind != TPasTokenKind::tkComment &&
            m_tokenKind != TPasTokenKind::tkNull && m_tokenKind != TPasTokenKind::tkSpace &&
            m_tokenKind != TPasTokenKind::tkDirective) {
            return TPasTokenKind::tkAsm;
        }
        return m_tokenKind;
    }

    TDelphiVersion DelphiVersion() const { return m_delphiVersion; }
    // Delphi 1 and 2 have no packages, so choosing them switches PackageSource off.
    // One HighlightChanged per effective write.
    void SetDelphiVersion(TDelphiVersion value);
    bool PackageSource() const { return m_packageSource; }
    // Package sources need Delphi 3 at least, so switching it on lifts Delphi 1 and 2 to 3.
    void SetPackageSource(bool value);

    THighlighterAttributes* AsmAttri() const { return m_asmAttri; }
    THighlighterAttributes* CommentAttri() const { return m_commentAttri; }
    THighlighterAttributes* DirectiveAttri() const { return m_directiveAttri; }
    THighlighterAttributes* IdentifierAttri() const { return m_identifierAttri; }
    THighlighterAttributes* KeyAttri() const { return m_keyAttri; }
    THighlighterAttributes* NumberAttri() const { return m_numberAttri; }
    THighlighterAttributes* FloatAttri() const { return m_floatAttri; }
    THighlighterAttributes* HexAttri() const { return m_hexAttri; }
    THighlighterAttributes* SpaceAttri() const { return m_spaceAttri; }
    THighlighterAttributes* StringAttri() const { return m_stringAttri; }
    THighlighterAttributes* CharAttri() const { return m_charAttri; }
    THighlighterAttributes* SymbolAttri() const { return m_symbolAttri; }

private:
    // The scanning rule for a token's first character; NextToken runs it.
    enum class TScanRule : std::uint8_t {
        srNull, srSpace, srLF, srCR, srAsciiChar, srInteger, srString, srRoundOpen, srPoint, srSlash,
        srNumber, srColonOrGreater, srSemicolon, srLower, srAddressOp, srIdent, srBraceOpen, srUnknown, srSymbol,
    };
    using TRecogniser = TPasTokenKind (TPasHighlighter::*)();

    std::uint8_t At(int position) const { return m_line[position]; }

    // Keyword lookup and its recognisers.
    TPasTokenKind IdentKind(int position);
    TPasTokenKind DefaultRecogniser() { return TPasTokenKind::tkIdentifier; }
    template <int Index>
    TPasTokenKind Recognise();
    bool CandidateIs(std::string_view word) const;
    void InitIdentifierTable();

    // Scanning rules, one per kind of first character, plus the two comment continuations.
    void NullProc();
    void SpaceProc();
    void LFProc();
    void CRProc();
    void AsciiCharProc();
    void IntegerProc();
    void StringProc();
    void RoundOpenProc();
    void PointProc();
    void SlashProc();
    void NumberProc();
    void ColonOrGreaterProc();
    void SemicolonProc();
    void LowerProc();
    void AddressOpProc();
    void IdentProc();
    void BraceOpenProc();
    void UnknownProc();
    void SymbolProc();
    bool LineEndProc();
    void BorProc();
    void AnsiProc();
    void InitDispatchTable();

    THighlighterAttributes* m_asmAttri = nullptr;
    THighlighterAttributes* m_commentAttri = nullptr;
    THighlighterAttributes* m_directiveAttri = nullptr;
    THighlighterAttributes* m_identifierAttri = nullptr;
    THighlighterAttributes* m_keyAttri = nullptr;
    THighlighterAttributes* m_numberAttri = nullptr;
    THighlighterAttributes* m_floatAttri = nullptr;
    THighlighterAttributes* m_hexAttri = nullptr;
    THighlighterAttributes* m_spaceAttri = nullptr;
    THighlighterAttributes* m_stringAttri = nullptr;
    THighlighterAttributes* m_charAttri = nullptr;
    THighlighterAttributes* m_symbolAttri = nullptr;
    // By token kind; none for tkNull.
    std::array<THighlighterAttributes*, kPasTokenKindCount> m_kindAttri{};

    TDelphiVersion m_delphiVersion = TDelphiVersion::dvDelphi2005;
    bool m_packageSource = true;

    // Scan state of the current line.
    const std::uint8_t* m_line = nullptr;
    const std::uint8_t* m_lineEnd = nullptr; // the NUL after the line: rules may read up to it
    int m_run = 0;
    int m_tokenPos = 0;
    TPasTokenKind m_tokenKind = TPasTokenKind::tkNull;
    TPasRangeState m_range = TPasRangeState::rsNormal;
    bool m_asmStart = false;
    int m_candidateStart = 0;
    int m_candidateLength = 0;

    TRecogniser m_identFuncTable[PasTables::kRecogniserCount] = {};
    TScanRule m_procTable[256] = {};
};
