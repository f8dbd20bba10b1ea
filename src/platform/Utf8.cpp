// Validating UTF-8 decoding.
#include "platform/Utf8.h"

namespace Utf8 {

TSequence Decode(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (text.size() - at < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return {length, cp};
}

bool Valid(std::string_view text, bool& multiByte)
{
    for (std::size_t i = 0; i < text.size();) {
        const TSequence s = Decode(text, i);
        if (s.length == 0) {
            return false;
        }
        multiByte = multiByte || s.length > 1;
        i += s.length;
    }
    return true;
}

} // namespace Utf8
