// A buffer position as "char,line", for readable expectations.
#pragma once

#include "search/BufferCoord.h"

#include <string>

inline std::string CoordText(TBufferCoord c) { return std::to_string(c.Char) + "," + std::to_string(c.Line); }
