// Literal search in files with the find command's own engine, line by line.
#include "grep/LiteralMatcher.h"

namespace {

// Sets up one search engine per matcher from the query's options and pattern, then runs it on each
// line and turns its matches into byte offsets and lengths. An empty pattern raises before the
// engine is touched.
constexpr std::string_view SEmptyPattern = "Der Suchtext ist leer.";

} // namespace

TLiteralMatcher::TLiteralMatcher(const TGrepQuery& query)
{
    if (query.pattern.empty()) {
        throw EGrepPattern(std::string(SEmptyPattern));
    }
    TTextSearchOptions options;
    if (query.matchCase) {
        options.Include(TTextSearchOption::tsoMatchCase);
    }
    if (query.wholeWord) {
        options.Include(TTextSearchOption::tsoWholeWord);
    }
    if (query.utf8) {
        options.Include(TTextSearchOption::tsoUtf8);
    }
    m_search.ApplyOptions(options);
    if (query.charStarts) {
        m_charStarts = query.charStarts();
        // The engine gets a plain pointer; m_charStarts keeps the ownership.
        m_search.SetCharStarts(m_charStarts.get());
    }
    m_search.AssignPattern(query.pattern);
    m_length = query.pattern.size();
}

void TLiteralMatcher::FindInLine(std::string_view line, std::vector<TLineHit>& hits)
{
    hits.clear();
    const int count = m_search.FindInLine(line);
    for (int i = 0; i < count; ++i) {
        // Engine positions count from 1, so position 1 becomes offset 0.
        hits.push_back({static_cast<std::size_t>(m_search.MatchPosition(i) - 1), m_length});
    }
}
