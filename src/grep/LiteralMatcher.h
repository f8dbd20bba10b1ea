// Literal search in files with the find command's own engine, line by line.
#pragma once

#include "grep/LineMatcher.h"
#include "search/TextSearch.h"

// The matches are exactly those the find command sees in each line: its case
// folding and word characters, its non-overlapping scan. The engine's prefilter
// finds candidates across many lines, so most lines are never looked at alone.
class TLiteralMatcher : public TLineMatcher {
public:
    explicit TLiteralMatcher(const TGrepQuery& query);

    std::size_t FirstCandidate(std::string_view text) override { return m_search.FirstCandidate(text); }
    void FindInLine(std::string_view line, std::vector<TLineHit>& hits) override;

private:
    std::unique_ptr<TCharStartSource> m_charStarts;
    TTextSearch m_search;
    std::size_t m_length = 0;
};
