// The search engine's tables and scanning loop.
#include "search/TextSearch.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"
#include "search/Utf8Fold.h"

#include <algorithm>
#include <climits>

TTextSearch::TTextSearch()
{
    BuildFoldTable();
    BuildWordDelimiters();
}

TTextSearch::~TTextSearch() = default;

void TTextSearch::AssignPattern(const std::string& text)
{
    if (text != m_pattern) {
        m_pattern = text;
        m_prepared = false;
    }
}

int TTextSearch::MatchLength(int /*index*/) const { return m_patternLength; }

int TTextSearch::MatchPosition(int index) const
{
    if (index < 0 || index >= MatchCount()) {
        return 0;
    }
    return m_results[static_cast<std::size_t>(index)];
}

void TTextSearch::ApplyOptions(TTextSearchOptions options)
{
    const bool caseSensitive = options.Contains(TTextSearchOption::tsoMatchCase);
    const bool utf8 = options.Contains(TTextSearchOption::tsoUtf8);
    if (caseSensitive != m_caseSensitive || utf8 != m_utf8) {
        m_caseSensitive = caseSensitive;
        m_utf8 = utf8;
        BuildFoldTable();
        BuildWordDelimiters();
        m_prepared = false;
    }
    // Whole word only filters candidates; the shift table does not depend on it.
    m_wholeWord = options.Contains(TTextSearchOption::tsoWholeWord);
}

void TTextSearch::SetCharStarts(TCharStartSource* source)
{
    if (source != m_charStarts) {
        m_charStarts = source;
        BuildFoldTable();
        BuildWordDelimiters();
        m_prepared = false;
    }
}

int TTextSearch::FindInLine(std::string_view line)
{
    m_results.clear();
    for (int position = FindFirstInLine(line); position > 0; position = FindNextInLine()) {
        m_results.push_back(position);
    }
    return MatchCount();
}

std::size_t TTextSearch::FirstCandidate(std::string_view text)
{
    if (!m_prepared) {
        PrepareShiftTable();
    }
    return m_prefilter.First(text);
}

std::size_t TTextSearch::LastCandidate(std::string_view text)
{
    if (!m_prepared) {
        PrepareShiftTable();
    }
    return m_prefilter.Last(text);
}

std::string TTextSearch::ReplacementText(const std::string& /*occurrence*/, const std::string& replacement) const
{
    return replacement;
}

void TTextSearch::BuildFoldTable()
{
    for (int c = 0; c < 256; ++c) {
        // Bytes of multi-byte characters fold only as whole characters, never on their own.
        const bool folds = !m_caseSensitive && (!HighBytesAreCharacters() || c < 0x80);
        const auto byte = static_cast<std::uint8_t>(c);
        m_fold[byte] = folds ? Win1252::ToLower(byte) : byte;
    }
}

void TTextSearch::BuildWordDelimiters()
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<std::uint8_t>(c);
        const bool wordByte =
            HighBytesAreCharacters() ? (byte >= 0x80 || Win1252::IsAlphaNumeric(byte)) : Win1252::IsAlphaNumeric(byte);
        m_delimiters[byte] = !(wordByte || byte == '_');
    }
}

void TTextSearch::PrepareShiftTable()
{
    const auto m = static_cast<int>(m_pattern.size());
    if (m == 0) {
        throw Exception(std::string(Messages::SPatternEmpty));
    }
    m_patternLength = m;
    m_foldLines = m_utf8 && !m_caseSensitive &&
                  std::any_of(m_pattern.begin(), m_pattern.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
    if (m_foldLines) {
        Utf8Fold::LowerSameLength(m_pattern, m_foldedPattern);
    } else {
        m_foldedPattern.resize(m_pattern.size());
        for (int i = 0; i < m; ++i) {
            m_foldedPattern[static_cast<std::size_t>(i)] =
                static_cast<char>(m_fold[static_cast<std::uint8_t>(m_pattern[static_cast<std::size_t>(i)])]);
        }
    }
    m_shift.fill(m + 1);
    // Later positions overwrite earlier ones: each byte gets the distance from its
    // last occurrence to just past the pattern, the last byte 1.
    for (int i = 1; i <= m; ++i) {
        m_shift[static_cast<std::uint8_t>(m_foldedPattern[static_cast<std::size_t>(i - 1)])] = m + 1 - i;
    }
    // After a failed full comparison the last byte of the window equals the last
    // pattern byte, so the next candidate lines it up with that byte's previous occurrence.
    const char last = m_foldedPattern[static_cast<std::size_t>(m - 1)];
    m_lastCharStep = m;
    for (int k = 1; k < m; ++k) {
        if (m_foldedPattern[static_cast<std::size_t>(m - 1 - k)] == last) {
            m_lastCharStep = k;
            break;
        }
    }
    // The scan loop looks shifts up by raw byte; folding them in here saves a lookup per step.
    for (int c = 0; c < 256; ++c) {
        m_rawShift[static_cast<std::size_t>(c)] = m_shift[m_fold[static_cast<std::size_t>(c)]];
    }
    PreparePrefilter();
    m_prepared = true;
}

void TTextSearch::PreparePrefilter()
{
    if (!m_foldLines) {
        m_prefilter.Prepare(m_fold, m_foldedPattern);
        return;
    }
    // The prefilter sees raw text, where a capital's bytes differ from its small
    // letter's: it may only tell ASCII from the rest, so every other byte folds to one.
    std::array<std::uint8_t, 256> loose = m_fold;
    std::fill(loose.begin() + 0x80, loose.end(), std::uint8_t{0x80});
    std::string loosePattern = m_foldedPattern;
    for (char& c : loosePattern) {
        c = static_cast<char>(loose[static_cast<std::uint8_t>(c)]);
    }
    m_prefilter.Prepare(loose, loosePattern);
}

int TTextSearch::FindFirstInLine(std::string_view line)
{
    if (!m_prepared) {
        PrepareShiftTable();
    }
    // Positions are reported as int; a longer line is searched up to that limit.
    const auto n = static_cast<std::ptrdiff_t>(std::min<std::size_t>(line.size(), INT_MAX - 1));
    if (n < m_patternLength) {
        return 0;
    }
    if (m_foldLines) {
        Utf8Fold::LowerSameLength(line.substr(0, static_cast<std::size_t>(n)), m_foldedLine);
        line = m_foldedLine;
    }
    m_lineStart = reinterpret_cast<const std::uint8_t*>(line.data());
    m_lineLength = n;
    m_scan = -1;
    m_startsRead = false;
    return FindNextInLine();
}

int TTextSearch::FindNextInLine()
{
    const std::uint8_t* const text = m_lineStart;
    const std::ptrdiff_t n = m_lineLength;
    const std::ptrdiff_t m = m_patternLength;
    const auto* const pattern = reinterpret_cast<const std::uint8_t*>(m_foldedPattern.data());
    const std::uint8_t lastPattern = pattern[m - 1];
    const std::uint8_t* const fold = m_fold.data();
    const int* const shift = m_rawShift.data(); // shift[c] == m_shift[fold(c)]

    std::ptrdiff_t r = m_scan + m;
    // Invariant: every window ending before r has been rejected.
    while (r < n) {
        if (fold[text[r]] != lastPattern) {
            if (r == n - 1) {
                break;
            }
            r += shift[text[r + 1]];
            continue;
        }
        const std::ptrdiff_t first = r - m + 1;
        std::ptrdiff_t i = 0;
        while (i < m && fold[text[first + i]] == pattern[i]) {
            ++i;
        }
        if (i == m && (m_charStarts == nullptr || IsCharacterMatch(first, r)) &&
            (!m_wholeWord || IsWholeWordMatch(first, r))) {
            // The next call starts with the window just after this match: no overlaps.
            m_scan = r;
            return static_cast<int>(first + 1);
        }
        r += m_lastCharStep;
        if (r >= n) {
            break;
        }
        r += shift[text[r]] - 1;
    }
    m_scan = r;
    return 0;
}

bool TTextSearch::IsCharacterMatch(std::ptrdiff_t first, std::ptrdiff_t last)
{
    // Read only for lines with a candidate: most lines never pay for it.
    if (!m_startsRead) {
        m_charStarts->CharStarts(std::string_view(reinterpret_cast<const char*>(m_lineStart),
                                                  static_cast<std::size_t>(m_lineLength)),
                                 m_starts);
        m_starts.resize(static_cast<std::size_t>(m_lineLength), 1);
        m_startsRead = true;
    }
    if (m_starts[static_cast<std::size_t>(first)] == 0 ||
        (last + 1 < m_lineLength && m_starts[static_cast<std::size_t>(last + 1)] == 0)) {
        return false;
    }
    // A trail byte that is an ASCII letter folded like one; it must be the pattern's own.
    if (!m_caseSensitive) {
        for (std::ptrdiff_t k = 1; k < m_patternLength; ++k) {
            if (m_starts[static_cast<std::size_t>(first + k)] == 0 &&
                m_lineStart[first + k] != static_cast<std::uint8_t>(m_pattern[static_cast<std::size_t>(k)])) {
                return false;
            }
        }
    }
    return true;
}

bool TTextSearch::IsWholeWordMatch(std::ptrdiff_t first, std::ptrdiff_t last) const
{
    // A multi-byte character before the match is a word character, whatever its last byte.
    if (m_charStarts != nullptr && first > 0 && m_starts[static_cast<std::size_t>(first - 1)] == 0) {
        return false;
    }
    // Raw bytes, not folded ones: the delimiter table is built on the real characters
    // (a line lower-cased as a whole keeps every byte's class).
    if (first > 0 && !m_delimiters[m_lineStart[first - 1]]) {
        return false;
    }
    if (last < m_lineLength - 1 && !m_delimiters[m_lineStart[last + 1]]) {
        return false;
    }
    return true;
}
