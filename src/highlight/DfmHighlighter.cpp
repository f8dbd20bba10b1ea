// The form-file highlighter: attributes, scanning rules and the dispatch table.
#include "highlight/DfmHighlighter.h"

#include "platform/Win1252.h"

#include <memory>

namespace {

// Keywords after their first letter, lower case; the first letter picks the rule.
constexpr std::string_view kEndRest = "nd";
constexpr std::string_view kObjectRest = "bject";
constexpr std::string_view kInheritedRest = "nherited";
constexpr std::string_view kInlineRest = "nline";

constexpr std::string_view kDefaultFilter = "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm";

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

constexpr bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(std::uint8_t c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// A NUL, line feed or carriage return ends strings and brace-block tokens.
constexpr bool EndsLineToken(std::uint8_t c) { return c == 0 || c == '\n' || c == '\r'; }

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
    BuildDispatchTable();
    SetDefaultFilter(std::string(kDefaultFilter));
    ResetRangeState();
}

// Views are told while this object is still whole, so they may still query it.
TDfmHighlighter::~TDfmHighlighter() { NotifyDestruction(); }

THighlighterAttributes* TDfmHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case daComment:
        return m_commentAttri;
    case daIdentifier:
        return m_identifierAttri;
    case daKeyword:
        return m_keyAttri;
    case daString:
        return m_stringAttri;
    case daWhitespace:
        return m_spaceAttri;
    case daSymbol:
        return m_symbolAttri;
    default:
        return nullptr;
    }
}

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
    return std::string(m_line + m_tokenStart, m_run - m_tokenStart);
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

void TDfmHighlighter::StartLine(std::string_view line, int lineIndex)
{
    // The caller guarantees a NUL at line.data()[line.size()], so every rule can
    // stop at a NUL without a length check.
    m_line = line.data();
    m_run = 0;
    m_lineIndex = lineIndex;
    NextToken();
}

void TDfmHighlighter::NextToken()
{
    m_tokenStart = m_run;
    if (InBraceBlock()) {
        if (At(m_run) == 0) {
            EndOfLineRule();
        } else {
            BraceContinuedRule();
        }
        return;
    }
    (this->*m_dispatch[At(m_run)])();
}

bool TDfmHighlighter::KeywordFollows(std::string_view rest) const
{
    // Compares byte by byte from after the first letter; a NUL never matches a
    // letter, so this never reads past the line's end.
    std::size_t position = m_run + 1;
    for (const char expected : rest) {
        if ((At(position) | 0x20) != static_cast<std::uint8_t>(expected)) {
            return false;
        }
        ++position;
    }
    return !kIsWordChar[At(position)];
}

void TDfmHighlighter::EndOfLineRule()
{
    // The position stays, so asking for the next token here gives the line end again.
    m_tokenKind = TDfmTokenKind::tkNull;
}

void TDfmHighlighter::SpaceRule()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
    for (std::uint8_t c = At(m_run); c >= 1 && c <= 32 && c != '\n' && c != '\r'; c = At(m_run)) {
        ++m_run;
    }
}

void TDfmHighlighter::LineFeedRule()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
}

void TDfmHighlighter::CarriageReturnRule()
{
    m_tokenKind = TDfmTokenKind::tkSpace;
    ++m_run;
    if (At(m_run) == '\n') {
        ++m_run;
    }
}

void TDfmHighlighter::CharCodeRule()
{
    m_tokenKind = TDfmTokenKind::tkString;
    ++m_run;
    while (IsDigit(At(m_run))) {
        ++m_run;
    }
}

void TDfmHighlighter::HexNumberRule()
{
    m_tokenKind = TDfmTokenKind::tkNumber;
    ++m_run;
    while (IsHexDigit(At(m_run))) {
        ++m_run;
    }
}

void TDfmHighlighter::StringRule()
{
    // Strings never span lines: an unterminated one ends at the line end and
    // leaves the range state alone.
    m_tokenKind = TDfmTokenKind::tkString;
    ++m_run;
    for (;;) {
        const std::uint8_t c = At(m_run);
        if (EndsLineToken(c)) {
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

void TDfmHighlighter::SymbolRule()
{
    m_tokenKind = TDfmTokenKind::tkSymbol;
    ++m_run;
}

void TDfmHighlighter::NumberRule()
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

void TDfmHighlighter::LetterERule()
{
    if (KeywordFollows(kEndRest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + kEndRest.size();
    } else {
        IdentifierRule();
    }
}

void TDfmHighlighter::LetterIRule()
{
    if (KeywordFollows(kInheritedRest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + kInheritedRest.size();
    } else if (KeywordFollows(kInlineRest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + kInlineRest.size();
    } else {
        IdentifierRule();
    }
}

void TDfmHighlighter::LetterORule()
{
    if (KeywordFollows(kObjectRest)) {
        m_tokenKind = TDfmTokenKind::tkKey;
        m_run += 1 + kObjectRest.size();
    } else {
        IdentifierRule();
    }
}

void TDfmHighlighter::IdentifierRule()
{
    m_tokenKind = TDfmTokenKind::tkIdentifier;
    ++m_run;
    while (kIsWordChar[At(m_run)]) {
        ++m_run;
    }
}

void TDfmHighlighter::BraceOpenRule()
{
    SetRange(TDfmRangeState::rsComment);
    BraceBlockRule();
}

void TDfmHighlighter::BraceBlockRule()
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
        if (EndsLineToken(c)) {
            return; // the block stays open into the next line
        }
        ++m_run;
    }
}

void TDfmHighlighter::BraceContinuedRule()
{
    if (At(m_run) == '}') {
        m_tokenKind = TDfmTokenKind::tkComment;
        ++m_run;
        SetRange(TDfmRangeState::rsNormal);
    } else {
        BraceBlockRule();
    }
}

void TDfmHighlighter::BraceCloseRule()
{
    m_tokenKind = TDfmTokenKind::tkIdentifier;
    ++m_run;
    SetRange(TDfmRangeState::rsNormal);
}

void TDfmHighlighter::UnknownRule()
{
    m_tokenKind = TDfmTokenKind::tkUnknown;
    const std::uint8_t c = At(m_run);
    ++m_run;
    if (Win1252::IsLeadByte(c) && At(m_run) != 0) {
        ++m_run; // the trail byte of a double-byte character
    }
}

void TDfmHighlighter::BuildDispatchTable()
{
    for (int c = 0; c < 256; ++c) {
        TRule rule = &TDfmHighlighter::UnknownRule;
        if (c == 0) {
            rule = &TDfmHighlighter::EndOfLineRule;
        } else if (c == '\n') {
            rule = &TDfmHighlighter::LineFeedRule;
        } else if (c == '\r') {
            rule = &TDfmHighlighter::CarriageReturnRule;
        } else if (c <= 32) {
            rule = &TDfmHighlighter::SpaceRule;
        } else if (c == '#') {
            rule = &TDfmHighlighter::CharCodeRule;
        } else if (c == '$') {
            rule = &TDfmHighlighter::HexNumberRule;
        } else if (c == '\'') {
            rule = &TDfmHighlighter::StringRule;
        } else if (std::string_view("(),./<=>[]").find(static_cast<char>(c)) != std::string_view::npos) {
            rule = &TDfmHighlighter::SymbolRule;
        } else if (IsDigit(static_cast<std::uint8_t>(c))) {
            rule = &TDfmHighlighter::NumberRule;
        } else if (c == 'E' || c == 'e') {
            rule = &TDfmHighlighter::LetterERule;
        } else if (c == 'I' || c == 'i') {
            rule = &TDfmHighlighter::LetterIRule;
        } else if (c == 'O' || c == 'o') {
            rule = &TDfmHighlighter::LetterORule;
        } else if (kIsWordChar[static_cast<std::size_t>(c)]) {
            rule = &TDfmHighlighter::IdentifierRule;
        } else if (c == '{') {
            rule = &TDfmHighlighter::BraceOpenRule;
        } else if (c == '}') {
            rule = &TDfmHighlighter::BraceCloseRule;
        }
        m_dispatch[static_cast<std::size_t>(c)] = rule;
    }
}
