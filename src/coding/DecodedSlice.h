// Part of a line decoded in one go, cut only where characters begin, so no character is split at its ends.
#pragma once

#include "coding/DecodedText.h"

#include <cstddef>
#include <string_view>

class TCodingConverter;

// Bytes [From, To) of a line, both at character starts, and their decoding, with the
// map of every character (Decoded's byte offsets count from From). Pieces of it (runs
// of one look, a match) are cut out of Decoded.Utf8 through the map, never decoded on
// their own, so a cut inside a character cannot turn either half into U+FFFD.
struct TDecodedSlice {
    std::size_t From = 0;
    std::size_t To = 0;
    TDecodedText Decoded;

    // Line byte `byte` moved to a character start within [From, To]: forward, so that a
    // cut inside a character leaves it whole to the piece it begins in, or back.
    std::size_t CharStartAtOrAfter(std::size_t byte) const;
    std::size_t CharStartAtOrBefore(std::size_t byte) const;
    // Where CharStartAtOrAfter(byte) stands in Decoded.Utf8.
    std::size_t Utf8At(std::size_t byte) const;
};

// Decodes bytes [from, to) of `line`, widened to whole characters: `from` moves back to
// the start of the character holding it, `to` forward past the one it cuts. Character
// starts come from the converter (CharStarts), so they agree with its decoding of the
// whole line. textStart: the line begins its file (a byte-order mark is dropped).
TDecodedSlice DecodeSlice(std::string_view line, std::size_t from, std::size_t to, bool textStart,
                          TCodingConverter& converter);
