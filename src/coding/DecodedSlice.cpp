// Decoding part of a line at character starts, and moving byte offsets to them.
#include "coding/DecodedSlice.h"

#include "coding/CodingConverter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Bytes one character takes at most in any coding we read line by line (GB18030).
constexpr std::size_t kMaxCharBytes = 4;
// Bytes walked at once for character starts: a cut far into a long line costs this much memory.
constexpr std::size_t kWalkChunk = 64 * 1024;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A byte at or before `byte` (< line's size) where a character is sure to begin, to walk
// from. In UTF-8 every byte that is no continuation byte begins one, and a byte after
// kMaxCharBytes - 1 continuation bytes has no lead it could belong to; in the double-byte
// code pages a trail byte may look like anything, so only the line's start is sure.
std::size_t SureStart(std::string_view line, std::size_t byte, TTextCoding coding)
{
    if (coding != kUtf8Coding) {
        return 0;
    }
    for (std::size_t back = 0; back < kMaxCharBytes && back <= byte; ++back) {
        if (!IsUtf8Continuation(line[byte - back])) {
            return byte - back;
        }
    }
    return byte;
}

// The start of the character holding `byte` (< line's size), walking from a sure start in
// chunks. Of a chunk's starts only those a whole character before its end are certain:
// the character its end cuts may read differently with the bytes after it.
std::size_t StartOfCharacter(std::string_view line, std::size_t byte, TCodingConverter& converter,
                             std::vector<std::uint8_t>& starts)
{
    std::size_t pos = SureStart(line, byte, converter.Coding());
    for (;;) {
        const std::size_t end = std::min(line.size(), pos + kWalkChunk);
        converter.CharStarts(line.substr(pos, end - pos), starts);
        if (byte + kMaxCharBytes <= end || end == line.size()) {
            std::size_t at = byte - pos;
            while (at > 0 && starts[at] == 0) {
                --at;
            }
            return pos + at;
        }
        std::size_t next = end - pos - kMaxCharBytes;
        while (starts[next] == 0) {
            --next; // a character begins within every kMaxCharBytes bytes
        }
        pos += next;
    }
}

// Drops the characters from input byte `at` on, which begins one (or is the input's end).
void CutAt(TDecodedText& text, std::size_t at)
{
    const auto cut = std::lower_bound(text.ByteStarts.begin(), text.ByteStarts.end(), at);
    const auto chars = static_cast<std::size_t>(cut - text.ByteStarts.begin());
    text.ByteStarts.resize(chars + 1);
    text.ByteStarts[chars] = static_cast<std::uint32_t>(at);
    text.Utf8Starts.resize(chars + 1);
    text.Utf8.resize(text.Utf8Starts[chars]);
}

} // namespace

std::size_t TDecodedSlice::CharStartAtOrAfter(std::size_t byte) const
{
    const std::vector<std::uint32_t>& starts = Decoded.ByteStarts;
    const std::size_t offset = std::clamp(byte, From, To) - From;
    return From + *std::lower_bound(starts.begin(), starts.end(), offset);
}

std::size_t TDecodedSlice::CharStartAtOrBefore(std::size_t byte) const
{
    const std::size_t offset = std::clamp(byte, From, To) - From;
    return From + Decoded.ByteStarts[Decoded.CharAtByte(offset)];
}

std::size_t TDecodedSlice::Utf8At(std::size_t byte) const
{
    const std::vector<std::uint32_t>& starts = Decoded.ByteStarts;
    const std::size_t offset = std::clamp(byte, From, To) - From;
    const auto at = std::lower_bound(starts.begin(), starts.end(), offset);
    return Decoded.Utf8Starts[static_cast<std::size_t>(at - starts.begin())];
}

TDecodedSlice DecodeSlice(std::string_view line, std::size_t from, std::size_t to, bool textStart,
                          TCodingConverter& converter)
{
    TDecodedSlice slice;
    to = std::min(to, line.size());
    from = std::min(from, to);
    if (converter.Coding().IsMultiByte() && (from > 0 || to < line.size())) {
        std::vector<std::uint8_t> starts;
        if (from < line.size()) {
            from = StartOfCharacter(line, from, converter, starts);
        }
        // The bytes just past `to` tell whether it cuts a character.
        converter.CharStarts(line.substr(from, std::min(line.size(), to + kMaxCharBytes) - from), starts);
        while (to < line.size() && to - from < starts.size() && starts[to - from] == 0) {
            ++to;
        }
    }
    slice.From = from;
    slice.To = to;
    // Decoded with the bytes after `to`, as the whole line is, and cut at `to` then: an
    // unfinished sequence at the end reads otherwise when nothing follows it (GB18030 takes
    // ASCII digits inside its four-byte form).
    const std::size_t end = std::min(line.size(), to + kMaxCharBytes);
    converter.Decode(line.substr(from, end - from), slice.Decoded, textStart && from == 0);
    CutAt(slice.Decoded, to - from);
    return slice;
}
