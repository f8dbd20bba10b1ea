// Row arithmetic that stays within an int: a document may have nearly INT_MAX rows.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// row + delta, held to the ints there are instead of wrapping around.
inline int AddRows(int row, int delta)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{row} + delta, INT_MIN, INT_MAX));
}
