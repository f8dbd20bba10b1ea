// Test names for parameterised cases made from the text a case is about, so a failure
// names its input ("3_x_1_5e_3") instead of a bare index.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace TestNames {

// Letters and digits stay, a control byte or a byte outside ASCII is spelled out (CR, LF,
// TAB, NUL, xE9), any run of other bytes becomes one underscore. The index keeps names
// unique and in the table's order.
inline std::string ReadableName(std::size_t index, std::string_view text, std::size_t maxLength = 40)
{
    std::string name = std::to_string(index) + "_";
    const auto separate = [&name] {
        if (name.back() != '_') {
            name += '_';
        }
    };
    for (const char ch : text) {
        if (name.size() >= maxLength) {
            break;
        }
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            name += ch;
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            separate();
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        separate();
        switch (byte) {
        case '\r': name += "CR"; break;
        case '\n': name += "LF"; break;
        case '\t': name += "TAB"; break;
        case 0: name += "NUL"; break;
        default: name += std::string("x") + kHex[byte >> 4] + kHex[byte & 15]; break;
        }
        name += '_';
    }
    while (name.size() > 1 && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

} // namespace TestNames
