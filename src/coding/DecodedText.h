// Bytes of one coding turned into UTF-8, with the byte range of every character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Character i came from bytes [ByteStarts[i], ByteStarts[i + 1]) of the input and
// stands at [Utf8Starts[i], Utf8Starts[i + 1]) of Utf8. Both maps end with a
// sentinel (the input's size, Utf8's size), never decrease, and the input's
// ranges cover it whole: bytes that show nothing (a dropped byte-order mark)
// belong to the character next to them. An input of n bytes has at most n
// characters plus one per supplementary code point.
struct TDecodedText {
    std::string Utf8;
    std::vector<std::uint32_t> ByteStarts{0};
    std::vector<std::uint32_t> Utf8Starts{0};

    std::size_t CharCount() const { return ByteStarts.size() - 1; }
    // The character that holds input byte `offset`; CharCount() at or past the end.
    std::size_t CharAtByte(std::size_t offset) const;
    // The character that holds byte `offset` of Utf8; CharCount() at or past the end.
    std::size_t CharAtUtf8(std::size_t offset) const;
    // Input byte range of Utf8 bytes [first, last): how a find result or a
    // selection in the shown text maps back to the file.
    std::pair<std::size_t, std::size_t> ByteRangeOfUtf8(std::size_t first, std::size_t last) const;

    void Clear();
};
