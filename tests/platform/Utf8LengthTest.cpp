// Counting the characters of UTF-8 text sixteen bytes at a time.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::size_t NaiveLength(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

TEST(Utf8Length, AgreesWithCountingByteByByteAcrossBlockAndTallyEdges)
{
    std::mt19937 random(7);
    // Lengths around one block, and around the point where the tally is summed (255 blocks).
    for (const std::size_t length : {0, 1, 15, 16, 17, 33, 4079, 4080, 4081, 4096, 20000}) {
        std::string text(length, '\0');
        for (char& byte : text) {
            byte = static_cast<char>(random());
        }
        EXPECT_EQ(Utf8::Length(text), NaiveLength(text)) << length;
        // All continuation bytes, and none.
        EXPECT_EQ(Utf8::Length(std::string(length, '\x80')), 0u) << length;
        EXPECT_EQ(Utf8::Length(std::string(length, '\xBF')), 0u) << length;
        EXPECT_EQ(Utf8::Length(std::string(length, '\xC0')), length) << length;
        EXPECT_EQ(Utf8::Length(std::string(length, 'a')), length) << length;
    }
    EXPECT_EQ(Utf8::Length("Gr\xC3\xB6\xC3\x9F" "e \xE4\xB8\xAD\xF0\x9F\x98\x80"), 8u);
}

} // namespace
