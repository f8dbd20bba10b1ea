// Which bytes of a line make a Pascal identifier, and the identifier at a column.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

// A letter, digit or '_' of ASCII; bytes 128..255 never are, as for the scanner.
bool IsIdentifierByte(char c);

// The identifier the column is in, or right after (as the caret is after a double
// click or at a word's end): its byte range [begin, end) in the line; {0, 0} when
// there is none there, or when the word is a number.
std::pair<std::size_t, std::size_t> IdentifierAt(std::string_view line, std::size_t column);
