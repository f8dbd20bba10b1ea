// The identifier rule of go to declaration, on the scanner's own table of identifier bytes.
#include "code/IdentifierAt.h"

#include "highlight/PasKeywords.h"

#include <algorithm>
#include <cstdint>

// Turns a caret column into a word's byte range: settle on one identifier byte, then widen both
// ways by table lookup.
bool IsIdentifierByte(char c)
{
    // Where char is signed, bytes from 128 up would index negatively without the cast.
    return PasTables::kIdentifierChar[static_cast<std::uint8_t>(c)];
}

std::pair<std::size_t, std::size_t> IdentifierAt(std::string_view line, std::size_t column)
{
    std::size_t begin = std::min(column, line.size());
    // In "foo;" column 3 is the ';', so begin steps back to 2 and the result is {0, 3}.
    if ((begin == line.size() || !IsIdentifierByte(line[begin])) && begin > 0 && IsIdentifierByte(line[begin - 1])) {
        --begin;
    }
    if (begin == line.size() || !IsIdentifierByte(line[begin])) {
        return {0, 0};
    }
    std::size_t end = begin;
    while (begin > 0 && IsIdentifierByte(line[begin - 1])) {
        --begin;
    }
    while (end < line.size() && IsIdentifierByte(line[end])) {
        ++end;
    }
    // Tested only after widening, so a column on the digit of "x1" still yields the whole name.
    if (line[begin] >= '0' && line[begin] <= '9') {
        return {0, 0}; // a number
    }
    return {begin, end};
}
