// Counting tokens for the CLI commands; the highlighter itself comes from DocumentHighlighter.h.
#pragma once

#include "highlight/DocumentHighlighter.h"

#include <cstdint>

class TLineList;
class TLineReader;

// Tokens before the line ends over all lines, scanned in one pass from the first line;
// the stored end states are neither read nor written.
std::int64_t CountTokens(TCustomHighlighter& highlighter, const TLineList& lines);
// The same for the lines a reader gives, counted into lineCount as they come.
std::int64_t CountTokens(TCustomHighlighter& highlighter, TLineReader& reader, int& lineCount);
