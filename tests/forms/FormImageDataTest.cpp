// Reading images out of binary form properties: every class prefix, sizes that lie, truncation, junk.
#include "forms/FormImageData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// Gives two upper-case digits for each byte. The one case with lower-case digits therefore spells
// its class name prefix by hand.
std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        // char may be signed; without the cast 0x89 could become negative and the shift below
        // would index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// Writes the size with its lowest byte first: 22 becomes 16 00 00 00, and 0x4D42 becomes 42 4D 00
// 00, which begins with the letters "BM".
std::string Size32(std::uint32_t size)
{
    return {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8 & 0xFF), static_cast<char>(size >> 16 & 0xFF),
            static_cast<char>(size >> 24)};
}

// A length byte followed by the name, so "TBitmap" becomes 07 and its seven letters. One byte
// holds the length, which limits a name to 255 characters.
std::string Name(std::string_view className) { return static_cast<char>(className.size()) + std::string(className); }

// The s suffix keeps the zero bytes, where a plain literal would end at the first one. The sample
// is 14 + 8 = 22 bytes long, the number the cases pass to Size32; a change of length must be
// carried over there.
const std::string kBmp = "BM\x46\0\0\0\0\0\0\0\x36\0\0\0"s + std::string(8, 'x');
// 0x4D42 bytes long, so its 4-byte size starts with "BM".
const std::string kLongBmp = kBmp + std::string(0x4D42 - kBmp.size(), '\0');
// 16 bytes, the size given in the Lazarus case: the 8-byte signature, a 4-byte length and "IHDR".
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s;
const std::string kJpeg = "\xFF\xD8\xFF\xE0\0\x10JFIF"s;
const std::string kGif = "GIF89a\x01\0\x01\0"s;
const std::string kIco = "\0\0\1\0\1\0\x10\x10"s;
// 4 + 36 bytes put the " EMF" signature at offset 40, where a metafile header has it; with the 12
// bytes from there on the sample is 48 bytes long.
const std::string kEmf = "\1\0\0\0"s + std::string(36, '\0') + " EMF" + std::string(8, '\0');

enum class TReader { Picture, Glyph, Icon };

struct TCase {
    const char* what;
    TReader reader;
    std::string hex;
    TFormImageKind kind;
    std::string bytes; // expected file bytes, or the expected problem for ikBroken
};

// Takes hex digits, not raw bytes, as the readers do. The return after the switch serves a value
// outside the three enumerators.
TFormImageData Read(TReader reader, std::string_view hex)
{
    switch (reader) {
    case TReader::Picture:
        return ReadPictureData(hex);
    case TReader::Glyph:
        return ReadGlyphData(hex);
    case TReader::Icon:
        return ReadIconData(hex);
    }
    return {};
}

TEST(FormImageData, ReadsEachKindAndRefusesBrokenData)
{
    using K = TFormImageKind;
    // The glyph and icon cases that expect a size past the end come from reading the first four
    // bytes as a size. "IL\1\1" gives 0x01014C49, far more than the 4 bytes left, and an icon
    // header with count 0 gives 0x00010000, or 65536, with 2 bytes left. An empty picture is
    // ikNone, not ikBroken.
    const TCase cases[] = {
        {"TBitmap with its size", TReader::Picture, Hex(Name("TBitmap") + Size32(22) + kBmp), K::ikBmp, kBmp},
        {"TPngImage, file right after the name", TReader::Picture, Hex(Name("TPngImage") + kPng), K::ikPng, kPng},
        {"Lazarus PNG class with a size", TReader::Picture, Hex(Name("TPortableNetworkGraphic") + Size32(16) + kPng), K::ikPng, kPng},
        {"TJPEGImage with its size", TReader::Picture, Hex(Name("TJPEGImage") + Size32(10) + kJpeg), K::ikJpeg, kJpeg},
        {"TGIFImage", TReader::Picture, Hex(Name("TGIFImage") + kGif), K::ikGif, kGif},
        {"TIcon with its size", TReader::Picture, Hex(Name("TIcon") + Size32(8) + kIco), K::ikIco, kIco},
        {"TMetafile is known but not drawn", TReader::Picture, Hex(Name("TMetafile") + Size32(48) + kEmf), K::ikMetafile, ""},
        {"a size that spells BM", TReader::Picture, Hex(Name("TBitmap") + Size32(0x4D42) + kLongBmp), K::ikBmp, kLongBmp},
        {"lower-case hex digits", TReader::Picture, "0954506e67496d616765" + Hex(kPng), K::ikPng, kPng},
        {"bytes after the counted file are dropped", TReader::Picture, Hex(Name("TBitmap") + Size32(22) + kBmp + "zz"), K::ikBmp, kBmp},
        {"size past the end", TReader::Picture, Hex(Name("TBitmap") + Size32(23) + kBmp), K::ikBroken, "Größe über das Ende hinaus"},
        {"size of 4 GB", TReader::Picture, Hex(Name("TBitmap") + Size32(0xFFFFFFFF) + kBmp), K::ikBroken, "Größe über das Ende hinaus"},
        {"size cut short", TReader::Picture, Hex(Name("TBitmap") + "\x16\0"s), K::ikBroken, "abgeschnitten"},
        {"nothing after the name", TReader::Picture, Hex(Name("TBitmap")), K::ikBroken, "leer"},
        {"name longer than the data", TReader::Picture, Hex("\x40TBitmap"s), K::ikBroken, "kein Klassenname"},
        {"name of length 0", TReader::Picture, Hex("\0"s + kPng), K::ikBroken, "kein Klassenname"},
        {"name that is no identifier", TReader::Picture, Hex("\x03\x89PN"s + kPng), K::ikBroken, "kein Klassenname"},
        {"unknown format", TReader::Picture, Hex(Name("TBitmap") + Size32(4) + "abcd"), K::ikBroken, "unbekanntes Bildformat"},
        {"odd digit count", TReader::Picture, Hex(Name("TPngImage") + kPng) + "A", K::ikBroken, "ungerade Zahl von Hexziffern"},
        {"not a hex digit", TReader::Picture, Hex(Name("TPngImage")) + "G0" + Hex(kPng), K::ikBroken, "keine Hexziffer"},
        {"empty picture", TReader::Picture, "", K::ikNone, ""},
        {"glyph", TReader::Glyph, Hex(Size32(22) + kBmp), K::ikBmp, kBmp},
        {"glyph with size 0", TReader::Glyph, Hex(Size32(0) + kBmp), K::ikBroken, "leer"},
        {"glyph size past the end", TReader::Glyph, Hex(Size32(100) + kBmp), K::ikBroken, "Größe über das Ende hinaus"},
        {"glyph without its size", TReader::Glyph, Hex(kBmp.substr(0, 3)), K::ikBroken, "abgeschnitten"},
        {"glyph of an image list format", TReader::Glyph, Hex("IL\1\1" + Size32(4)), K::ikBroken, "Größe über das Ende hinaus"},
        {"icon file", TReader::Icon, Hex(kIco), K::ikIco, kIco},
        {"icon with a size", TReader::Icon, Hex(Size32(8) + kIco), K::ikIco, kIco},
        {"icon count 0 is no icon", TReader::Icon, Hex("\0\0\1\0\0\0"s), K::ikBroken, "Größe über das Ende hinaus"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TFormImageData image = Read(c.reader, c.hex);
        EXPECT_EQ(image.kind, c.kind);
        // For ikBroken the bytes column holds the problem text, so it is compared with a different
        // field. The metafile case takes the other branch and expects neither bytes nor a problem.
        if (c.kind == TFormImageKind::ikBroken) {
            EXPECT_EQ(image.problem, c.bytes);
            EXPECT_FALSE(image.Drawable());
        } else {
            // Not EXPECT_EQ: a long file would fill the failure message.
            EXPECT_TRUE(image.bytes == c.bytes) << image.bytes.size() << " bytes, " << c.bytes.size() << " expected";
            EXPECT_TRUE(image.problem.empty());
        }
    }
}

TEST(FormImageData, RefusesHugeDataBeforeDecoding)
{
    // Twice the cap in hex digits: refused as too large, not copied or read as a file.
    const std::string hex = Hex(Name("TBitmap") + Size32(0x7FFFFFFF) + "BM") + std::string(4 * kMaxFormImageBytes, '0');
    const TFormImageData image = ReadPictureData(hex);
    EXPECT_EQ(image.kind, TFormImageKind::ikBroken);
    // The zeros are 4 * kMaxFormImageBytes digits, or twice the cap in bytes. The announced size
    // also runs past the end, so this message shows that the cap is checked before the size.
    EXPECT_EQ(image.problem, "zu groß");
}

TEST(FormImageData, ChoosesTheRuleByPropertyName)
{
    TFormObject object;
    object.properties.push_back({"Picture.Data", {TFormValueKind::vkBinary, Hex(Name("TPngImage") + kPng), 0, 0, {}, {}}});
    object.properties.push_back({"Glyph.Data", {TFormValueKind::vkBinary, Hex(Size32(22) + kBmp), 0, 0, {}, {}}});
    object.properties.push_back({"Icon.Data", {TFormValueKind::vkBinary, Hex(kIco), 0, 0, {}, {}}});
    // Holds the same digits as the glyph above, but as a string value: the kind of the value
    // decides, not whether its text could be decoded.
    object.properties.push_back({"Bitmap", {TFormValueKind::vkString, Hex(Size32(22) + kBmp), 0, 0, {}, {}}});
    // The lower-case name must find "Picture.Data", since property names are matched without
    // regard to case.
    EXPECT_EQ(FormImage(object, "picture.data").kind, TFormImageKind::ikPng);
    EXPECT_EQ(FormImage(object, "Glyph.Data").kind, TFormImageKind::ikBmp);
    EXPECT_EQ(FormImage(object, "Icon.Data").kind, TFormImageKind::ikIco);
    EXPECT_EQ(FormImage(object, "Bitmap").kind, TFormImageKind::ikNone); // not binary
    // A property that does not exist gives ikNone, as an empty picture does, and not ikBroken.
    EXPECT_EQ(FormImage(object, "Missing").kind, TFormImageKind::ikNone);
}

} // namespace
