// The token rules every highlighter keeps, checked over a whole document for a fuzz target.
#pragma once

#include "highlight/Highlighter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Scans the document twice: in one pass with `onePass` (ResetRangeState once, the
// highlighter carrying its state from line to line, as a full scan does), and with
// `perLine` line by line in reverse order, each line started from the end state the
// first pass stored for the line above. Aborts when a token has a gap, an overlap or
// no text, when the line-end token is not at the line's length or first NUL, when a
// highlighter produces the view's not-scanned mark, or when the two scans differ.
// Both highlighters must be of one class with equal settings.
void CheckTokenProtocol(TCustomHighlighter& onePass, TCustomHighlighter& perLine, std::string_view document);
