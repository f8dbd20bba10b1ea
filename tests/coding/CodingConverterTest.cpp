// Decoding with its byte map, encoding, and character starts, for every coding.
#include "coding/CodingConverter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using enum TCodingId;

// A row gives the raw bytes and what Decode must make of them: the UTF-8 text and, for each
// character, the offset of its first raw byte.
struct TDecodeCase {
    const char* name;
    TCodingId coding;
    std::string bytes;
    std::string utf8;
    // The sentinel is the number of bytes, so character i covers byteStarts[i] up to byteStarts[i
    // + 1], the last one included.
    std::vector<std::uint32_t> byteStarts; // with the sentinel
    bool textStart = false;
};

// Undecodable bytes become U+FFFD and still keep their place in the map. In "utf-8 broken" the
// unfinished E2 82 is one such character at 1, b follows at 3, the stray FF at 4, and 5 is the
// end.
TEST(CodingConverter, DecodesWithByteMap)
{
    // Some literals are split because a hex escape swallows every hex digit after it, and b is
    // one. Texts with NUL bytes need an explicit length. A dropped mark leaves no gap: its three
    // bytes count to the x behind it, giving {0, 4}.
    const TDecodeCase cases[] = {
        {"1251", ciWindows1251, "a\xCF\xF0", "a\xD0\x9F\xD1\x80", {0, 1, 2, 3}},
        {"1252 own table", ciWindows1252, "\x80\x81", "\xE2\x82\xAC\xEF\xBF\xBD", {0, 1, 2}},
        {"gbk pair", ciGbk, "a\xD6\xD0" "b", "a\xE4\xB8\xAD" "b", {0, 1, 3, 4}},
        {"gbk lead at end", ciGbk, "a\xD6", "a\xEF\xBF\xBD", {0, 1, 2}},
        {"gbk lead before ascii", ciGbk, "\xD6\x0A", "\xEF\xBF\xBD\x0A", {0, 1, 2}},
        {"sjis trail is a letter", ciShiftJis, "\x83\x41\x41", "\xE3\x82\xA2" "A", {0, 2, 3}},
        {"gb18030 four bytes", ciGb18030, "\x81\x30\x81\x30" "x", "\xC2\x80" "x", {0, 4, 5}},
        {"gb18030 supplementary", ciGb18030, "\x90\x30\x81\x30", "\xF0\x90\x80\x80", {0, 4}},
        {"euc-jp three bytes", ciEucJp, "\x8F\xB0\xA1" "a", "\xE4\xB8\x82" "a", {0, 3, 4}},
        {"utf-8 broken", ciUtf8, "a\xE2\x82" "b\xFF", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD", {0, 1, 3, 4, 5}},
        {"utf-8 mark dropped", ciUtf8, "\xEF\xBB\xBFx", "x", {0, 4}, true},
        {"utf-8 mark inside a line kept", ciUtf8, "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", {0, 3, 4}},
        {"utf-8 mark alone kept", ciUtf8, "\xEF\xBB\xBF", "\xEF\xBB\xBF", {0, 3}, true},
        {"utf-16le mark and pair", ciUtf16Le, std::string("\xFF\xFE" "a\0\x3D\xD8\x00\xDE", 8),
         "a\xF0\x9F\x98\x80", {0, 4, 8}, true},
        {"utf-16be odd byte", ciUtf16Be, std::string("\0a\0", 3), "a\xEF\xBF\xBD", {0, 2, 3}},
        {"empty", ciBig5, "", "", {0}},
    };
    for (const TDecodeCase& c : cases) {
        TCodingConverter converter{TTextCoding(c.coding)};
        TDecodedText text;
        converter.Decode(c.bytes, text, c.textStart);
        EXPECT_EQ(text.Utf8, c.utf8) << c.name;
        EXPECT_EQ(text.ByteStarts, c.byteStarts) << c.name;
        // The UTF-8 map has a sentinel too, equal to the length of the decoded text.
        EXPECT_EQ(text.Utf8Starts.back(), text.Utf8.size()) << c.name;
    }
}

// Raw offsets of the three characters are 0, 1, 3 and the end 4; in UTF-8 they are 0, 1, 4 and the
// end 5. An offset inside a character maps to that character, and the end maps to the character
// count, 3.
TEST(DecodedText, MapsOffsetsBothWays)
{
    TCodingConverter converter{TTextCoding(ciShiftJis)};
    TDecodedText text;
    converter.Decode("a\x83\x41z", text); // a, katakana A (3 UTF-8 bytes), z
    EXPECT_EQ(text.CharAtByte(0), 0U);
    EXPECT_EQ(text.CharAtByte(2), 1U); // the trail byte belongs to the katakana
    EXPECT_EQ(text.CharAtByte(3), 2U);
    EXPECT_EQ(text.CharAtByte(4), 3U);
    EXPECT_EQ(text.CharAtUtf8(3), 1U);
    EXPECT_EQ(text.ByteRangeOfUtf8(1, 4), (std::pair<std::size_t, std::size_t>{1, 3}));
    // The range starts inside the katakana, so it is widened to the character's first byte, 1; its
    // end, 5, is the end of the text and becomes 4.
    EXPECT_EQ(text.ByteRangeOfUtf8(2, 5), (std::pair<std::size_t, std::size_t>{1, 4}));
}

// A single character that the coding lacks, or input that is not UTF-8, gives no value at all
// instead of a text with substitutes.
TEST(CodingConverter, EncodesOrRefuses)
{
    TCodingConverter gbk{TTextCoding(ciGbk)};
    EXPECT_EQ(gbk.Encode("a\xE4\xB8\xAD"), std::optional<std::string>("a\xD6\xD0"));
    EXPECT_EQ(gbk.Encode("\xD0\x9F"), std::optional<std::string>("\xA7\xB1")); // GBK has Cyrillic
    TCodingConverter cyrillic{TTextCoding(ciWindows1251)};
    EXPECT_FALSE(cyrillic.Encode("\xE4\xB8\xAD").has_value()); // no Chinese in 1251
    EXPECT_FALSE(cyrillic.Encode("\xFF").has_value());         // no UTF-8
}

// A random mix of ASCII, valid characters of the coding and stray bytes.
std::string MixedBytes(TCodingConverter& converter, std::mt19937& random, std::size_t count)
{
    // UTF-8 characters from several scripts, one of them beyond the 16-bit range.
    static const char* const kPieces[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE3\x82\xA2", "\xD0\x96", "\xC3\xA9",
                                          "\xEA\xB0\x80", "\xF0\x90\x80\x80", "\xE2\x82\xAC"};
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        // Of ten picks, four give an ASCII character from '0' to 'z', five a real character and
        // one a random byte.
        const unsigned pick = random() % 10;
        if (pick < 4) {
            bytes.push_back(static_cast<char>('0' + random() % 75));
        } else if (pick < 9) {
            // A piece that the coding cannot express adds nothing, so the result may be shorter
            // than `count`, even empty, as well as longer.
            if (const auto piece = converter.Encode(kPieces[random() % std::size(kPieces)])) {
                bytes += *piece;
            }
        } else {
            bytes.push_back(static_cast<char>(random() % 256));
        }
    }
    return bytes;
}

// The fast character starts agree with the conversion's map, and the map is
// monotonic and covers the bytes, on valid and broken text alike.
TEST(CodingConverter, CharStartsAgreeWithDecoding)
{
    // A fixed seed and plain remainders make the sequence the same everywhere, so a failing round
    // can be repeated.
    std::mt19937 random(27);
    for (const TTextCoding coding : AllTextCodings()) {
        TCodingConverter converter{coding};
        for (int round = 0; round < 40; ++round) {
            const std::string bytes = MixedBytes(converter, random, 1 + random() % 60);
            TDecodedText text;
            converter.Decode(bytes, text);
            ASSERT_EQ(text.ByteStarts.front(), 0U);
            ASSERT_EQ(text.ByteStarts.back(), bytes.size());
            ASSERT_TRUE(std::is_sorted(text.ByteStarts.begin(), text.ByteStarts.end())) << coding.Name();
            std::vector<std::uint8_t> expected(bytes.size(), 0);
            // Stops before the sentinel, which would index one past the end of `expected`.
            for (std::size_t c = 0; c < text.CharCount(); ++c) {
                expected[text.ByteStarts[c]] = 1;
            }
            std::vector<std::uint8_t> starts;
            // Fills one flag per byte, 1 where a character starts, without building the text.
            converter.CharStarts(bytes, starts);
            ASSERT_EQ(starts, expected) << coding.Name() << " round " << round;
        }
    }
}

// A line longer than one ICU call, with a character across the cut, maps as a short one does.
TEST(CodingConverter, LongLineMapsAcrossCalls)
{
    // A character of several bytes (or an unfinished one) where the 64 KB calls meet,
    // after `pad` bytes of 'a'. Starts count from the first byte after the padding.
    const struct {
        const char* name;
        TCodingId coding;
        std::string tail;
        std::string utf8;
        // Has no sentinel, unlike the map it is compared with; the end is checked separately
        // below.
        std::vector<std::uint32_t> starts;
    } cases[] = {
        {"gb18030", ciGb18030, "\x81\x30\x81\x30\xD6\xD0z", "\xC2\x80\xE4\xB8\xAD" "z", {0, 4, 6}},
        {"utf-8", ciUtf8, "\xF0\x9F\x98\x80xyz", "\xF0\x9F\x98\x80xyz", {0, 4, 5, 6}},
        {"utf-8 unfinished", ciUtf8, "\xE4\xB8xyz", "\xEF\xBF\xBDxyz", {0, 2, 3, 4}},
        {"utf-8 after a character", ciUtf8, "\xC3\xBC\xE4\xB8\xADz", "\xC3\xBC\xE4\xB8\xADz", {0, 2, 5}},
    };
    for (const auto& c : cases) {
        // The calls meet at 65536, so these paddings leave one to four bytes of the tail before
        // the cut. With 65532, "utf-8 after a character" has its first character and two of the
        // next one's three bytes before it.
        for (const std::size_t pad : {std::size_t{65535}, std::size_t{65534}, std::size_t{65533}, std::size_t{65532}}) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(pad));
            const std::string bytes = std::string(pad, 'a') + c.tail;
            TCodingConverter converter{TTextCoding(c.coding)};
            TDecodedText text;
            converter.Decode(bytes, text);
            // Each 'a' is one character, so the tail's characters start at index `pad`; the
            // assertion also keeps the indexing below within the map.
            ASSERT_EQ(text.CharCount(), pad + c.starts.size());
            for (std::size_t i = 0; i < c.starts.size(); ++i) {
                EXPECT_EQ(text.ByteStarts[pad + i], pad + c.starts[i]) << i;
            }
            EXPECT_EQ(text.ByteStarts.back(), bytes.size());
            EXPECT_EQ(text.Utf8.substr(pad), c.utf8);
        }
    }
}

} // namespace
