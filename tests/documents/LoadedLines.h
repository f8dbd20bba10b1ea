// A text split as a loaded document splits it, as plain strings to compare.
#pragma once

#include "documents/LineList.h"

#include <string>
#include <vector>

inline std::vector<std::string> LoadedLines(const std::string& bytes)
{
    TLineList lines;
    lines.LoadFromBytes(bytes);
    std::vector<std::string> result;
    for (int i = 0; i < lines.Count(); ++i) {
        result.emplace_back(lines.Line(i));
    }
    return result;
}
