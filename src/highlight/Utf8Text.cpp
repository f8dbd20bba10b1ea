// Windows-1252 to printable UTF-8 through one table per escape kind.
#include "highlight/Utf8Text.h"

#include "platform/Win1252.h"

#include <array>
#include <cstdint>

namespace {

// Converts Windows-1252 bytes to UTF-8 by looking them up in a table of ready-made output
// sequences. BuildTable fills one table per escape kind, and TableFor keeps both for reuse.
// AppendUtf8Text copies stretches of unchanged bytes whole and takes the rest from the table.
struct TEncoded {
    std::array<char, 7> bytes{};
    std::uint8_t length = 0;
    bool same = false; // the byte stands for itself
};

using TTable = std::array<TEncoded, 256>;

// Has no four-byte form, so cp must be below 0x10000. For 0x20AC the three bytes are E2 82 AC.
TEncoded Encode(char32_t cp)
{
    TEncoded e;
    if (cp < 0x80) {
        e.bytes[0] = static_cast<char>(cp);
        e.length = 1;
    } else if (cp < 0x800) {
        e.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        e.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        e.length = 2;
    } else {
        e.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        e.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        e.length = 3;
    }
    return e;
}

// The text must fit the seven places of bytes; the longest one used here takes six.
TEncoded Entity(std::string_view text)
{
    TEncoded e;
    for (char c : text) {
        e.bytes[e.length++] = c;
    }
    return e;
}

TTable BuildTable(TUtf8Escape escape)
{
    TTable table;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        char32_t cp = Win1252::ToUnicode(byte);
        if (byte < 0x20 && byte != '\t') {
            cp = 0x2400 + byte; // the control pictures block
        } else if (byte == 0x7F) {
            cp = 0x2421;
        }
        table[byte] = Encode(cp);
    }
    if (escape == TUtf8Escape::ueHtml) {
        table['&'] = Entity("&amp;");
        table['<'] = Entity("&lt;");
        table['>'] = Entity("&gt;");
        table['"'] = Entity("&quot;");
    }
    // Must come after the entities: in the HTML table '&' is five bytes long by now and stays
    // unmarked, while in the terminal table it stands for itself.
    for (int b = 0; b < 0x80; ++b) {
        table[static_cast<std::size_t>(b)].same =
            table[static_cast<std::size_t>(b)].length == 1 && table[static_cast<std::size_t>(b)].bytes[0] == b;
    }
    return table;
}

const TTable& TableFor(TUtf8Escape escape)
{
    // Both tables are built on the first call, whichever escape it asks for, and only read
    // afterwards.
    static const TTable terminal = BuildTable(TUtf8Escape::ueTerminal);
    static const TTable html = BuildTable(TUtf8Escape::ueHtml);
    return escape == TUtf8Escape::ueHtml ? html : terminal;
}

} // namespace

void AppendUtf8Text(std::string& out, std::string_view bytes, TUtf8Escape escape)
{
    const TTable& table = TableFor(escape);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Copy the longest stretch of bytes that stand for themselves in one go.
        std::size_t j = i;
        while (j < bytes.size() && table[static_cast<std::uint8_t>(bytes[j])].same) {
            ++j;
        }
        out.append(bytes.data() + i, j - i);
        // Without this exit, text ending in an unchanged stretch would make the lookup below read
        // bytes[j] past the end.
        if (j == bytes.size()) {
            break;
        }
        const TEncoded& e = table[static_cast<std::uint8_t>(bytes[j])];
        out.append(e.bytes.data(), e.length);
        i = j + 1;
    }
}
