// Windows-1252 character tables.
#include "platform/Win1252.h"

#include "platform/Utf8.h"

#include <array>

namespace Win1252 {
namespace {

// The bytes 0x80–0x9F, where 1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Both tables are filled once by the constructor and read afterwards by direct index. They have
// 256 entries, one per byte value, so an index of type std::uint8_t needs no range check.
struct TTables {
    std::array<std::uint8_t, 256> lower{};
    std::array<bool, 256> alphaNumeric{};

    TTables()
    {
        for (int c = 0; c < 256; ++c) {
            lower[c] = static_cast<std::uint8_t>(c);
        }
        for (int c = 'A'; c <= 'Z'; ++c) {
            lower[c] = static_cast<std::uint8_t>(c + 32);
        }
        // A capital here sits 32 below its small letter: 0xC0 becomes 0xE0. 0xD7 is the
        // multiplication sign, and adding 32 would turn it into 0xF7, the division sign.
        for (int c = 0xC0; c <= 0xDE; ++c) {
            if (c != 0xD7) {
                lower[c] = static_cast<std::uint8_t>(c + 32);
            }
        }
        // These four lie outside the +32 pattern, so they are set by hand: three move up by 16,
        // and 0x9F goes to 0xFF.
        lower[0x8A] = 0x9A; // Š
        lower[0x8C] = 0x9C; // Œ
        lower[0x8E] = 0x9E; // Ž
        lower[0x9F] = 0xFF; // Ÿ

        auto mark = [this](int from, int to) {
            for (int c = from; c <= to; ++c) {
                alphaNumeric[c] = true;
            }
        };
        mark('0', '9');
        mark('A', 'Z');
        mark('a', 'z');
        // Letters and digits with no run of their own, among them the superscript digits 0xB2,
        // 0xB3 and 0xB9.
        for (int c : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA}) {
            alphaNumeric[c] = true;
        }
        // The gaps between the three runs are 0xD7 and 0xF7, the multiplication and division
        // signs.
        mark(0xC0, 0xD6);
        mark(0xD8, 0xF6);
        mark(0xF8, 0xFF);
    }
};

const TTables& Tables()
{
    // Built on the first call, so it is ready even when another file's static initialiser asks for
    // it.
    static const TTables tables;
    return tables;
}

} // namespace

std::uint8_t ToLower(std::uint8_t c) { return Tables().lower[c]; }

void LowerBuffer(char* data, std::size_t length)
{
    const auto& lower = Tables().lower;
    for (std::size_t i = 0; i < length; ++i) {
        // char may be signed, and 0xC0 would then be a negative index without the cast.
        data[i] = static_cast<char>(lower[static_cast<std::uint8_t>(data[i])]);
    }
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    LowerBuffer(result.data(), result.size());
    return result;
}

bool IsAlphaNumeric(std::uint8_t c) { return Tables().alphaNumeric[c]; }

char32_t ToUnicode(std::uint8_t c)
{
    if (c >= 0x80 && c < 0xA0) {
        return kHighControls[c - 0x80];
    }
    return c;
}

int FromUnicode(char32_t cp)
{
    // Here byte and code point are equal. 0x80 to 0x9F go on to the table, so U+0085 ends as -1
    // while U+20AC, at index 0, gives 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // U+FFFD fills the unassigned slots. Without the second test it would come back as byte
        // 0x81.
        if (kHighControls[i] == cp && cp != 0xFFFD) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

std::string ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        Utf8::Append(out, ToUnicode(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

} // namespace Win1252

std::optional<std::string> Win1252::FromUtf8(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8::TSequence sequence = Utf8::Decode(text, at);
        // A length of 0 counts as failure, which also keeps the loop from standing still at the
        // same position.
        const int byte = sequence.length == 0 ? -1 : FromUnicode(sequence.codePoint);
        if (byte < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(byte);
        at += sequence.length;
    }
    return bytes;
}
