// Finding and counting line ends in a long text: CR, LF and CR LF, as the document splits lines.
#pragma once

#include <cstddef>
#include <string_view>

namespace LineBreaks {

// Number of line ends in text. A CR as the last byte counts as one: callers hand
// over text that does not end between the CR and LF of a pair.
std::size_t Count(std::string_view text);

// Offset just after the last line end before offset `at`, or 0.
std::size_t LineStart(std::string_view text, std::size_t at);

// Offset of the first line end at or after `at`, or text.size(). hasCR tells
// whether text holds a CR at all, which spares the second scan in LF-only text.
std::size_t LineEnd(std::string_view text, std::size_t at, bool hasCR);

// Offset just after the line end at `at` (two bytes for CR LF).
std::size_t Next(std::string_view text, std::size_t at);

// Length of the longest prefix of text that ends just after a line end and does not
// end between a CR and its LF, 0 if there is none. The rest may still grow.
std::size_t CompleteLines(std::string_view text);

} // namespace LineBreaks
