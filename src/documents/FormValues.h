// The codes of a binary form stream: value type bytes and object header flags.
#pragma once

#include <cstdint>

enum class TFormValueType : std::uint8_t {
    fvNull = 0,
    fvList = 1,
    fvInt8 = 2,
    fvInt16 = 3,
    fvInt32 = 4,
    fvExtended = 5,
    fvString = 6,
    fvIdent = 7,
    fvFalse = 8,
    fvTrue = 9,
    fvBinary = 10,
    fvSet = 11,
    fvLongString = 12,
    fvNil = 13,
    fvCollection = 14,
    fvSingle = 15,
    fvCurrency = 16,
    fvDate = 17,
    fvWideString = 18,
    fvInt64 = 19,
    fvUtf8String = 20,
    fvDouble = 21,
};

inline constexpr std::uint8_t kLastFormValueType = static_cast<std::uint8_t>(TFormValueType::fvDouble);

// Bits in the low half of an object's optional prefix byte ($F0..$FF).
enum class TFormObjectFlag : std::uint8_t {
    ofInherited = 1,
    ofChildPos = 2,
    ofInline = 4,
};

inline constexpr std::uint8_t kObjectPrefixMask = 0xF0;

// "TPF0" read as a little-endian 32-bit number.
inline constexpr std::uint32_t kFormSignature = 0x30465054;
