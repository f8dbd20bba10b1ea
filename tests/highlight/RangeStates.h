// The range state stored for each line of a list, for comparing scans.
#pragma once

#include "documents/LineList.h"

#include <cstdint>
#include <vector>

inline std::vector<std::int32_t> RangeStates(const TLineList& lines)
{
    std::vector<std::int32_t> states;
    for (int i = 0; i < lines.Count(); ++i) {
        states.push_back(lines.RangeState(i));
    }
    return states;
}
