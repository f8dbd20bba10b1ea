// The text-form layout of string values: quoted runs, #codes and 64-character lines.
#pragma once

#include <cstdint>

class TFormReader;
class TFormWriter;

// Each reads `length` characters of its kind from the reader while writing them
// at nesting level `level`: a string longer than 64 characters starts on a line
// of its own, every line holds at most 64 characters (a #code counts as one) and
// continued lines end in " +". Printable characters (code >= 32 other than the
// apostrophe; for wide strings also <= 127) go into quoted runs, all others are
// written as #code. The payload is pulled line by line, never allocated whole.

// 8-bit characters, copied unchanged (bytes above 127 are printable).
void WriteAnsiString(TFormReader& reader, TFormWriter& writer, std::uint32_t length, int level);

// UTF-16LE code units.
void WriteWideString(TFormReader& reader, TFormWriter& writer, std::uint32_t length, int level);

// byteLength bytes of UTF-8 in sequences of one to three bytes, written as a wide
// string. A malformed or cut-off sequence makes the whole value the empty string.
// The decoded text is held while it is written; it grows only with bytes read.
void WriteUtf8String(TFormReader& reader, TFormWriter& writer, std::uint32_t byteLength, int level);
