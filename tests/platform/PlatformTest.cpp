// The platform layer: code-page tables, message formatting, streams.
#include "platform/Exceptions.h"
#include "platform/ByteBuffer.h"
#include "platform/FileStream.h"
#include "platform/MemoryMapping.h"
#include "platform/MemoryStream.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Checks the platform layer by exact results: single bytes and short strings for the code page,
// whole texts for the messages, and contents, sizes and positions for the streams and memory
// blocks. Each test builds its own objects, so no state passes between tests. The stream and
// buffer tests are sequences in which a later expectation depends on the position or size that
// earlier calls left behind. The last two tests check what exceptions carry: message, class name
// and family.
TEST(Win1252, LowerCasesLettersWithDiacritics)
{
    EXPECT_EQ(Win1252::LowerCase("ABC xyz 09_"), "abc xyz 09_");
    EXPECT_EQ(Win1252::LowerCase("\xC4\xD6\xDC\xC0\xDE"), "\xE4\xF6\xFC\xE0\xFE"); // ÄÖÜÀÞ
    EXPECT_EQ(Win1252::ToLower(0xD7), 0xD7); // × is no letter
    EXPECT_EQ(Win1252::ToLower(0xDF), 0xDF); // ß has no capital here
    EXPECT_EQ(Win1252::ToLower(0x8A), 0x9A); // Š
    EXPECT_EQ(Win1252::ToLower(0x9F), 0xFF); // Ÿ
}

TEST(Win1252, ClassifiesLettersAndDigits)
{
    for (int c : {int('a'), int('Z'), int('0'), int('9'), 0xE4, 0xDF, 0x8A, 0xFF}) {
        EXPECT_TRUE(Win1252::IsAlphaNumeric(static_cast<std::uint8_t>(c))) << c;
    }
    // 0xD7 and 0xF7 are the multiplication and division signs amid the letters from 0xC0 to 0xFF,
    // so a plain range check would wrongly accept them.
    for (int c : {int('_'), int(' '), int('.'), 0x00, 0xD7, 0xF7, 0xA0, 0x80}) {
        EXPECT_FALSE(Win1252::IsAlphaNumeric(static_cast<std::uint8_t>(c))) << c;
    }
}

TEST(Win1252, MapsBytesToUnicode)
{
    EXPECT_EQ(Win1252::ToUnicode('A'), U'A');
    EXPECT_EQ(Win1252::ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Win1252::ToUnicode(0xE4), U'\u00E4');
    EXPECT_EQ(Win1252::ToUnicode(0x81), U'\uFFFD');
    EXPECT_EQ(Win1252::ToUtf8("\xC4rger \x80"), "Ärger €");
}

TEST(Messages, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(Messages::Format(Messages::SFOpenErrorEx, {"/tmp/a.pas", "No such file"}),
              "Datei /tmp/a.pas kann nicht geöffnet werden. No such file");
    // The first %s takes "a", %% becomes a single percent sign, and the second %s has no argument
    // left and yields nothing.
    EXPECT_EQ(Messages::Format("%s%%%s", {"a"}), "a%");
    EXPECT_EQ(Messages::Format(Messages::SPropertyException, {"Form1", ".", "Caption", "x"}),
              "Fehler beim Lesen von Form1.Caption: x");
}

TEST(Messages, FileBytesBecomePrintableUtf8)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL; a plain literal converted to std::string would end
    // at the first one.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Form1", "Form1"},
        {"\xC4rger \x80", "Ärger €"},
        {"a\0b"s, "a\\0b"},
        {"\0\0"s, "\\0\\0"},
        {"\xE9\0"s, "é\\0"},
    };
    for (const auto& [bytes, printable] : cases) {
        EXPECT_EQ(Messages::Printable(bytes), printable) << printable;
    }
}

TEST(MemoryStream, ReadsWritesAndSeeksPastTheEnd)
{
    TMemoryStream stream;
    stream.WriteBuffer("hello", 5);
    stream.SetPosition(1);
    stream.WriteBuffer("EL", 2);
    EXPECT_EQ(stream.Data(), "hELlo");
    // The two bytes written at 1 leave the position at 3, so Seek goes to 13. The size stays 5
    // until the write at 13 makes it 14.
    EXPECT_EQ(stream.Seek(10, TSeekOrigin::soCurrent), 13);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0U);
    stream.WriteBuffer("!", 1);
    EXPECT_EQ(stream.Size(), 14);
}

TEST(MemoryStream, KeepsItsBytesWhileGrowing)
{
    TMemoryStream stream;
    std::string expected;
    for (int i = 0; expected.size() < 300000; ++i) {
        // Piece i has i + 1 bytes; the loop ends after 775 pieces and 300700 bytes.
        const std::string piece(static_cast<std::size_t>(i % 5000) + 1, static_cast<char>('a' + i % 26));
        stream.WriteBuffer(piece.data(), piece.size());
        expected += piece;
    }
    EXPECT_EQ(stream.Data(), expected);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    // The gap before the new byte must read as zeros, even though the stream held letters at these
    // offsets before Clear.
    stream.SetPosition(100000);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(stream.Data(), std::string(100000, '\0') + "z");
}

TEST(MemoryMapping, KeepsItsFirstBytesWhenResizedAndReleasesAtZero)
{
    TMemoryMapping mapping(100);
    for (std::size_t i = 0; i < 100; ++i) {
        mapping.Data()[i] = static_cast<char>('a' + i % 26);
    }
    const std::string start(mapping.Data(), 50);
    // No capacity is below 50, because each round reads 50 bytes back.
    for (const std::size_t capacity : {std::size_t{8} << 20, std::size_t{4096}, std::size_t{50}, std::size_t{3} << 20}) {
        mapping.Resize(capacity);
        ASSERT_NE(mapping.Data(), nullptr);
        EXPECT_EQ(mapping.Capacity(), capacity);
        EXPECT_EQ(std::string(mapping.Data(), 50), start) << capacity;
        // At capacity 50 this hits byte 49, which the next round compares. It already holds 'x',
        // since 49 % 26 is 23 and 'a' + 23 is 'x', so the comparison still holds.
        mapping.Data()[capacity - 1] = 'x'; // the whole block is writable
    }
    TMemoryMapping moved = std::move(mapping);
    EXPECT_EQ(mapping.Data(), nullptr);
    EXPECT_EQ(std::string(moved.Data(), 50), start);
    moved.Resize(0);
    EXPECT_EQ(moved.Data(), nullptr);
    EXPECT_EQ(moved.Capacity(), 0U);
}

TEST(ByteBuffer, ShrinkKeepsTheFrontAndNeverGrows)
{
    TByteBuffer buffer(std::size_t{4} << 20);
    std::memcpy(buffer.Data(), "front", 5);
    buffer.Shrink(5);
    EXPECT_EQ(buffer.View(), "front");
    buffer.Shrink(100);
    EXPECT_EQ(buffer.Size(), 5U);
    TByteBuffer moved = std::move(buffer);
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(moved.View(), "front");
}

TEST(MemoryStream, CopiesTheRestOfAnotherStream)
{
    TMemoryStream source(std::string("0123456789"));
    source.SetPosition(4);
    TMemoryStream target;
    EXPECT_EQ(target.CopyRest(source), 6);
    EXPECT_EQ(target.Data(), "456789");
}

TEST(FileStream, OpenErrorNamesPathAndReason)
{
    try {
        TFileStream stream("/nonexistent/dir/f.pas", TFileMode::fmOpenRead);
        FAIL();
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(),
                  "Datei /nonexistent/dir/f.pas kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
        EXPECT_STREQ(error.ClassName(), "EFOpenError");
    }
    EXPECT_THROW(TFileStream("/nonexistent/dir/f.ini", TFileMode::fmCreate), EFCreateError);
}

TEST(Exceptions, ClassNamesFollowTheFamily)
{
    const EInvalidImage image("x");
    // Through the base reference, the name must still come from the object's own class.
    const EFilerError& filer = image;
    EXPECT_STREQ(filer.ClassName(), "EInvalidImage");
    EXPECT_NE(dynamic_cast<const EStreamError*>(&filer), nullptr);
}

} // namespace
