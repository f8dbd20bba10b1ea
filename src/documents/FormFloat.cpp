// Number texts of the text form. std::to_chars is locale-independent and rounds
// correctly, so no process-wide decimal separator is touched.
#include "documents/FormFloat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

// Turns 80-bit extended values and exact integers into decimal text. Floating values first pass a
// check for NaN and infinity and a test for zero, then ToDecimal reduces them to digits plus an
// exponent, from which the general or the fixed layout is written. The integer path fills the same
// record by working on digit characters, so no floating-point rounding enters it. The assertion
// keeps the mantissa exact when DecodeExtended converts it to long double.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "80-bit extended values need a long double that holds 64 mantissa bits");

namespace {

constexpr int kFixedPrecision = 16;
constexpr int kFixedDecimals = 18;
// Precisions passed in must stay within this bound: it sizes the digit array, and nothing checks
// them against it.
constexpr int kMaxPrecision = 20;

// Significant digits d1..dn (no trailing zeros, at least one) and the exponent e
// of 0.d1d2...dn x 10^e.
struct TDecimal {
    bool negative = false;
    std::array<char, kMaxPrecision + 2> digits{};
    int count = 0;
    int exponent = 0;
};

TDecimal ToDecimal(long double value, int precision)
{
    TDecimal d;
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::scientific, precision - 1);
    const char* p = text.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[static_cast<std::size_t>(d.count++)] = *p;
        }
    }
    int scientificExponent = 0;
    if (p != result.ptr) {
        ++p; // 'e'
        // std::from_chars accepts a minus sign but not a plus, so the plus has to be stepped over.
        if (*p == '+') {
            ++p;
        }
        std::from_chars(p, result.ptr, scientificExponent);
    }
    d.exponent = scientificExponent + 1;
    // One digit stays in any case, because the layouts read digits[0] without looking at the
    // count.
    while (d.count > 1 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') {
        --d.count;
    }
    return d;
}

// Has to run before ToDecimal, which would copy the letters of "inf" or "nan" as if they were
// digits.
bool AppendSpecial(std::string& out, long double value)
{
    if (std::isnan(value)) {
        out += "NAN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

void AppendInt(std::string& out, int value)
{
    std::array<char, 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

void AppendGeneral(std::string& out, const TDecimal& d, int precision)
{
    // An integer amount of zero arrives here as the single digit 0; the float callers have dealt
    // with zero before.
    if (d.count == 1 && d.digits[0] == '0') {
        out += '0';
        return;
    }
    const std::string_view digits(d.digits.data(), static_cast<std::size_t>(d.count));
    if (d.negative) {
        out += '-';
    }
    const int e = d.exponent;
    // With digits 15, exponent 1 gives "1.5" and -3 gives "0.00015", while -4 leaves this branch
    // and becomes "1.5E-5". Digits 12 with exponent 5 are padded to "12000".
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e), '0');
            out += digits;
        } else if (static_cast<int>(digits.size()) <= e) {
            out += digits;
            out.append(static_cast<std::size_t>(e) - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(e));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(e));
        }
        return;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    // The point now stands behind the first digit instead of before it, so the printed exponent is
    // one lower.
    AppendInt(out, e - 1);
}

} // namespace

long double DecodeExtended(const std::uint8_t (&bytes)[10])
{
    std::uint64_t mantissa = 0;
    // Starts at the most significant byte, so the result does not depend on the machine's byte
    // order.
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | bytes[i];
    }
    const unsigned signExponent = static_cast<unsigned>(bytes[8] | (bytes[9] << 8));
    const bool negative = (signExponent & 0x8000U) != 0;
    const int exponent = static_cast<int>(signExponent & 0x7FFFU);
    long double value = 0;
    if (exponent == 0x7FFF) {
        // Only the explicit integer bit alone means infinity; every other pattern
        // (the FPU's pseudo-infinities included) is not a number.
        value = mantissa == (std::uint64_t{1} << 63) ? std::numeric_limits<long double>::infinity()
                                                     : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // The integer bit is explicit, so the value is mantissa x 2^(exponent - bias - 63);
        // denormals use the smallest exponent.
        const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // For 1.5 the mantissa is 0xC000000000000000 and the stored exponent 16383, so the scale
        // is -63 and the product is exactly 1.5.
        value = std::ldexp(static_cast<long double>(mantissa), scale);
    }
    return negative ? -value : value;
}

void AppendFixedFloat(std::string& out, long double value)
{
    if (AppendSpecial(out, value)) {
        return;
    }
    // Negative zero compares equal as well and so gets no sign.
    if (value == 0) {
        out += "0.";
        out.append(kFixedDecimals, '0');
        return;
    }
    const TDecimal d = ToDecimal(value, kFixedPrecision);
    // Tests the exponent after rounding: 9999999999999999.9 rounds to 1 x 10^16, has exponent 17
    // and is written as "1E16".
    if (d.exponent > kFixedPrecision) {
        AppendGeneral(out, d, kFixedPrecision);
        return;
    }
    // At exponent -2, as in 0.005, 16 digits still fit within 18 decimals; at -3, as in 0.0005,
    // only 15 do.
    if (d.exponent + kFixedDecimals < kFixedPrecision) {
        // Below 0.01 the 18th decimal comes before the 16th significant digit,
        // so the decimals limit the rounding.
        std::array<char, 64> text{};
        const auto result = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                          std::chars_format::fixed, kFixedDecimals);
        const std::string_view fixed(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
        // The absolute value was formatted, so the sign can depend on the rounded text: -1E-19
        // becomes all zeros and gets no minus.
        if (value < 0 && fixed.find_first_not_of("0.") != std::string_view::npos) {
            out += '-';
        }
        out += fixed;
        return;
    }
    if (d.negative) {
        out += '-';
    }
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            out += i < d.count ? d.digits[static_cast<std::size_t>(i)] : '0';
        }
    }
    out += '.';
    for (int k = 0; k < kFixedDecimals; ++k) {
        // Index of the digit at decimal k. For 0.05 the exponent is -1, so k = 0 gives -1 and a
        // zero, and k = 1 gives the 5; positions past the last digit are zeros too.
        const int i = d.exponent + k;
        out += i >= 0 && i < d.count ? d.digits[static_cast<std::size_t>(i)] : '0';
    }
}

void AppendGeneralFloat(std::string& out, long double value, int precision)
{
    if (AppendSpecial(out, value)) {
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    AppendGeneral(out, ToDecimal(value, precision), precision);
}

void AppendGeneralInteger(std::string& out, std::int64_t value, int precision)
{
    TDecimal d;
    d.negative = value < 0;
    // The magnitude as unsigned so the most negative amount has one too.
    const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    const int length = static_cast<int>(result.ptr - text.data());
    // Taken from the full length, so dropping digits below does not change the magnitude.
    d.exponent = length;
    const int kept = length < precision ? length : precision;
    for (int i = 0; i < kept; ++i) {
        d.digits[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)];
    }
    d.count = kept;
    // Only the first dropped digit decides. With precision 3, 12345 keeps 123 and gives "1.23E4";
    // 99950 carries through all three nines, becomes digit 1 with exponent 6 and gives "1E5".
    if (length > precision && text[static_cast<std::size_t>(precision)] >= '5') {
        int i = kept - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i--)] = '0';
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        }
    }
    while (d.count > 1 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') {
        --d.count;
    }
    AppendGeneral(out, d, precision);
}
