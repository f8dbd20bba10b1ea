// The Pascal source highlighter.
#include "highlight/PasHighlighter.h"

#include <array>
#include <bit>
#include <memory>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using enum TPasTokenKind;
using enum TPasRangeState;
using enum TDelphiVersion;

namespace {

constexpr std::string_view kPasFilter =
    "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc";

// Characters at which a run inside a comment, directive or string must look closer:
// its closing character and the three that end a line.
constexpr std::array<bool, 256> StopTable(std::string_view closers)
{
    std::array<bool, 256> table{};
    table[0] = table['\n'] = table['\r'] = true;
    for (char c : closers) {
        table[static_cast<std::uint8_t>(c)] = true;
    }
    return table;
}
constexpr auto kLineEndStop = StopTable("");
constexpr auto kBraceStop = StopTable("}");
constexpr auto kParenStop = StopTable("*");
constexpr auto kStringStop = StopTable("'");

// The ranges that continue a comment or directive, as a bit mask over the range values.
constexpr unsigned RangeBit(TPasRangeState range) { return 1u << static_cast<unsigned>(range); }
constexpr unsigned kCommentRanges = RangeBit(rsParenComment) | RangeBit(rsParenCommentAsm) |
                                    RangeBit(rsBraceComment) | RangeBit(rsBraceCommentAsm) |
                                    RangeBit(rsDirective) | RangeBit(rsDirectiveAsm);
// Above it the mask has no bits, and the shift by a stored range byte stays in range.
constexpr unsigned kLastCommentRange = static_cast<unsigned>(std::bit_width(kCommentRanges)) - 1;
static_assert(kLastCommentRange < 32);
static_assert(RangeBit(static_cast<TPasRangeState>(kLastCommentRange)) & kCommentRanges);

// The letters a word starts with, counted and summed sixteen bytes at once: a loop
// that stops after a word's length costs a mispredicted branch per word. Needs the
// sixteen bytes inside the line and its NUL, and fewer than sixteen letters; false
// otherwise, with end and hash left for the byte-wise loop.
bool SumLetters16(const std::uint8_t* start, const std::uint8_t* lineEnd, const std::uint8_t*& end, int& hash)
{
#if defined(__SSE2__)
    if (lineEnd - start < 15) {
        return false;
    }
    // Letter values as the letter table has them: a..z and A..Z count 1..26.
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
    const __m128i fromA = _mm_sub_epi8(_mm_or_si128(block, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
    const auto letters = static_cast<unsigned>(_mm_movemask_epi8(letter));
    if (letters == 0xFFFF) {
        return false;
    }
    const int count = __builtin_ctz(~letters);
    alignas(16) static constexpr std::int8_t kPrefix[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                             -1, -1, -1, -1, -1};
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPrefix + 16 - count));
    const __m128i values = _mm_and_si128(_mm_add_epi8(fromA, _mm_set1_epi8(1)), first);
    const __m128i sums = _mm_sad_epu8(values, _mm_setzero_si128());
    hash = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    end = start + count;
    return true;
#else
    static_cast<void>(start);
    static_cast<void>(lineEnd);
    static_cast<void>(end);
    static_cast<void>(hash);
    return false;
#endif
}

} // namespace

TPasHighlighter::TPasHighlighter()
{
    const auto add = [this](std::string name, TFontStyles style) {
        auto attribute = std::make_unique<THighlighterAttributes>(std::move(name));
        attribute->SetStyle(style);
        return AddAttribute(std::move(attribute));
    };
    const TFontStyles italic{TFontStyle::fsItalic};
    m_asmAttri = add("Assembler", {});
    m_commentAttri = add("Comment", italic);
    m_directiveAttri = add("Preprocessor", italic);
    m_identifierAttri = add("Identifier", {});
    m_keyAttri = add("Reserved Word", {TFontStyle::fsBold});
    m_numberAttri = add("Number", {});
    m_floatAttri = add("Float", {});
    m_hexAttri = add("Hexadecimal", {});
    m_spaceAttri = add("Space", {});
    m_stringAttri = add("String", {});
    m_charAttri = add("Character", {});
    m_symbolAttri = add("Symbol", {});
    BindAttributeChanges();
    SetDefaultAttribute(daComment, m_commentAttri);
    SetDefaultAttribute(daIdentifier, m_identifierAttri);
    SetDefaultAttribute(daKeyword, m_keyAttri);
    SetDefaultAttribute(daString, m_stringAttri);
    SetDefaultAttribute(daWhitespace, m_spaceAttri);
    SetDefaultAttribute(daSymbol, m_symbolAttri);
    const auto setKind = [this](TPasTokenKind kind, THighlighterAttributes* attribute) {
        m_kindAttri[static_cast<std::size_t>(kind)] = attribute;
    };
    setKind(tkAsm, m_asmAttri);
    setKind(tkComment, m_commentAttri);
    setKind(tkIdentifier, m_identifierAttri);
    setKind(tkKey, m_keyAttri);
    setKind(tkNumber, m_numberAttri);
    setKind(tkSpace, m_spaceAttri);
    setKind(tkString, m_stringAttri);
    setKind(tkSymbol, m_symbolAttri);
    setKind(tkUnknown, m_symbolAttri);
    setKind(tkFloat, m_floatAttri);
    setKind(tkHex, m_hexAttri);
    setKind(tkDirective, m_directiveAttri);
    setKind(tkChar, m_charAttri);

    InitIdentifierTable();
    InitDispatchTable();
    m_range = rsNormal;
    m_asmStart = false;
    SetDefaultFilter(std::string(kPasFilter));
}

TCharSet TPasHighlighter::IdentifierChars() const
{
    // Wider than the scanner's own identifier characters: the accented letters
    // count for word wrap and word selection.
    static const TCharSet kChars = [] {
        TCharSet set = TCharSet::Of("_");
        for (const auto& [from, to] : {std::pair{'0', '9'}, std::pair{'A', 'Z'}, std::pair{'a', 'z'}}) {
            for (int c = from; c <= to; ++c) {
                set.Include(static_cast<std::uint8_t>(c));
            }
        }
        for (const auto& [from, to] : {std::pair{192, 214}, std::pair{216, 246}, std::pair{248, 255}}) {
            for (int c = from; c <= to; ++c) {
                set.Include(static_cast<std::uint8_t>(c));
            }
        }
        return set;
    }();
    return kChars;
}

std::string TPasHighlighter::LanguageName() { return "Object Pascal"; }

std::string TPasHighlighter::TokenText() const
{
    return std::string(reinterpret_cast<const char*>(m_line) + m_tokenPos, static_cast<std::size_t>(m_run - m_tokenPos));
}

void TPasHighlighter::StartLine(std::string_view line, int /*lineIndex*/)
{
    // The caller guarantees a NUL at line.data()[line.size()], so no rule reads past the text.
    m_line = reinterpret_cast<const std::uint8_t*>(line.data());
    m_lineEnd = m_line + line.size();
    m_run = 0;
    NextToken();
}

void TPasHighlighter::NextToken()
{
    m_asmStart = false;
    m_tokenPos = m_run;
    // One test for the common case: ranges in which code is scanned.
    const unsigned range = static_cast<unsigned>(m_range);
    if (range > kLastCommentRange || ((kCommentRanges >> range) & 1u) == 0) [[likely]] {
        // The table holds a rule code rather than a member pointer: the switch compiles
        // to one jump and lets the rules inline, about twice as fast as a call per token.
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
        case TScanRule::srAsciiChar:
            AsciiCharProc();
            break;
        case TScanRule::srInteger:
            IntegerProc();
            break;
        case TScanRule::srString:
            StringProc();
            break;
        case TScanRule::srRoundOpen:
            RoundOpenProc();
            break;
        case TScanRule::srPoint:
            PointProc();
            break;
        case TScanRule::srSlash:
            SlashProc();
            break;
        case TScanRule::srNumber:
            NumberProc();
            break;
        case TScanRule::srColonOrGreater:
            ColonOrGreaterProc();
            break;
        case TScanRule::srSemicolon:
            SemicolonProc();
            break;
        case TScanRule::srLower:
            LowerProc();
            break;
        case TScanRule::srAddressOp:
            AddressOpProc();
            break;
        case TScanRule::srIdent:
            IdentProc();
            break;
        case TScanRule::srBraceOpen:
            BraceOpenProc();
            break;
        case TScanRule::srUnknown:
            UnknownProc();
            break;
        case TScanRule::srSymbol:
            SymbolProc();
            break;
        default:
            // InitDispatchTable writes only the rules above; saying so spares the jump its range check.
            __builtin_unreachable();
        }
    } else if (m_range == rsParenComment || m_range == rsParenCommentAsm) {
        AnsiProc();
    } else {
        BorProc();
    }
}

void TPasHighlighter::SetDelphiVersion(TDelphiVersion value)
{
    if (m_delphiVersion == value) {
        return;
    }
    m_delphiVersion = value;
    if (value <= dvDelphi2 && m_packageSource) {
        m_packageSource = false;
    }
    HighlightChanged(this);
}

void TPasHighlighter::SetPackageSource(bool value)
{
    if (m_packageSource == value) {
        return;
    }
    m_packageSource = value;
    if (value && m_delphiVersion <= dvDelphi2) {
        m_delphiVersion = dvDelphi3;
    }
    HighlightChanged(this);
}

// ---- Keyword lookup -------------------------------------------------------

inline TPasTokenKind TPasHighlighter::IdentKind(int position)
{
    // Sum the letters only; a digit or '_' right after them joins the candidate so
    // that names like end1 or begin_x can never equal a keyword.
    const std::uint8_t* const start = m_line + position;
    const std::uint8_t* p = start;
    int hash = 0;
    if (!SumLetters16(start, m_lineEnd, p, hash)) {
        for (unsigned value = PasTables::kLetterValue[*p]; value - 1u < 26u; value = PasTables::kLetterValue[*++p]) {
            hash += static_cast<int>(value);
        }
    }
    const std::uint8_t next = *p;
    m_candidateStart = position;
    m_candidateLength = static_cast<int>(p - start) + ((next == '_' || IsDigit(next)) ? 1 : 0);
    if (hash >= PasTables::kRecogniserCount || m_candidateLength >= 32 ||
        ((PasTables::kWordLengths[static_cast<std::size_t>(hash)] >> m_candidateLength) & 1u) == 0) {
        return tkIdentifier; // no word of the sum has the candidate's length
    }
    const TRecogniser recogniser = m_identFuncTable[hash];
    if (recogniser == &TPasHighlighter::DefaultRecogniser) {
        return tkIdentifier; // most identifiers share no letter sum with a keyword
    }
    return (this->*recogniser)();
}

bool TPasHighlighter::CandidateIs(std::string_view word) const
{
    if (static_cast<int>(word.size()) != m_candidateLength) {
        return false;
    }
    const std::uint8_t* candidate = m_line + m_candidateStart;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (PasTables::kLetterValue[candidate[i]] != PasTables::kLetterValue[static_cast<std::uint8_t>(word[i])]) {
            return false;
        }
    }
    return true;
}

template <int Index>
TPasTokenKind TPasHighlighter::Recognise()
{
    for (const TPasKeyword& keyword : PasTables::kBucket<Index>) {
        if (m_delphiVersion < keyword.fromVersion || (keyword.packageOnly && !m_packageSource)) {
            continue;
        }
        switch (keyword.range) {
        case TKeywordRange::krAny:
            break;
        case TKeywordRange::krProperty:
            if (m_range != rsProperty) {
                continue;
            }
            break;
        case TKeywordRange::krExports:
            if (m_range != rsExports) {
                continue;
            }
            break;
        case TKeywordRange::krPropertyOrExports:
            if (m_range != rsProperty && m_range != rsExports) {
                continue;
            }
            break;
        }
        if (!CandidateIs(keyword.word)) {
            continue;
        }
        switch (keyword.effect) {
        case TKeywordEffect::keNone:
            break;
        case TKeywordEffect::keEnd:
            m_range = rsNormal;
            break;
        case TKeywordEffect::keAsm:
            m_range = rsAsm;
            m_asmStart = true;
            break;
        case TKeywordEffect::keProperty:
            m_range = rsProperty;
            break;
        case TKeywordEffect::keExports:
            m_range = rsExports;
            break;
        }
        return tkKey;
    }
    return tkIdentifier;
}

void TPasHighlighter::InitIdentifierTable()
{
    for (TRecogniser& recogniser : m_identFuncTable) {
        recogniser = &TPasHighlighter::DefaultRecogniser;
    }
    [this]<std::size_t... I>(std::index_sequence<I...>) {
        ((m_identFuncTable[PasTables::kRecogniserIndexes[I]] =
              &TPasHighlighter::Recognise<PasTables::kRecogniserIndexes[I]>),
         ...);
    }(std::make_index_sequence<PasTables::kRecogniserIndexCount>{});
}

// ---- Scanning rules ----------------------------------------------------------

void TPasHighlighter::NullProc() { m_tokenKind = tkNull; }

void TPasHighlighter::SpaceProc()
{
    m_tokenKind = tkSpace;
    const std::uint8_t* p = m_line + m_run + 1;
    while (IsSpaceRunChar(*p)) {
        ++p;
    }
    m_run = static_cast<int>(p - m_line);
}

void TPasHighlighter::LFProc()
{
    m_tokenKind = tkSpace;
    ++m_run;
}

void TPasHighlighter::CRProc()
{
    m_tokenKind = tkSpace;
    ++m_run;
    if (At(m_run) == '\n') {
        ++m_run;
    }
}

void TPasHighlighter::AsciiCharProc()
{
    m_tokenKind = tkChar;
    ++m_run;
    while (At(m_run) == '$' || IsHexDigit(At(m_run))) {
        ++m_run;
    }
}

void TPasHighlighter::IntegerProc()
{
    m_tokenKind = tkHex;
    ++m_run;
    while (IsHexDigit(At(m_run))) {
        ++m_run;
    }
}

void TPasHighlighter::StringProc()
{
    m_tokenKind = tkString;
    const std::uint8_t* p = m_line + m_run + 1;
    for (;;) {
        while (!kStringStop[*p]) {
            ++p;
        }
        if (*p != '\'') {
            break; // unclosed: the string ends with the line, no range is carried
        }
        ++p;
        if (*p != '\'') {
            break;
        }
        ++p; // a doubled apostrophe stays inside
    }
    m_run = static_cast<int>(p - m_line);
}

void TPasHighlighter::RoundOpenProc()
{
    ++m_run;
    switch (At(m_run)) {
    case '*':
        ++m_run;
        m_tokenKind = tkComment;
        m_range = m_range == rsAsm ? rsParenCommentAsm : rsParenComment;
        if (!IsLineEnd(At(m_run))) {
            AnsiProc();
        }
        break;
    case '.':
        ++m_run;
        m_tokenKind = tkSymbol;
        break;
    default:
        m_tokenKind = tkSymbol;
        break;
    }
}

void TPasHighlighter::PointProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
    if (At(m_run) == ')' || At(m_run) == '.') {
        ++m_run;
    }
}

void TPasHighlighter::SlashProc()
{
    ++m_run;
    if (At(m_run) == '/' && m_delphiVersion != dvDelphi1) {
        m_tokenKind = tkComment;
        const std::uint8_t* p = m_line + m_run;
        while (!kLineEndStop[*p]) {
            ++p;
        }
        m_run = static_cast<int>(p - m_line);
    } else {
        m_tokenKind = tkSymbol;
    }
}

void TPasHighlighter::NumberProc()
{
    m_tokenKind = tkNumber;
    ++m_run;
    for (;;) {
        const std::uint8_t c = At(m_run);
        if (IsDigit(c)) {
            ++m_run;
        } else if (c == '.') {
            if (At(m_run + 1) == '.') {
                return; // a range '..' follows the number
            }
            m_tokenKind = tkFloat;
            ++m_run;
        } else if (c == 'E' || c == 'e') {
            m_tokenKind = tkFloat;
            ++m_run;
        } else if ((c == '+' || c == '-') && m_tokenKind == tkFloat &&
                   (At(m_run - 1) == 'E' || At(m_run - 1) == 'e')) {
            ++m_run;
        } else {
            return;
        }
    }
}

void TPasHighlighter::ColonOrGreaterProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
    if (At(m_run) == '=') {
        ++m_run;
    }
}

void TPasHighlighter::SemicolonProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
    if (m_range == rsProperty || m_range == rsExports) {
        m_range = rsNormal;
    }
}

void TPasHighlighter::LowerProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
    if (At(m_run) == '=' || At(m_run) == '>') {
        ++m_run;
    }
}

void TPasHighlighter::AddressOpProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
    if (At(m_run) == '@') {
        ++m_run;
    }
}

void TPasHighlighter::IdentProc()
{
    m_tokenKind = IdentKind(m_run);
    const std::uint8_t* p = m_line + m_run + m_candidateLength;
    while (PasTables::kIdentifierChar[*p]) {
        ++p;
    }
    m_run = static_cast<int>(p - m_line);
}

void TPasHighlighter::BraceOpenProc()
{
    if (At(m_run + 1) == '$') {
        m_range = m_range == rsAsm ? rsDirectiveAsm : rsDirective;
    } else {
        m_range = m_range == rsAsm ? rsBraceCommentAsm : rsBraceComment;
    }
    BorProc();
}

void TPasHighlighter::UnknownProc()
{
    m_tokenKind = tkUnknown;
    ++m_run;
}

void TPasHighlighter::SymbolProc()
{
    m_tokenKind = tkSymbol;
    ++m_run;
}

// A comment that reaches the line's NUL, CR or LF yields that token first and stays open.
bool TPasHighlighter::LineEndProc()
{
    switch (At(m_run)) {
    case 0:
        NullProc();
        return true;
    case '\n':
        LFProc();
        return true;
    case '\r':
        CRProc();
        return true;
    default:
        return false;
    }
}

// Continues a '{' comment or '{$' directive, on its first line or a later one.
void TPasHighlighter::BorProc()
{
    if (LineEndProc()) {
        return;
    }
    m_tokenKind = (m_range == rsDirective || m_range == rsDirectiveAsm) ? tkDirective : tkComment;
    // The character at the position is neither NUL, LF nor CR here, so the run may start on it.
    const std::uint8_t* p = m_line + m_run;
    while (!kBraceStop[*p]) {
        ++p;
    }
    if (*p == '}') {
        ++p;
        m_range = (m_range == rsBraceCommentAsm || m_range == rsDirectiveAsm) ? rsAsm : rsNormal;
    }
    // Otherwise still open: it goes on in the next token or on the next line.
    m_run = static_cast<int>(p - m_line);
}

// Continues a '(*' comment, on its first line or a later one.
void TPasHighlighter::AnsiProc()
{
    if (LineEndProc()) {
        return;
    }
    m_tokenKind = tkComment;
    const std::uint8_t* p = m_line + m_run;
    for (;;) {
        while (!kParenStop[*p]) {
            ++p;
        }
        if (*p != '*') {
            break; // still open at the line end
        }
        if (p[1] == ')') {
            p += 2;
            m_range = m_range == rsParenCommentAsm ? rsAsm : rsNormal;
            break;
        }
        ++p;
    }
    m_run = static_cast<int>(p - m_line);
}

void TPasHighlighter::InitDispatchTable()
{
    for (int c = 0; c < 256; ++c) {
        TScanRule rule = TScanRule::srUnknown;
        switch (c) {
        case 0:
            rule = TScanRule::srNull;
            break;
        case '\n':
            rule = TScanRule::srLF;
            break;
        case '\r':
            rule = TScanRule::srCR;
            break;
        case '#':
            rule = TScanRule::srAsciiChar;
            break;
        case '$':
            rule = TScanRule::srInteger;
            break;
        case '\'':
            rule = TScanRule::srString;
            break;
        case '(':
            rule = TScanRule::srRoundOpen;
            break;
        case '.':
            rule = TScanRule::srPoint;
            break;
        case '/':
            rule = TScanRule::srSlash;
            break;
        case ':':
        case '>':
            rule = TScanRule::srColonOrGreater;
            break;
        case ';':
            rule = TScanRule::srSemicolon;
            break;
        case '<':
            rule = TScanRule::srLower;
            break;
        case '@':
            rule = TScanRule::srAddressOp;
            break;
        case '{':
            rule = TScanRule::srBraceOpen;
            break;
        case '!': case '"': case '%': case '&': case ')': case '*': case '+': case ',': case '-':
        case '=': case '?': case '[': case '\\': case ']': case '^': case '`': case '}': case '~':
            rule = TScanRule::srSymbol;
            break;
        default:
            if (c <= 32) {
                rule = TScanRule::srSpace;
            } else if (IsDigit(c)) {
                rule = TScanRule::srNumber;
            } else if (PasTables::kIdentifierChar[static_cast<std::size_t>(c)]) {
                rule = TScanRule::srIdent; // letters and '_'; digits were taken above
            }
            // '|' and 127..255 stay unknown
            break;
        }
        m_procTable[c] = rule;
    }
}
