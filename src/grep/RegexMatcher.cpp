// Regular expressions in files through PCRE2 and its JIT, bounded by match limits.
#include "grep/RegexMatcher.h"

#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <array>
#include <string>

namespace {

// Enough for any sensible expression on one line; a catastrophic one stops here
// within a fraction of a second instead of running for ages.
constexpr std::uint32_t kMatchLimit = 10'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::size_t kJitStackSize = 1 << 20;

constexpr std::string_view SBadExpression = "Der reguläre Ausdruck ist fehlerhaft (Stelle %s): %s";
constexpr std::string_view SExpressionTooCostly =
    "Der reguläre Ausdruck ist zu aufwendig; die Suche in dieser Datei wurde abgebrochen.";

struct TErrorText {
    int code;
    std::string_view text;
};

// The errors people make most, in German; PCRE2's own English text for the rest.
constexpr std::array<TErrorText, 8> kErrorTexts{{
    {PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS, "schließende Klammer „)“ fehlt"},
    {PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS, "„)“ ohne öffnende Klammer"},
    {PCRE2_ERROR_MISSING_SQUARE_BRACKET, "schließende Klammer „]“ fehlt"},
    {PCRE2_ERROR_QUANTIFIER_INVALID, "Wiederholung ohne etwas, das wiederholt werden kann"},
    {PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER, "Zahlen in {} in falscher Reihenfolge"},
    {PCRE2_ERROR_END_BACKSLASH, "„\\“ am Ende des Ausdrucks"},
    {PCRE2_ERROR_CLASS_RANGE_ORDER, "Bereich in [] in falscher Reihenfolge"},
    {PCRE2_ERROR_UTF8_ERR1, "der Ausdruck ist kein gültiges UTF-8"},
}};

std::string ErrorText(int code)
{
    for (const TErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            return std::string(entry.text);
        }
    }
    if (code <= PCRE2_ERROR_UTF8_ERR1 && code >= PCRE2_ERROR_UTF8_ERR21) {
        return "der Ausdruck ist kein gültiges UTF-8";
    }
    std::array<PCRE2_UCHAR, 256> buffer{};
    if (pcre2_get_error_message(code, buffer.data(), buffer.size()) < 0) {
        return "Fehler " + std::to_string(code);
    }
    return reinterpret_cast<const char*>(buffer.data());
}

} // namespace

TRegexMatcher::TRegexMatcher(const TGrepQuery& query) : m_wholeWord(query.wholeWord), m_utf8(query.utf8)
{
    std::uint32_t options = PCRE2_MULTILINE;
    if (!query.matchCase) {
        options |= PCRE2_CASELESS;
    }
    if (query.utf8) {
        // Lines that are no valid UTF-8 are still searched, not refused.
        options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    }
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    if (compileContext == nullptr) {
        throw std::bad_alloc();
    }
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(query.pattern.data()), query.pattern.size(), options,
                           &error, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (m_code == nullptr) {
        throw EGrepPattern(Messages::Format(SBadExpression, {std::to_string(errorOffset + 1), ErrorText(error)}));
    }
    // Without the JIT (no executable memory) the interpreter does the same, slower.
    const bool jit = pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
    m_matchData = pcre2_match_data_create_from_pattern(m_code, nullptr);
    m_context = pcre2_match_context_create(nullptr);
    if (m_matchData == nullptr || m_context == nullptr) {
        Free();
        throw std::bad_alloc();
    }
    pcre2_set_match_limit(m_context, kMatchLimit);
    pcre2_set_depth_limit(m_context, kDepthLimit);
    if (jit) {
        m_jitStack = pcre2_jit_stack_create(32 * 1024, kJitStackSize, nullptr);
        if (m_jitStack != nullptr) {
            pcre2_jit_stack_assign(m_context, nullptr, m_jitStack);
        }
    }
}

TRegexMatcher::~TRegexMatcher() { Free(); }

void TRegexMatcher::Free()
{
    pcre2_jit_stack_free(m_jitStack);
    pcre2_match_context_free(m_context);
    pcre2_match_data_free(m_matchData);
    pcre2_code_free(m_code);
    m_jitStack = nullptr;
    m_context = nullptr;
    m_matchData = nullptr;
    m_code = nullptr;
}

bool TRegexMatcher::Match(std::string_view subject, std::size_t start, std::size_t& first, std::size_t& last)
{
    const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0,
                               m_matchData, m_context);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    if (rc < 0) {
        throw EGrepLimit(std::string(SExpressionTooCostly));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_matchData);
    first = ovector[0];
    // \K can put the start after the end; such a match is taken as empty.
    last = ovector[1] < ovector[0] ? ovector[0] : ovector[1];
    return true;
}

std::size_t TRegexMatcher::FirstCandidate(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = 0;
    return !text.empty() && Match(text, 0, first, last) ? first : npos;
}

bool TRegexMatcher::IsWordByte(unsigned char c) const
{
    return c == '_' || Win1252::IsAlphaNumeric(c) || (m_utf8 && c >= 0x80);
}

bool TRegexMatcher::IsWholeWord(std::string_view line, std::size_t first, std::size_t last) const
{
    return (first == 0 || !IsWordByte(static_cast<unsigned char>(line[first - 1]))) &&
           (last >= line.size() || !IsWordByte(static_cast<unsigned char>(line[last])));
}

void TRegexMatcher::FindInLine(std::string_view line, std::vector<TLineHit>& hits)
{
    hits.clear();
    std::size_t start = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    while (start <= line.size() && Match(line, start, first, last)) {
        if (!m_wholeWord || IsWholeWord(line, first, last)) {
            hits.push_back({first, last - first});
            // An empty match moves on by one byte, so a pattern that matches
            // everywhere still ends; its count is one per position.
            start = last > first ? last : first + 1;
        } else {
            start = first + 1;
        }
        // In UTF-8 the next try starts on a character, not inside one.
        while (m_utf8 && start < line.size() && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) {
            ++start;
        }
    }
}
