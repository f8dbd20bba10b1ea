// Number texts of the text form, always with "." as the decimal point whatever the locale.
#pragma once

#include <cstdint>
#include <string>

// The value of an 80-bit IEEE extended-precision number stored little-endian.
long double DecodeExtended(const std::uint8_t (&bytes)[10]);

// Rounded to 16 significant digits and at most 18 decimals, written with exactly
// 18 decimals ("1.500000000000000000"); values with more than 16 integer digits
// fall back to FormatGeneralFloat(value, 16). Infinities and NaN give "INF",
// "-INF" and "NAN". A value that rounds to zero carries no minus sign.
void AppendFixedFloat(std::string& out, long double value);

// Rounded to `precision` significant digits without trailing zeros. Plain
// notation while the decimal exponent e of 0.d1d2... x 10^e lies in -3..precision,
// else "d.dddE[-]x" ("1E20", "1.5E-5"). Zero is "0".
void AppendGeneralFloat(std::string& out, long double value, int precision);

// The same general format for an exact integer (a currency's stored amount),
// rounded half away from zero.
void AppendGeneralInteger(std::string& out, std::int64_t value, int precision);
