// Mapping code points back to Windows-1252 bytes, for patterns typed as Unicode.
#include "platform/Win1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Win1252, FromUnicodeInvertsToUnicode)
{
    for (int c = 0; c < 256; ++c) {
        const char32_t cp = Win1252::ToUnicode(static_cast<std::uint8_t>(c));
        if (cp == 0xFFFD) {
            continue; // the five unassigned bytes
        }
        EXPECT_EQ(Win1252::FromUnicode(cp), c) << c;
    }
}

TEST(Win1252, FromUnicodeRefusesWhatTheCodePageLacks)
{
    for (const char32_t cp : {char32_t{0x0100}, char32_t{0x4E2D}, char32_t{0xFFFD}, char32_t{0x1F600}, char32_t{0x81}}) {
        EXPECT_EQ(Win1252::FromUnicode(cp), -1) << static_cast<unsigned>(cp);
    }
}

} // namespace
