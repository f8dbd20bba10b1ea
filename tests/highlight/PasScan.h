// Helpers for the Pascal highlighter tests: tokens rendered with inline kind markers.
#pragma once

#include "highlight/PasHighlighter.h"

#include <string>
#include <string_view>

// "{key}begin{space} {identifier}x": every token of the line before the line end,
// each prefixed with its reported kind. The highlighter's range must already be set.
std::string MarkupLine(TPasHighlighter& highlighter, std::string_view line);

// The name of a range state ("rsAsm"), or its number when outside the enumeration.
std::string RangeName(std::int32_t state);

// The name of a token kind without its prefix ("key").
std::string KindName(int kind);
