// JSON strings for the commands that print JSON.
#include "cli/CliJson.h"

#include <cstdio>

// A JSON string. Names are bytes: a byte that is no UTF-8 is written as the escape
// \udcXX (XX the byte), the lone surrogate the viewer uses for it, so nothing is lost.
std::string JsonString(std::string_view text)
{
    std::string result = "\"";
    const auto escape = [&result](unsigned value) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
        result += buffer;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            escape(c);
            ++i;
        } else if (c < 0x80) {
            result += static_cast<char>(c);
            ++i;
        } else {
            // Length of a well-formed sequence starting here, 0 if none.
            std::size_t length = 0;
            unsigned minimum = 0;
            unsigned value = 0;
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2, value = c & 0x1F, minimum = 0x80;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3, value = c & 0x0F, minimum = 0x800;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4, value = c & 0x07, minimum = 0x10000;
            }
            bool valid = length > 0 && i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            valid = valid && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
            if (valid) {
                result.append(text.substr(i, length));
                i += length;
            } else {
                escape(0xDC00 + c);
                ++i;
            }
        }
    }
    result += '"';
    return result;
}
