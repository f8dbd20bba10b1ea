// Test helper: builds binary form streams and form resource files value by value.
#pragma once

#include "documents/FormValues.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Appends each value's bytes to one string and returns itself, so a stream is written as a chain
// of calls in file order. Nothing checks the nesting: the caller writes an object's header, its
// properties, End(), its children and End() again. This freedom also lets tests build streams that
// are cut short. Values consist of a type byte followed by their payload, with numbers stored low
// byte first.
class TFormEncoder {
public:
    using V = TFormValueType;

    // Starts with the "TPF0" signature unless told otherwise.
    explicit TFormEncoder(bool signature = true)
    {
        if (signature) {
            Raw("TPF0");
        }
    }

    // The reference lives only as long as the encoder; callers chaining on a temporary must copy
    // the string within the same statement.
    const std::string& Bytes() const { return m_bytes; }

    // A plain literal passed here ends at its first zero byte, so data containing zeros needs a
    // view with an explicit length.
    TFormEncoder& Raw(std::string_view bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    TFormEncoder& Byte(unsigned b)
    {
        m_bytes += static_cast<char>(b);
        return *this;
    }
    TFormEncoder& Type(V type) { return Byte(static_cast<unsigned>(type)); }
    // Writes the low size bytes, lowest first: LE(300, 2) gives 2C 01.
    TFormEncoder& LE(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            Byte(static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // The length takes a single byte, so the text must be at most 255 bytes long.
    TFormEncoder& ShortString(std::string_view s)
    {
        Byte(static_cast<unsigned>(s.size()));
        return Raw(s);
    }
    // The zero byte that ends properties, children, lists, collections and items.
    TFormEncoder& End() { return Byte(0); }

    // An object header; flags are TFormObjectFlag bits, written as a $F0 prefix when set.
    TFormEncoder& Object(std::string_view className, std::string_view name, unsigned flags = 0,
                         std::optional<std::int32_t> position = std::nullopt)
    {
        // Without flags there is no prefix, and a given position is not written. Flags 3 with
        // position 2 give F3, then 2 as a typed integer, then the names. The caller must keep
        // flags and position consistent.
        if (flags != 0) {
            Byte(0xF0 | flags);
            if (position) {
                Int(*position);
            }
        }
        ShortString(className);
        return ShortString(name);
    }
    TFormEncoder& Property(std::string_view name) { return ShortString(name); }

    // Integers in the smallest type that holds them, as form writers store them.
    TFormEncoder& Int(std::int64_t v)
    {
        // Ranges are tried from narrow to wide, so the first match is the smallest. The unsigned
        // cast keeps the two's complement bits and LE cuts them to size: -70000 becomes 90 EE FE
        // FF.
        if (v >= -128 && v <= 127) {
            return Type(V::fvInt8).LE(static_cast<std::uint64_t>(v), 1);
        }
        if (v >= -32768 && v <= 32767) {
            return Type(V::fvInt16).LE(static_cast<std::uint64_t>(v), 2);
        }
        if (v >= INT32_MIN && v <= INT32_MAX) {
            return Type(V::fvInt32).LE(static_cast<std::uint64_t>(v), 4);
        }
        return Type(V::fvInt64).LE(static_cast<std::uint64_t>(v), 8);
    }
    TFormEncoder& Ident(std::string_view s) { return Type(V::fvIdent).ShortString(s); }
    TFormEncoder& String(std::string_view s) { return Type(V::fvString).ShortString(s); }
    TFormEncoder& LongString(std::string_view s)
    {
        return Type(V::fvLongString).LE(s.size(), 4).Raw(s);
    }
    TFormEncoder& WideString(std::u16string_view s)
    {
        // The count is in UTF-16 units, not bytes: nine units are followed by 18 bytes.
        Type(V::fvWideString).LE(s.size(), 4);
        for (const char16_t c : s) {
            LE(c, 2);
        }
        return *this;
    }
    TFormEncoder& Utf8String(std::string_view bytes)
    {
        return Type(V::fvUtf8String).LE(bytes.size(), 4).Raw(bytes);
    }
    TFormEncoder& Binary(std::string_view bytes) { return Type(V::fvBinary).LE(bytes.size(), 4).Raw(bytes); }
    // No count is stored; a zero byte ends the names. An empty element would write that same byte
    // and end the set early.
    TFormEncoder& Set(std::initializer_list<std::string_view> elements)
    {
        Type(V::fvSet);
        for (const std::string_view e : elements) {
            ShortString(e);
        }
        return End();
    }
    TFormEncoder& List() { return Type(V::fvList); }
    TFormEncoder& Collection() { return Type(V::fvCollection); }
    // A collection item's head; its properties and End() follow.
    TFormEncoder& Item(std::optional<std::int64_t> index = std::nullopt)
    {
        // The optional index comes before the list marker, as an ordinary typed integer.
        if (index) {
            Int(*index);
        }
        return List();
    }
    TFormEncoder& Extended(long double v)
    {
        // Normal finite values only: 64-bit mantissa with explicit integer bit.
        int exponent = 0;
        // frexp yields a fraction from 0.5 up to but not including 1, so scaling by 2^64 sets the
        // top bit. For 1.5 it is 0.75 with exponent 1, giving mantissa C000000000000000 in hex.
        const long double fraction = std::frexp(std::fabs(v), &exponent);
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        // The fraction is half the usual 1.x form, hence the minus one: 1.5 gets 16383. Zero needs
        // its own case, as its exponent field must be 0.
        const unsigned biased = v == 0 ? 0 : static_cast<unsigned>(exponent - 1 + 16383);
        // The sign sits in bit 15, above the 15 exponent bits, and signbit also catches negative
        // zero.
        return Type(V::fvExtended).LE(mantissa, 8).LE(biased | (std::signbit(v) ? 0x8000U : 0U), 2);
    }
    // Copies the bit pattern unchanged; the type parameter lets Date share the same eight-byte
    // layout.
    TFormEncoder& Double(double v, V type = V::fvDouble)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        return Type(type).LE(bits, 8);
    }
    TFormEncoder& Date(double v) { return Double(v, V::fvDate); }
    TFormEncoder& Single(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        return Type(V::fvSingle).LE(bits, 4);
    }
    // Takes the scaled integer, so 1.5 is passed as 15000.
    TFormEncoder& Currency(std::int64_t amountTimes10000) { return Type(V::fvCurrency).LE(static_cast<std::uint64_t>(amountTimes10000), 8); }

private:
    std::string m_bytes;
};

// A 16-bit resource header (type RCDATA, the given name) in front of a form stream.
inline std::string FormResource(std::string_view formStream, std::string_view name = "TFORM1")
{
    // The zero bytes are appended separately because a literal converted to a string stops at its
    // first zero.
    std::string file = "\xFF\x0A";
    file += '\0';
    file += name;
    file += '\0';
    file += std::string("\x30\x10", 2); // memory flags
    // Counts the form stream alone, without the header bytes before it.
    const auto size = static_cast<std::uint32_t>(formStream.size());
    for (int i = 0; i < 4; ++i) {
        file += static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    file += formStream;
    return file;
}
