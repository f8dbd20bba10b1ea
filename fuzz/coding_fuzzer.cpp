// libFuzzer entry: random bytes through detection, conversion in every coding, and a window's converted lines.
#include "FuzzCheck.h"

#include "coding/CodingCharStarts.h"
#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"
#include "coding/DecodedSlice.h"
#include "coding/LineDecoding.h"
#include "documents/LineList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Converters are costly to open; one per coding for the whole run.
std::vector<std::unique_ptr<TCodingConverter>>& Converters()
{
    static std::vector<std::unique_ptr<TCodingConverter>> converters = [] {
        std::vector<std::unique_ptr<TCodingConverter>> all;
        for (const TTextCoding coding : AllTextCodings()) {
            all.push_back(std::make_unique<TCodingConverter>(coding));
        }
        return all;
    }();
    return converters;
}

// Walks from lead byte to lead byte: the lead gives the length, and the bytes after it must carry
// the continuation bits 10. Each accepted character adds one to count, so C3 A9 41 gives two;
// after a false return, count covers only the characters before the bad one.
bool IsValidUtf8(std::string_view text, std::size_t& count)
{
    count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // Length 0 marks a byte that can't begin a character: a continuation byte (80 to BF), or
        // C0 and C1, which could only spell ASCII in overlong form.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        // Tested before the loop below, which would otherwise read past the end on a cut-off
        // character.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TCodingGuess guess = DetectTextCoding(bytes);
    FUZZ_CHECK(guess.Detected || guess.Coding == kDefaultCoding);

    // Shared by all converters in the loop, so each Decode has to replace what the previous coding
    // left here.
    TDecodedText text;
    std::vector<std::uint8_t> starts;
    TLineList lines;
    for (const auto& converter : Converters()) {
        // The parity of the size picks the mode, so both are exercised without spending an input
        // byte.
        const bool textStart = size % 2 == 0;
        converter->Decode(bytes, text, textStart);
        // The map is monotonic, covers the input, and matches the UTF-8 it names.
        FUZZ_CHECK(text.ByteStarts.size() == text.Utf8Starts.size());
        // Both maps end with an extra entry for the end of the text, present even for empty input;
        // the checks below rely on it when they read entry c + 1.
        FUZZ_CHECK(text.ByteStarts.back() == size);
        FUZZ_CHECK(text.CharCount() == 0 || text.ByteStarts.front() == 0);
        FUZZ_CHECK(std::is_sorted(text.ByteStarts.begin(), text.ByteStarts.end()));
        FUZZ_CHECK(std::is_sorted(text.Utf8Starts.begin(), text.Utf8Starts.end()));
        FUZZ_CHECK(text.Utf8Starts.back() == text.Utf8.size());
        std::size_t characters = 0;
        FUZZ_CHECK(IsValidUtf8(text.Utf8, characters));
        FUZZ_CHECK(characters == text.CharCount());
        for (std::size_t c = 0; c < text.CharCount(); ++c) {
            // Stricter than the sorted check: every character owns at least one UTF-8 byte, while
            // byte starts may repeat.
            FUZZ_CHECK(text.Utf8Starts[c] < text.Utf8Starts[c + 1]);
        }
        if (size > 0) {
            FUZZ_CHECK(text.CharAtByte(size - 1) < std::max<std::size_t>(text.CharCount(), 1));
        }
        // The fast character starts agree with the map.
        if (!textStart || !converter->Coding().IsMultiByte()) {
            converter->CharStarts(bytes, starts);
            FUZZ_CHECK(starts.size() == size);
            // Decoded again without textStart, since the map above may have been built with it.
            converter->Decode(bytes, text);
            std::vector<std::uint8_t> expected(size, 0);
            for (std::size_t c = 0; c < text.CharCount(); ++c) {
                // A character mapped to the very end of the input has no flag to set.
                if (text.ByteStarts[c] < size) {
                    expected[text.ByteStarts[c]] = 1;
                }
            }
            FUZZ_CHECK(starts == expected);
        }
        // Part of the line decoded at its own cut is the whole decoding's characters there.
        if (!converter->Coding().IsWide() && size > 0) {
            // The cut may fall inside a character. With 10 bytes, a first byte of 25 and a last of
            // 70, from is 25 % 11 = 3 and to is min(10, 3 + 6) = 9.
            const std::size_t from = data[0] % (size + 1);
            const std::size_t to = std::min(size, from + data[size - 1] % 64);
            const TDecodedSlice slice = DecodeSlice(bytes, from, to, false, *converter);
            converter->Decode(bytes, text);
            // The slice may grow outwards to reach whole characters, but never shrink below the
            // requested range.
            FUZZ_CHECK(slice.From <= from && to <= slice.To && slice.To <= size);
            const std::size_t first = text.CharAtByte(slice.From);
            const std::size_t last = text.CharAtByte(slice.To);
            // An index equal to CharCount() means the end of the text, where the closing map entry
            // still gives a valid UTF-8 offset for the comparison below.
            FUZZ_CHECK(first == text.CharCount() || text.ByteStarts[first] == slice.From);
            FUZZ_CHECK(last == text.CharCount() || text.ByteStarts[last] == slice.To);
            FUZZ_CHECK(slice.Decoded.Utf8 ==
                       std::string_view(text.Utf8).substr(text.Utf8Starts[first], text.Utf8Starts[last] - text.Utf8Starts[first]));
        }
        // Whatever decodes re-encodes without a crash.
        (void)converter->Encode(text.Utf8);
        // A window shows converted lines one for one: no character holds a line break.
        if (!converter->Coding().IsWide()) {
            lines.LoadFromBytes(bytes);
            FUZZ_CHECK(DecodeLines(lines, *converter).Count() == lines.Count());
        }
    }
    return 0;
}
