// Regular expressions in files through PCRE2 and its JIT, bounded by match limits.
#pragma once

#include "grep/LineMatcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

// Lines are matched one at a time with ^ and $ at their ends; FirstCandidate runs
// the same expression over many lines at once (CR, LF and CR LF as line ends), so
// only the line around a hit is matched alone. An expression whose lookaround
// reaches past a line end may thus see a candidate that its line does not confirm;
// that costs time, never a match.
//
// Case folding without utf8 is PCRE2's own (ASCII letters). Whole words use the
// find command's word characters: Windows-1252 letters and digits and "_", or in
// UTF-8 every byte of a multi-byte character as well.
class TRegexMatcher : public TLineMatcher {
public:
    // Raises EGrepPattern with a German message for a malformed expression.
    explicit TRegexMatcher(const TGrepQuery& query);
    ~TRegexMatcher() override;

    std::size_t FirstCandidate(std::string_view text) override;
    void FindInLine(std::string_view line, std::vector<TLineHit>& hits) override;

private:
    void Free();
    // Runs the expression on subject from start; the match's bounds, or false when none.
    bool Match(std::string_view subject, std::size_t start, std::size_t& first, std::size_t& last);
    bool IsWordByte(unsigned char c) const;
    bool IsWholeWord(std::string_view line, std::size_t first, std::size_t last) const;

    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_matchData = nullptr;
    pcre2_match_context* m_context = nullptr;
    pcre2_jit_stack* m_jitStack = nullptr;
    bool m_wholeWord = false;
    bool m_utf8 = false;
};
