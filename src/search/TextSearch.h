// The search engine: finds every non-overlapping occurrence of a pattern in one line.
#pragma once

#include "platform/EnumSet.h"
#include "platform/Object.h"
#include "search/MatchPrefilter.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// tsoUtf8: the lines are UTF-8, so case folding and word characters follow its code points
// instead of Windows-1252 bytes.
enum class TTextSearchOption : std::uint8_t { tsoMatchCase = 0, tsoWholeWord = 1, tsoBackwards = 2, tsoUtf8 = 3 };

using TTextSearchOptions = TEnumSet<TTextSearchOption, std::uint8_t>;

// Where characters begin in a line of a multi-byte code page (GBK, Shift-JIS, …),
// whose trail bytes may look like ASCII letters.
class TCharStartSource {
public:
    virtual ~TCharStartSource() = default;
    // Sets starts[i] to 1 where a character begins at byte i of `line`, else 0;
    // resizes `starts` to the line.
    virtual void CharStarts(std::string_view line, std::vector<std::uint8_t>& starts) = 0;
};

// What a view needs from a search engine. The view hands it one line at a time
// and picks among the matches it reports; the engine knows nothing of carets.
class TTextSearchCustom : public TComponent {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    virtual std::string PatternText() const = 0;
    virtual void AssignPattern(const std::string& text) = 0;
    virtual int MatchLength(int index) const = 0;
    // 1-based column of match `index`, or 0 when there is no such match.
    virtual int MatchPosition(int index) const = 0;
    virtual int MatchCount() const = 0;
    // Takes the case and whole-word options; the direction is the caller's business.
    virtual void ApplyOptions(TTextSearchOptions options) = 0;
    // Finds all matches in the line, left to right, and returns their number.
    // Raises Exception("Pattern is empty") when no pattern is assigned.
    virtual int FindInLine(std::string_view line) = 0;
    // Offset of the first window of `text`, a stretch of many lines, where a match
    // could start, or npos when none can. Lets a driver skip lines that cannot
    // match; FindInLine still decides within a line. This default rules out nothing.
    virtual std::size_t FirstCandidate(std::string_view text) { return text.empty() ? npos : 0; }
    // Offset of the last such window, or npos.
    virtual std::size_t LastCandidate(std::string_view text) { return text.empty() ? npos : text.size() - 1; }
    virtual std::string ReplacementText(const std::string& occurrence, const std::string& replacement) const = 0;
};

// Skip search over 8-bit text: the quick-search shift from the byte after the
// window, and after a failed full comparison a step to the previous occurrence of
// the last pattern byte followed by a Horspool shift. Both shifts share one table,
// built lazily for each pattern and case mode. Case folding is Windows-1252
// lower-casing; word characters are its letters and digits plus "_". For UTF-8
// lines, bytes of multi-byte characters count as word characters, and a pattern
// with such characters is found in each line lower-cased as a whole.
class TTextSearch : public TTextSearchCustom {
public:
    TTextSearch();
    ~TTextSearch() override;

    std::string PatternText() const override { return m_pattern; }
    void AssignPattern(const std::string& text) override;
    int MatchLength(int index) const override;
    int MatchPosition(int index) const override;
    int MatchCount() const override { return static_cast<int>(m_results.size()); }
    void ApplyOptions(TTextSearchOptions options) override;
    int FindInLine(std::string_view line) override;
    std::size_t FirstCandidate(std::string_view text) override;
    std::size_t LastCandidate(std::string_view text) override;
    std::string ReplacementText(const std::string& occurrence, const std::string& replacement) const override;

    // For lines in a multi-byte code page: a match must begin and end at a
    // character start, bytes inside a character compare exactly even when case
    // is ignored, and such characters count as word characters. Not owned; the
    // caller keeps it alive while it is set. nullptr (the default) searches bytes.
    void SetCharStarts(TCharStartSource* source);

private:
    void BuildFoldTable();
    void BuildWordDelimiters();
    void PreparePrefilter();
    void PrepareShiftTable();
    int FindFirstInLine(std::string_view line);
    int FindNextInLine();
    bool IsWholeWordMatch(std::ptrdiff_t first, std::ptrdiff_t last) const;
    bool IsCharacterMatch(std::ptrdiff_t first, std::ptrdiff_t last);
    bool HighBytesAreCharacters() const { return m_utf8 || m_charStarts != nullptr; }

    std::array<std::uint8_t, 256> m_fold{};
    std::array<bool, 256> m_delimiters{};
    std::ptrdiff_t m_scan = -1; // the line index aligned with the last pattern byte
    const std::uint8_t* m_lineStart = nullptr;
    std::ptrdiff_t m_lineLength = 0;
    std::string m_pattern;
    std::string m_foldedPattern; // the pattern through the fold table, kept with the preparation
    int m_lastCharStep = 0;
    int m_patternLength = 0;
    std::array<int, 256> m_shift{};
    std::array<int, 256> m_rawShift{}; // m_shift through the fold table, indexed by raw byte
    bool m_caseSensitive = false; // the mode m_fold was built for
    bool m_wholeWord = false;
    bool m_utf8 = false;
    bool m_foldLines = false;  // lines are lower-cased as a whole before the scan
    std::string m_foldedLine;  // the current line when m_foldLines
    std::vector<int> m_results;
    bool m_prepared = false;
    TMatchPrefilter m_prefilter; // prepared with the shift table
    TCharStartSource* m_charStarts = nullptr;
    std::vector<std::uint8_t> m_starts; // of the current line, read at its first full match
    bool m_startsRead = false;
};
