// Counting line ends in long texts against counting them one byte at a time.
#include "grep/LineBreaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::size_t NaiveCount(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        count += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ? 1 : 0;
    }
    return count;
}

TEST(LineBreaks, CountsEveryKindOfEndInTextsOfEveryLength)
{
    std::mt19937 random(7);
    // Long enough that the tally of one byte position would overflow unless it is summed in time.
    for (const char* alphabet : {"\n", "\r", "\r\n", "\r\nab", "ab\n", "a"}) {
        const std::string letters(alphabet);
        for (const std::size_t length : {0u, 1u, 16u, 17u, 33u, 4095u, 4096u, 4097u, 20000u}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                text += letters[random() % letters.size()];
            }
            EXPECT_EQ(LineBreaks::Count(text), NaiveCount(text)) << "alphabet " << letters.size() << ", length " << length;
        }
    }
}

} // namespace
