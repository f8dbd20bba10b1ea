// Mapping code points back to Windows-1252 bytes, for patterns typed as Unicode.
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// Checks the Windows-1252 mapping in both directions: assigned bytes survive the trip through
// Unicode, code points outside the page give -1, and UTF-8 text is converted whole or refused
// whole.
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
    // U+0081 is refused although its value fits a byte, because byte 0x81 is unassigned; U+FFFD
    // must not lead back to such a byte either.
    for (const char32_t cp : {char32_t{0x0100}, char32_t{0x4E2D}, char32_t{0xFFFD}, char32_t{0x1F600}, char32_t{0x81}}) {
        EXPECT_EQ(Win1252::FromUnicode(cp), -1) << static_cast<unsigned>(cp);
    }
}

TEST(Win1252, FromUtf8TakesOnlyValidTextTheCodePageHolds)
{
    // Empty text is a success with no bytes, distinct from nullopt. The overlong pair C1 81
    // carries the bits of 0x41, yet is not taken as "A".
    const struct {
        const char* name;
        std::string_view utf8;
        std::optional<std::string> bytes;
    } cases[] = {
        {"empty", "", std::string()},
        {"letters and the euro sign", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", std::string("Gr\xF6\xDF" "e \x80")},
        {"a character it lacks", "\xE4\xB8\xAD", std::nullopt},
        {"a stray continuation byte", "a\x80", std::nullopt},
        {"an overlong A", "\xC1\x81", std::nullopt},
        {"cut off", "\xC3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Win1252::FromUtf8(c.utf8), c.bytes) << c.name;
    }
}

} // namespace
