// Part of a line decoded at character starts: every cut gives the whole line's characters, never half of one.
#include "coding/DecodedSlice.h"

#include "coding/CodingConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum TCodingId;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Every (from, to) of each line: the slice is the whole line's decoding of the characters
// [from, to) touches, cut out at the same character boundaries, and every offset moves to
// a character start the whole decoding has too.
TEST(DecodedSlice, EveryCutGivesWholeCharactersOfTheLine)
{
    const struct {
        const char* name;
        TCodingId coding;
        std::string line;
    } cases[] = {
        {"utf-8, two to four bytes", ciUtf8, "a\xC3\xBC\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c"},
        {"utf-8 broken sequence", ciUtf8, "a\xE4\xB8" "b\xFF" "c"},
        // GBK 0x81 0x41 is one character whose second byte is the letter A.
        {"gbk, a trail byte that is a letter", ciGbk, "x\x81\x41" "A\xD6\xD0\xB9\xFA" "y"},
        {"gb18030 four bytes", ciGb18030, "a\x81\x30\x81\x30" "b\xD6\xD0"},
        // A lead and a digit begin the four-byte form; what follows decides whether it is one.
        {"gb18030 unfinished four-byte form", ciGb18030, "x\xE1\x30\xE1\xE1" "y\xE1\x30\xE1\xE1\xE1"},
        {"shift-jis", ciShiftJis, "\x83\x41\x41\x82\xA0" "z"},
        {"windows-1251", ciWindows1251, "a\xCF\xF0\xE8" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCodingConverter converter{TTextCoding(c.coding)};
        TDecodedText whole;
        converter.Decode(c.line, whole);
        const auto isStart = [&](std::size_t byte) {
            return byte == c.line.size() || whole.ByteStarts[whole.CharAtByte(byte)] == byte;
        };
        for (std::size_t from = 0; from <= c.line.size(); ++from) {
            for (std::size_t to = from; to <= c.line.size(); ++to) {
                SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
                const TDecodedSlice slice = DecodeSlice(c.line, from, to, false, converter);
                ASSERT_LE(slice.From, from);
                ASSERT_GE(slice.To, to);
                ASSERT_TRUE(isStart(slice.From));
                ASSERT_TRUE(isStart(slice.To));
                const std::size_t first = whole.Utf8Starts[whole.CharAtByte(slice.From)];
                const std::size_t last = whole.Utf8Starts[whole.CharAtByte(slice.To)];
                ASSERT_EQ(slice.Decoded.Utf8, whole.Utf8.substr(first, last - first));
                for (std::size_t byte = slice.From; byte <= slice.To; ++byte) {
                    const std::size_t after = slice.CharStartAtOrAfter(byte);
                    const std::size_t before = slice.CharStartAtOrBefore(byte);
                    EXPECT_TRUE(isStart(after) && isStart(before));
                    EXPECT_TRUE(before <= byte && byte <= after);
                    EXPECT_EQ(first + slice.Utf8At(byte), whole.Utf8Starts[whole.CharAtByte(after)]);
                }
            }
        }
    }
}

// Far into a long line the starts are walked in pieces; cuts around the pieces' ends
// must still land where the whole line's decoding has its characters.
TEST(DecodedSlice, AFarCutFindsTheCharactersOfTheWholeLine)
{
    const struct {
        const char* name;
        TCodingId coding;
        std::string unit; // repeated; its length is odd so characters fall on every offset
    } cases[] = {
        {"gbk", ciGbk, "\xD6\xD0\x81\x41" "a\xB9\xFA"},
        {"gb18030", ciGb18030, "\x81\x30\x81\x30" "\xD6\xD0" "b"},
        {"shift-jis", ciShiftJis, "\x83\x41" "c\x82\xA0"},
        {"utf-8", ciUtf8, "\xE4\xB8\xAD" "d\xF0\x9F\x98\x80\xC3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        while (line.size() < 200'000) {
            line += c.unit;
        }
        TCodingConverter converter{TTextCoding(c.coding)};
        TDecodedText whole;
        converter.Decode(line, whole);
        for (const std::size_t near : {std::size_t{65'536}, std::size_t{131'072}, line.size() - 8}) {
            for (std::size_t from = near - 9; from < near + 9; ++from) {
                const TDecodedSlice slice = DecodeSlice(line, from, from + 10, false, converter);
                const std::size_t first = whole.CharAtByte(slice.From);
                const std::size_t last = whole.CharAtByte(slice.To);
                ASSERT_EQ(whole.ByteStarts[first], slice.From) << from;
                ASSERT_LE(slice.From, from);
                ASSERT_EQ(slice.Decoded.Utf8, whole.Utf8.substr(whole.Utf8Starts[first],
                                                                whole.Utf8Starts[last] - whole.Utf8Starts[first]))
                    << from;
            }
        }
    }
}

TEST(DecodedSlice, ACutInsideACharacterShowsNoReplacement)
{
    // Decoding the halves on their own would give U+FFFD for each; the slice widens instead.
    TCodingConverter gbk{TTextCoding(ciGbk)};
    const std::string line = "ab\xD6\xD0" "cd";
    const TDecodedSlice slice = DecodeSlice(line, 3, 5, false, gbk);
    EXPECT_EQ(slice.From, 2u);
    EXPECT_EQ(slice.To, 5u);
    EXPECT_EQ(slice.Decoded.Utf8, "\xE4\xB8\xAD" "c");
    EXPECT_EQ(slice.Decoded.Utf8.find(kReplacement), std::string::npos);
    // A byte-order mark goes only where the line begins its file.
    TCodingConverter utf8{kUtf8Coding};
    EXPECT_EQ(DecodeSlice("\xEF\xBB\xBFx", 0, 4, true, utf8).Decoded.Utf8, "x");
    EXPECT_EQ(DecodeSlice("\xEF\xBB\xBFx", 0, 4, false, utf8).Decoded.Utf8, "\xEF\xBB\xBFx");
}

} // namespace
