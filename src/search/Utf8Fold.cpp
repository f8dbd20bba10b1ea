// Lower-casing UTF-8 text without changing its length, for searching it case-insensitively.
#include "search/Utf8Fold.h"

#include <array>
#include <cstdint>

namespace {

// Runs of capitals below U+0800 whose small letter is one code point in the same
// range: Count capitals from First, Step apart, each Delta away from its small letter
// (Unicode 14 lower-case mapping).
struct TCaseRun {
    // The run covers First, First + Step and so on, Count code points in all; what falls between
    // them maps to itself.
    char16_t First;
    std::uint8_t Count;
    // Signed, because a small letter can lie below its capital: U+0178 with -121 gives U+00FF.
    std::int16_t Delta;
    std::uint8_t Step;
};

// Capitals whose small letter takes a different number of UTF-8 bytes must stay out, or the length
// would change: U+0130 (small letter ASCII "i") and U+023A (small letter above U+07FF) fall in
// gaps between runs. U+00D7, the multiplication sign, splits the first two runs because it is no
// letter.
constexpr TCaseRun kCaseRuns[] = {
    {0x00C0, 23, 32, 1},
    {0x00D8, 7, 32, 1},
    {0x0100, 24, 1, 2},
    {0x0132, 3, 1, 2},
    {0x0139, 8, 1, 2},
    {0x014A, 23, 1, 2},
    {0x0178, 1, -121, 1},
    {0x0179, 3, 1, 2},
    {0x0181, 1, 210, 1},
    {0x0182, 2, 1, 2},
    {0x0186, 1, 206, 1},
    {0x0187, 1, 1, 1},
    {0x0189, 2, 205, 1},
    {0x018B, 1, 1, 1},
    {0x018E, 1, 79, 1},
    {0x018F, 1, 202, 1},
    {0x0190, 1, 203, 1},
    {0x0191, 1, 1, 1},
    {0x0193, 1, 205, 1},
    {0x0194, 1, 207, 1},
    {0x0196, 1, 211, 1},
    {0x0197, 1, 209, 1},
    {0x0198, 1, 1, 1},
    {0x019C, 1, 211, 1},
    {0x019D, 1, 213, 1},
    {0x019F, 1, 214, 1},
    {0x01A0, 3, 1, 2},
    {0x01A6, 1, 218, 1},
    {0x01A7, 1, 1, 1},
    {0x01A9, 1, 218, 1},
    {0x01AC, 1, 1, 1},
    {0x01AE, 1, 218, 1},
    {0x01AF, 1, 1, 1},
    {0x01B1, 2, 217, 1},
    {0x01B3, 2, 1, 2},
    {0x01B7, 1, 219, 1},
    {0x01B8, 1, 1, 1},
    {0x01BC, 1, 1, 1},
    {0x01C4, 1, 2, 1},
    {0x01C5, 1, 1, 1},
    {0x01C7, 1, 2, 1},
    {0x01C8, 1, 1, 1},
    {0x01CA, 1, 2, 1},
    {0x01CB, 9, 1, 2},
    {0x01DE, 9, 1, 2},
    {0x01F1, 1, 2, 1},
    {0x01F2, 2, 1, 2},
    {0x01F6, 1, -97, 1},
    {0x01F7, 1, -56, 1},
    {0x01F8, 20, 1, 2},
    {0x0220, 1, -130, 1},
    {0x0222, 9, 1, 2},
    {0x023B, 1, 1, 1},
    {0x023D, 1, -163, 1},
    {0x0241, 1, 1, 1},
    {0x0243, 1, -195, 1},
    {0x0244, 1, 69, 1},
    {0x0245, 1, 71, 1},
    {0x0246, 5, 1, 2},
    {0x0370, 2, 1, 2},
    {0x0376, 1, 1, 1},
    {0x037F, 1, 116, 1},
    {0x0386, 1, 38, 1},
    {0x0388, 3, 37, 1},
    {0x038C, 1, 64, 1},
    {0x038E, 2, 63, 1},
    {0x0391, 17, 32, 1},
    {0x03A3, 9, 32, 1},
    {0x03CF, 1, 8, 1},
    {0x03D8, 12, 1, 2},
    {0x03F4, 1, -60, 1},
    {0x03F7, 1, 1, 1},
    {0x03F9, 1, -7, 1},
    {0x03FA, 1, 1, 1},
    {0x03FD, 3, -130, 1},
    {0x0400, 16, 80, 1},
    {0x0410, 32, 32, 1},
    {0x0460, 17, 1, 2},
    {0x048A, 27, 1, 2},
    {0x04C0, 1, 15, 1},
    {0x04C1, 7, 1, 2},
    {0x04D0, 48, 1, 2},
    {0x0531, 38, 48, 1},
};

constexpr std::array<char16_t, 0x800> BuildLowerTable()
{
    std::array<char16_t, 0x800> table{};
    for (std::size_t cp = 0; cp < table.size(); ++cp) {
        // Start from the identity, so a code point in no run comes out as it went in.
        table[cp] = static_cast<char16_t>(cp);
    }
    for (const TCaseRun& run : kCaseRuns) {
        for (int i = 0; i < run.Count; ++i) {
            // For {0x0139, 8, 1, 2} the last round, i = 7, gives 0x0139 + 14 = 0x0147, which maps
            // to 0x0148.
            const int capital = run.First + i * run.Step;
            table[static_cast<std::size_t>(capital)] = static_cast<char16_t>(capital + run.Delta);
        }
    }
    return table;
}

// Built at compile time, so a run reaching past the table would stop the build instead of writing
// out of bounds.
constexpr std::array<char16_t, 0x800> kLower = BuildLowerTable();

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

namespace Utf8Fold {

// One pass from left to right; each branch writes as many bytes as it reads, which keeps offsets
// in the result valid for the text.
void LowerSameLength(std::string_view text, std::string& out)
{
    out.resize(text.size());
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        if (c >= 'A' && c <= 'Z') {
            to[i] = static_cast<unsigned char>(c + ('a' - 'A'));
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && IsContinuation(in[i + 1])) {
            // A two-byte sequence maps to a two-byte one: only its code point changes.
            const char16_t lower = kLower[static_cast<std::size_t>(((c & 0x1F) << 6) | (in[i + 1] & 0x3F))];
            // U+00C4 is C3 84: the lookup gives U+00E4, written back as C3 A4. The lead byte can
            // change too: U+0178, C5 B8, becomes U+00FF, C3 BF.
            to[i] = static_cast<unsigned char>(0xC0 | (lower >> 6));
            to[i + 1] = static_cast<unsigned char>(0x80 | (lower & 0x3F));
            // The continuation byte is already written; step over it.
            ++i;
        } else {
            // Longer sequences pass through here byte by byte: their continuation bytes, 0x80 to
            // 0xBF, match neither test above. So does a two-byte lead whose continuation is
            // missing.
            to[i] = c;
        }
    }
}

} // namespace Utf8Fold
