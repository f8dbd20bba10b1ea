// Windows-1252 to printable UTF-8: every byte at every place of a block, and texts longer than one piece.
#include "render/OutputBuffer.h"
#include "render/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer passes text on in pieces, so Flush must run before result is returned or the tail
// would be missing. result is declared first because the callback refers to it.
std::string Converted(std::string_view bytes, TUtf8Escape escape)
{
    std::string result;
    TOutputBuffer out([&result](std::string_view piece) { result += piece; });
    AppendUtf8Text(out, bytes, escape);
    out.Flush();
    return result;
}

TEST(Utf8Text, SingleBytes)
{
    struct TCase {
        std::string bytes;
        std::string terminal;
        std::string html;
    };
    // A control byte shows as the Unicode picture at U+2400 plus its value: 0x1B gives U+241B.
    // 0x7F has its own at U+2421, and the tab passes unchanged. NUL is built with a count, since a
    // plain literal would give an empty string. The markup characters differ only in the HTML
    // column.
    const TCase cases[] = {
        {"a", "a", "a"},
        {"\t", "\t", "\t"},
        {std::string(1, '\0'), "\xE2\x90\x80", "\xE2\x90\x80"},
        {"\x1b", "\xE2\x90\x9B", "\xE2\x90\x9B"},
        {"\x7F", "\xE2\x90\xA1", "\xE2\x90\xA1"},
        {"\x80", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xE4", "\xC3\xA4", "\xC3\xA4"},
        {"&", "&", "&amp;"},
        {"<", "<", "&lt;"},
        {">", ">", "&gt;"},
        {"\"", "\"", "&quot;"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Converted(c.bytes, TUtf8Escape::ueTerminal), c.terminal) << c.bytes;
        EXPECT_EQ(Converted(c.bytes, TUtf8Escape::ueHtml), c.html) << c.bytes;
    }
}

// Long text goes through in blocks; a byte that needs converting may sit anywhere in one.
TEST(Utf8Text, EveryByteAtEveryPlaceOfABlockConvertsAsOnItsOwn)
{
    const std::string filler = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    for (const TUtf8Escape escape : {TUtf8Escape::ueTerminal, TUtf8Escape::ueHtml}) {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            // The byte converted by itself is the reference, so this test checks that position
            // makes no difference, while SingleBytes checks the values.
            const std::string alone = Converted(byte, escape);
            for (std::size_t at = 0; at < 20; ++at) {
                std::string text = filler;
                text.insert(at, byte);
                std::string expected = filler;
                expected.insert(at, alone);
                // ASSERT_EQ stops at the first mismatch, as one faulty byte could otherwise fail
                // at all 20 places.
                ASSERT_EQ(Converted(text, escape), expected) << "byte " << b << " at " << at;
            }
        }
    }
}

// Short pieces of a longer text are converted in blocks that reach past their end; the
// output must still stop where the piece does.
TEST(Utf8Text, PiecesOfALongerTextConvertAsTheWhole)
{
    std::string text;
    // Each round adds 8 to 12 bytes, depending on b % 5, so the special bytes do not keep to one
    // fixed distance and meet the piece borders at shifting places.
    for (int b = 0; b < 256; ++b) {
        text += "pascal_" + std::string(static_cast<std::size_t>(b % 5), ' ') + static_cast<char>(b);
    }
    for (const TUtf8Escape escape : {TUtf8Escape::ueTerminal, TUtf8Escape::ueHtml}) {
        for (std::size_t pieceLength = 1; pieceLength <= 19; pieceLength += 3) {
            std::string result;
            TOutputBuffer out([&result](std::string_view piece) { result += piece; });
            for (std::size_t at = 0; at < text.size(); at += pieceLength) {
                // The last argument is the end of the whole text, not of the piece: bytes up to
                // there may be read, but only the piece may be written. substr shortens the last
                // piece by itself.
                AppendUtf8Text(out, std::string_view(text).substr(at, pieceLength), escape, text.data() + text.size());
            }
            out.Flush();
            EXPECT_EQ(result, Converted(text, escape)) << "pieces of " << pieceLength;
        }
    }
}

TEST(Utf8Text, TextLongerThanTheOutputBufferArrivesWhole)
{
    std::string text;
    std::string expected;
    // Every seventh round adds two bytes that grow to seven, 0x80 to three and < to four. The
    // 400000 input bytes become 542860, with conversions spread over the whole length.
    for (int i = 0; i < 200000; ++i) {
        text += i % 7 == 0 ? "\x80<" : "ab";
        expected += i % 7 == 0 ? "\xE2\x82\xAC&lt;" : "ab";
    }
    EXPECT_EQ(Converted(text, TUtf8Escape::ueHtml), expected);
}

} // namespace
