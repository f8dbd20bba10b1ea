// Looking characters up by byte offset in a decoded text.
#include "coding/DecodedText.h"

#include <algorithm>

namespace {

// The last entry of `starts` (without the sentinel) at or before `offset`.
std::size_t Holder(const std::vector<std::uint32_t>& starts, std::size_t offset)
{
    const std::size_t count = starts.size() - 1;
    if (offset >= starts.back()) {
        return count;
    }
    const auto end = starts.begin() + static_cast<std::ptrdiff_t>(count);
    // upper_bound skips characters of no bytes that share the offset with the next one.
    const auto it = std::upper_bound(starts.begin(), end, offset);
    return static_cast<std::size_t>(it - starts.begin()) - 1;
}

} // namespace

std::size_t TDecodedText::CharAtByte(std::size_t offset) const { return Holder(ByteStarts, offset); }

std::size_t TDecodedText::CharAtUtf8(std::size_t offset) const { return Holder(Utf8Starts, offset); }

std::pair<std::size_t, std::size_t> TDecodedText::ByteRangeOfUtf8(std::size_t first, std::size_t last) const
{
    if (last <= first) {
        const std::size_t at = ByteStarts[CharAtUtf8(first)];
        return {at, at};
    }
    const std::size_t firstChar = CharAtUtf8(first);
    const std::size_t lastChar = CharAtUtf8(last - 1);
    return {ByteStarts[firstChar], ByteStarts[std::min(lastChar + 1, CharCount())]};
}

void TDecodedText::Clear()
{
    Utf8.clear();
    ByteStarts.assign(1, 0);
    Utf8Starts.assign(1, 0);
}
