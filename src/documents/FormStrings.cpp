// The text-form layout of string values.
#include "documents/FormStrings.h"

#include "documents/FormReader.h"
#include "documents/FormWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

// Lays out string values of three encodings as quoted runs and #codes. The 8-bit and wide forms
// pull each line's characters from the reader just before formatting them, so reading and writing
// advance together. UTF-8 is decoded completely first, because the layout needs the number of code
// units, not bytes, before it starts. LayoutString does the line breaking for all three and gets
// its characters through the fill callback.
constexpr std::size_t kLineChars = 64;
// Worst case for one line: every character a "#65535" code.
constexpr std::size_t kMaxLineText = kLineChars * 6;

template <bool Wide>
bool IsPrintable(unsigned c)
{
    if constexpr (Wide) {
        // Each printable unit is written as a single char, so wide units above 127 have to become
        // #codes to keep their value.
        return c >= 32 && c <= 127 && c != '\'';
    } else {
        return c >= 32 && c != '\'';
    }
}

// One line's characters as quoted runs and #codes; returns the end of the text.
template <bool Wide, class Unit>
char* FormatLine(const Unit* units, std::size_t count, char* out)
{
    std::size_t i = 0;
    while (i < count) {
        // Runs switch as often as needed: the text It's becomes 'It'#39's'.
        if (IsPrintable<Wide>(units[i])) {
            *out++ = '\'';
            do {
                *out++ = static_cast<char>(units[i++]);
            } while (i < count && IsPrintable<Wide>(units[i]));
            *out++ = '\'';
        } else {
            *out++ = '#';
            out = std::to_chars(out, out + 5, static_cast<unsigned>(units[i++])).ptr;
        }
    }
    return out;
}

// Writes `length` characters that fill(units, n) delivers n at a time, n <= 64.
template <bool Wide, class Unit, class Fill>
void LayoutString(TFormWriter& writer, std::uint64_t length, int level, Fill fill)
{
    if (length == 0) {
        writer.Write("''");
        return;
    }
    const int lineLevel = level + 1;
    // A string of 150 characters starts on a new line and is split into 64, 64 and 22, the first
    // two lines ending in " +". One of exactly 64 stays on the current line.
    if (length > kLineChars) {
        writer.NewLine(lineLevel);
    }
    std::array<Unit, kLineChars> line{};
    std::uint64_t remaining = length;
    for (;;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kLineChars));
        fill(line.data(), n);
        char* out = writer.Reserve(kMaxLineText);
        writer.Commit(FormatLine<Wide>(line.data(), n, out));
        remaining -= n;
        // Leaves before the " +", so the last line never announces a continuation.
        if (remaining == 0) {
            return;
        }
        writer.Write(" +");
        writer.NewLine(lineLevel);
    }
}

// Decodes UTF-8 as the bytes arrive, so memory follows the input actually present
// rather than the length the stream announces.
bool DecodeUtf8(TFormReader& reader, std::uint32_t byteLength, std::u16string& out)
{
    bool valid = true;
    // Kept outside the chunk loop, so a sequence split between two chunks carries on. The bytes E2
    // 82 AC take codeUnit from 0x2 to 0x82 to 0x20AC.
    int pending = 0;
    unsigned codeUnit = 0;
    std::uint32_t remaining = byteLength;
    while (remaining > 0) {
        const auto chunk = reader.Chunk(remaining);
        // Counts whole chunks even after a bad byte, so the reader ends exactly behind the
        // payload, where the next value begins.
        remaining -= static_cast<std::uint32_t>(chunk.size());
        for (std::size_t i = 0; valid && i < chunk.size(); ++i) {
            const unsigned b = chunk[i];
            if (pending == 0) {
                if (b < 0x80) {
                    out.push_back(static_cast<char16_t>(b));
                } else if ((b & 0xE0) == 0xC0) {
                    codeUnit = b & 0x1F;
                    pending = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    codeUnit = b & 0x0F;
                    pending = 2;
                } else {
                    valid = false; // a stray continuation byte or a four-byte lead
                }
            } else if ((b & 0xC0) != 0x80) {
                valid = false;
            } else {
                codeUnit = (codeUnit << 6) | (b & 0x3F);
                if (--pending == 0) {
                    out.push_back(static_cast<char16_t>(codeUnit));
                }
            }
        }
        // After a malformed sequence the rest is still consumed, but not kept.
        if (!valid) {
            out.clear();
        }
    }
    if (pending != 0) {
        valid = false;
    }
    if (!valid) {
        out.clear();
    }
    return valid;
}

} // namespace

void WriteAnsiString(TFormReader& reader, TFormWriter& writer, std::uint32_t length, int level)
{
    LayoutString<false, std::uint8_t>(writer, length, level,
                                      [&reader](std::uint8_t* units, std::size_t n) { reader.Read(units, n); });
}

void WriteWideString(TFormReader& reader, TFormWriter& writer, std::uint32_t length, int level)
{
    LayoutString<true, std::uint16_t>(writer, length, level, [&reader](std::uint16_t* units, std::size_t n) {
        std::array<std::uint8_t, kLineChars * 2> bytes{};
        // The length counts code units, so n of them take twice as many bytes.
        reader.Read(bytes.data(), n * 2);
        for (std::size_t i = 0; i < n; ++i) {
            units[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    });
}

void WriteUtf8String(TFormReader& reader, TFormWriter& writer, std::uint32_t byteLength, int level)
{
    std::u16string text;
    // The result can be ignored: on failure the text has been cleared, and a length of zero is
    // written as ''.
    DecodeUtf8(reader, byteLength, text);
    std::size_t next = 0;
    LayoutString<true, char16_t>(writer, text.size(), level, [&text, &next](char16_t* units, std::size_t n) {
        std::copy_n(text.data() + next, n, units);
        next += n;
    });
}
