// A position in a document: 1-based column (byte index + 1) and 1-based line.
#pragma once

struct TBufferCoord {
    int Char = 1;
    int Line = 1;

    friend constexpr bool operator==(TBufferCoord a, TBufferCoord b) = default;
};
