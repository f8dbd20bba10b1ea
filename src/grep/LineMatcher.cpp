// Choosing the matcher for a query.
#include "grep/LineMatcher.h"

#include "grep/LiteralMatcher.h"
#include "grep/RegexMatcher.h"

// The regex flag alone picks the engine; the caller owns the new matcher.
std::unique_ptr<TLineMatcher> MakeLineMatcher(const TGrepQuery& query)
{
    if (query.regex) {
        return std::make_unique<TRegexMatcher>(query);
    }
    return std::make_unique<TLiteralMatcher>(query);
}
