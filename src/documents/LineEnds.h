// The bytes that end lines, and counting them in a long text without splitting it into lines.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';

// The line ends in [data, data + size): CR LF, a lone CR and a lone LF each count once,
// as a line list splits them. crBefore says whether the byte before data is a CR (an LF
// at data[0] then ends no line of its own), and is left saying whether the last byte is,
// so that a text read in chunks counts as it would whole.
std::uint64_t CountLineBreaks(const char* data, std::size_t size, bool& crBefore);
