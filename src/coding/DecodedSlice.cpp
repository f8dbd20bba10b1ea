// Decoding part of a line at character starts, and moving byte offsets to them.
#include "coding/DecodedSlice.h"

#include "coding/CodingConverter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Bytes one character takes at most in any coding we read line by line (GB18030).
constexpr std::size_t kMaxCharBytes = 4;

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
        // Only a walk from the line's start knows where characters begin in a double-byte
        // code page; the bytes just past `to` tell whether it cuts one.
        std::vector<std::uint8_t> starts;
        converter.CharStarts(line.substr(0, std::min(line.size(), to + kMaxCharBytes)), starts);
        while (from > 0 && from < starts.size() && starts[from] == 0) {
            --from;
        }
        while (to < starts.size() && starts[to] == 0) {
            ++to;
        }
        to = std::min(to, line.size());
    }
    slice.From = from;
    slice.To = to;
    converter.Decode(line.substr(from, to - from), slice.Decoded, textStart && from == 0);
    return slice;
}
