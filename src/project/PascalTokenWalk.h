// Pascal source read as a stream of tokens, for readers that pick names out of it.
#pragma once

#include "highlight/PasHighlighter.h"

#include <functional>
#include <string>
#include <string_view>

// Calls onToken for every token but spaces, across lines, with the range carried
// from line to line as the viewer scans; onToken returns false to stop. The text
// handed out lives only for the call. A line break inside a comment or directive
// splits it into one token per line.
void WalkPascalTokens(std::string_view source,
                      const std::function<bool(TPasTokenKind kind, std::string_view text)>& onToken);

// A compiler directive's name (upper-cased) and its argument (trimmed, quotes removed):
// "{$R *.dfm}" gives "R" and "*.dfm", "(*$I 'a b.inc'*)" gives "I" and "a b.inc".
// Empty name for a token that is no complete directive.
struct TPascalDirective {
    std::string name;
    std::string argument;
};
TPascalDirective SplitDirective(std::string_view token);

// A Pascal string token's value: quotes stripped, doubled quotes made single.
std::string PascalStringValue(std::string_view token);
