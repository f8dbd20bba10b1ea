// The form-file highlighter: attributes, scanning rules and the dispatch table.
#include "highlight/DfmHighlighter.h"

#include <array>
#include <memory>

namespace {

// Keywords after their first letter, lower case; the first letter picks the rule.
constexpr std::string_view kEndRest = "nd";
constexpr std::string_view kObjectRest = "bject";
constexpr std::string_view kInheritedRest = "nherited";
constexpr std::string_view kInlineRest = "nline";

constexpr std::string_view kDfmFilter = "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm";

// The characters the rules treat as part of a word: ASCII only.
constexpr std::array<bool, 256> MakeWordTable()
{
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = true;
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<std::size_t>(c)] = true;
        table[static_cast<std::size_t>(c + ('a' - 'A'))] = true;
    }
    table['_'] = true;
    return table;
}
constexpr std::array<bool, 256> kIsWordChar = MakeWordTable();


std::unique_ptr<THighlighterAttributes> MakeAttribute(const char* name, TFontStyles style = {})
{
    auto attribute = std::make_unique<THighlighterAttributes>(name);
    attribute->SetStyle(style);
    return attribute;
}

} // namespace

TDfmHighlighter::TDfmHighlighter()
{
    m_commentAttri = AddAttribute(MakeAttribute("Comment", {TFontStyle::fsItalic}));
    m_identifierAttri = AddAttribute(MakeAttribute("Identifier"));
    m_keyAttri = AddAttribute(MakeAttribute("Key", {TFontStyle::fsBold}));
    m_numberAttri = AddAttribute(MakeAttribute("Number"));
    m_spaceAttri = AddAttribute(MakeAttribute("Space"));
    m_stringAttri = AddAttribute(MakeAttribute("String"));
    m_symbolAttri = AddAttribute(MakeAttribute("Symbol"));
    BindAttributeChanges();
    SetDefaultAttribute(daComment, m_commentAttri);
    SetDefaultAttribute(daIdentifier, m_identifierAttri);
    SetDefaultAttribute(daKeyword, m_keyAttri);
    SetDefaultAttribute(daString, m_stringAttri);
    SetDefaultAttribute(daWhitespace, m_spaceAttri);
    SetDefaultAttribute(daSymbol, m_symbolAttri);
    InitDispatchTable();
    SetDefaultFilter(std::string(kDfmFilter));
    ResetRangeState();
}

// Views are told while this object is still whole, so they may still query it.
TDfmHighlighter::~TDfmHighlighter() = default;

TCharSet TDfmHighlighter::IdentifierChars() const
{
    // The Latin-1 letters from 192 up (without the multiplication and division
    // signs) matter only for the view's word wrap and word selection.
    TCharSet chars = TCharSet::Of("_");
    for (const auto& [from, to] : {std::pair{'0', '9'}, std::pair{'A', 'Z'}, std::pair{'a', 'z'}}) {
        for (int c = from; c <= to; ++c) {
            chars.Include(static_cast<std::uint8_t>(c));
        }
    }
    for (int c = 192; c <= 255; ++c) {
        if (c != 215 && c != 247) {
            chars.Include(static_cast<std::uint8_t>(c));
        }
    }
    return chars;
}

std::string TDfmHighlighter::TokenText() const
{
    return std::string(reinterpret_cast<const char*>(m_line) + m_tokenPos, static_cast<std::size_t>(m_run - m_tokenPos));
}

THighlighterAttributes* TDfmHighlighter::TokenAttribute() const
{
    switch (m_tokenKind) {
    case TDfmTokenKind::tkComment:
        return m_commentAttri;
    case TDfmTokenKind::tkIdentifier:
    case TDfmTokenKind::tkUnknown:
        return m_identifierAttri;
    case TDfmTokenKind::tkKey:
        return m_keyAttri;
    case TDfmTokenKind::tkNumber:
        return m_numberAttri;
    case TDfmTokenKind::tkSpace:
        return m_spaceAttri;
    case TDfmTokenKind::tkString:
        return m_stringAttri;
    case TDfmTokenKind::tkSymbol:
        return m_symbolAttri;
    case TDfmTokenKind::tkNull:
        break;
    }
    return nullptr;
}

void TDfmHighlighter::StartLine(std::string_view line, int /*lineIndex*/)
{
    // The caller guarantees a NUL at line.data()[line.size()], so every rule can
    // stop at a NUL without a length check.
    m_line = reinterpret_cast<const std::uint8_t*>(line.data());
    m_run = 0;
    NextToken();
}

void TDfmHighlighter::NextToken()
{
    m_tokenPos = m_run;
    if (InBraceBlock()) {
        if (At(m_run) == 0) {
            NullProc();
        } else {
            BraceContinuedProc();
        }
        return;
    }
    // A rule code rather than a member pointer: the switch compiles to one jump and
    // lets the rules inline.
    switch (m_procTable[At(m_run)]) {
    case TScanRule::srNull:
        NullProc();
        break;
    case TScanRule::srSpace:
        SpaceProc();
        break;
    case TScanRule::srLF:
        LFProc();
        break;
    case TScanRule::srCR:
        CRProc();
        break;
    case TScanRule::srCharCode:
        CharCodeProc();
        break;
    case TScanRule::srHexNumber:
        HexNumberProc();
        break;
    case TScanRule::srString:
        StringProc();
        break;
    case TScanRule::srSymbol:
        SymbolProc();
        break;
    case TScanRule::srNumber:
        NumberProc();
        break;
    case TScanRule::srLetterE:
        LetterEProc();
        break;
    case TScanRule::srLetterI:
        LetterIProc();
        break;
    case TScanRule::srLetterO:
        LetterOProc();
        break;
    case TScanRule::srIdent:
        IdentProc();
        break;
    case TScanRule::srBraceOpen:
        BraceOpenProc();
        break;
    case TScanRule::srBraceClose:
        BraceCloseProc();
        break;
    case TScanRule::srUnknown:
        UnknownProc();
        break;
    }
}

bool TDfmHighlighter::KeywordFollows(std::string_view rest) const
{
    // Compares byte by byte from after the first letter; a NUL never matches a
    // letter, so this never reads past the line's end.
    int position = m_run + 1;
    for (const char expected : rest) {
        if ((At(position) | 0x20) != static_cast<std::uint8_t>(expected)) {
            return false;
        }
        ++position;
    }
    return !kIsWordChar[At(position)];
}

void TDfmHighlighter::KeywordOrIdent(std::string_view rest)
{
    if (KeywordFollows(rest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + static_cast<int>(rest.size());
    } else {
        IdentProc();
    }
}

// ---- Scanning rules ----------------------------------------------------------

void TDfmHighlighter::NullProc()
{
    // The position stays, so asking for the next token here gives the line end again.
    m_tokenKind = TDfmTokenKind::tkNull;
}

void TDfmHighlighter::SpaceProc()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
    while (IsSpaceRunChar(At(m_run))) {
        ++m_run;
    }
}

void TDfmHighlighter::LFProc()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
}

void TDfmHighlighter::CRProc()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
    if (At(m_run) == '\n') {
        ++m_run;
    }
}

void TDfmHighlighter::CharCodeProc()
{
    m_tokenKind = TDfmTokenKind::tkString;
    ++m_run;
    while (IsDigit(At(m_run))) {
        ++m_run;
    }
}

void TDfmHighlighter::HexNumberProc()
{
    m_tokenKind = TDfmTokenKind::tkNumber;
    ++m_run;
    while (IsHexDigit(At(m_run))) {
        ++m_run;
    }
}

void TDfmHighlighter::StringProc()
{
    // Strings never span lines: an unterminated one ends at the line end and
    // leaves the range state alone.
    m_tokenKind = TDfmTokenKind::tkString;
    ++m_run;
    for (;;) {
        const std::uint8_t c = At(m_run);
        if (IsLineEnd(c)) {
            return;
        }
        if (c == '\'') {
            if (At(m_run + 1) != '\'') {
                ++m_run;
                return;
            }
            ++m_run; // the first of a doubled quote; the loop takes the second
        }
        ++m_run;
    }
}

void TDfmHighlighter::SymbolProc()
{
    m_tokenKind = TDfmTokenKind::tkSymbol;
    ++m_run;
}

void TDfmHighlighter::NumberProc()
{
    // "12.5" gives "12." and "5"; ".." after digits is left for two symbols.
    m_tokenKind = TDfmTokenKind::tkNumber;
    ++m_run;
    for (;;) {
        const std::uint8_t c = At(m_run);
        if (IsDigit(c) || c == 'E' || c == 'e') {
            ++m_run;
        } else if (c == '.') {
            if (At(m_run + 1) != '.') {
                ++m_run;
            }
            return;
        } else {
            return;
        }
    }
}

void TDfmHighlighter::LetterEProc() { KeywordOrIdent(kEndRest); }

void TDfmHighlighter::LetterIProc()
{
    if (KeywordFollows(kInheritedRest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + static_cast<int>(kInheritedRest.size());
    } else {
        KeywordOrIdent(kInlineRest);
    }
}

void TDfmHighlighter::LetterOProc() { KeywordOrIdent(kObjectRest); }

void TDfmHighlighter::IdentProc()
{
    m_tokenKind = TDfmTokenKind::tkIdentifier;
    ++m_run;
    while (kIsWordChar[At(m_run)]) {
        ++m_run;
    }
}

void TDfmHighlighter::BraceOpenProc()
{
    SetRange(TDfmRangeState::rsComment);
    BraceBlockProc();
}

void TDfmHighlighter::BraceBlockProc()
{
    // The first character is taken whatever it is: the '{' itself, or the first
    // character of a continued block (never NUL or '}', NextToken saw to that).
    m_tokenKind = TDfmTokenKind::tkComment;
    ++m_run;
    for (;;) {
        const std::uint8_t c = At(m_run);
        if (c == '}') {
            ++m_run;
            SetRange(TDfmRangeState::rsNormal);
            return;
        }
        if (IsLineEnd(c)) {
            return; // the block stays open into the next line
        }
        ++m_run;
    }
}

void TDfmHighlighter::BraceContinuedProc()
{
    if (At(m_run) == '}') {
        m_tokenKind = TDfmTokenKind::tkComment;
        ++m_run;
        SetRange(TDfmRangeState::rsNormal);
    } else {
        BraceBlockProc();
    }
}

void TDfmHighlighter::BraceCloseProc()
{
    m_tokenKind = TDfmTokenKind::tkIdentifier;
    ++m_run;
    SetRange(TDfmRangeState::rsNormal);
}

void TDfmHighlighter::UnknownProc()
{
    m_tokenKind = TDfmTokenKind::tkUnknown;
    ++m_run;
}

void TDfmHighlighter::InitDispatchTable()
{
    for (int c = 0; c < 256; ++c) {
        TScanRule rule = TScanRule::srUnknown;
        if (c == 0) {
            rule = TScanRule::srNull;
        } else if (c == '\n') {
            rule = TScanRule::srLF;
        } else if (c == '\r') {
            rule = TScanRule::srCR;
        } else if (c <= 32) {
            rule = TScanRule::srSpace;
        } else if (c == '#') {
            rule = TScanRule::srCharCode;
        } else if (c == '$') {
            rule = TScanRule::srHexNumber;
        } else if (c == '\'') {
            rule = TScanRule::srString;
        } else if (std::string_view("(),./<=>[]").find(static_cast<char>(c)) != std::string_view::npos) {
            rule = TScanRule::srSymbol;
        } else if (IsDigit(static_cast<std::uint8_t>(c))) {
            rule = TScanRule::srNumber;
        } else if (c == 'E' || c == 'e') {
            rule = TScanRule::srLetterE;
        } else if (c == 'I' || c == 'i') {
            rule = TScanRule::srLetterI;
        } else if (c == 'O' || c == 'o') {
            rule = TScanRule::srLetterO;
        } else if (kIsWordChar[static_cast<std::size_t>(c)]) {
            rule = TScanRule::srIdent;
        } else if (c == '{') {
            rule = TScanRule::srBraceOpen;
        } else if (c == '}') {
            rule = TScanRule::srBraceClose;
        }
        m_procTable[c] = rule;
    }
}
