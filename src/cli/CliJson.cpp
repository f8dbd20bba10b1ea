// JSON strings for the commands that print JSON.
#include "cli/CliJson.h"

#include "platform/Utf8.h"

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
        } else if (const Utf8::TSequence sequence = Utf8::Decode(text, i); sequence.length > 0) {
            result.append(text.substr(i, sequence.length));
            i += sequence.length;
        } else {
            escape(0xDC00 + c);
            ++i;
        }
    }
    result += '"';
    return result;
}
