// Choosing a file's coding from its first bytes ("Automatisch").
#pragma once

#include "coding/TextCoding.h"

#include <cstddef>
#include <string>
#include <string_view>

struct TCodingGuess {
    TTextCoding Coding = kDefaultCoding;
    // False when nothing pointed anywhere and the default was taken ("Vorgabe").
    bool Detected = false;

    friend bool operator==(const TCodingGuess& a, const TCodingGuess& b) = default;
};

// Detection reads no more than this from the start of a file.
inline constexpr std::size_t kCodingSampleSize = 64 * 1024;

// In this order: a byte-order mark (UTF-8, UTF-16 LE/BE); valid UTF-8 holding at
// least one multi-byte character (a sequence cut at the end of the sample counts
// as valid); text of plain ASCII is the default Windows-1252, not detected;
// otherwise ICU's charset detector over the lines holding 8-bit bytes, taking
// its best candidate among the supported codings that reads those lines without
// a replacement character, and Windows-1252, not
// detected, when it has none. Pass the file's start; bytes past the sample are
// not read.
TCodingGuess DetectTextCoding(std::string_view text);

// The first bytes of the file, as many as detection reads. Raises what TFileStream
// raises when the file cannot be opened or read.
std::string ReadCodingSample(const std::string& fileName);
