// Highlighted text as HTML.
#include "render/HtmlEncoder.h"

#include "highlight/DocumentStyle.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

// Gives an empty string for clNone and for system colours other than the view's own two, which Css
// takes as no declaration. The two view colours must be tested first, or the system colour test
// would swallow them.
std::string THtmlEncoder::CssColor(TColor color)
{
    if (color == kDocumentColor) {
        return "#ffffff";
    }
    if (color == kDocumentFontColor) {
        return "#000000";
    }
    if (color == clNone || IsSystemColor(color)) {
        return {};
    }
    char text[8];
    // Red sits in the lowest byte: 0xFF8000 gives 00, 80, ff and so "#0080ff". The masks keep each
    // part to two digits, so the text and its NUL fill the eight bytes exactly.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

// The result is also the key of m_cssStates, so the declarations keep one fixed order and equal
// settings give equal strings.
std::string THtmlEncoder::Css(const TTokenLook& look)
{
    std::string css;
    if (look.foreground != kDocumentFontColor) {
        if (const std::string color = CssColor(look.foreground); !color.empty()) {
            css += "color:" + color + ';';
        }
    }
    if (look.background != kDocumentColor) {
        if (const std::string color = CssColor(look.background); !color.empty()) {
            css += "background:" + color + ';';
        }
    }
    if (look.style.Contains(TFontStyle::fsBold)) {
        css += "font-weight:bold;";
    }
    if (look.style.Contains(TFontStyle::fsItalic)) {
        css += "font-style:italic;";
    }
    const bool underline = look.style.Contains(TFontStyle::fsUnderline);
    const bool strikeOut = look.style.Contains(TFontStyle::fsStrikeOut);
    // Both lines go into one declaration, since a second text-decoration would replace the first.
    if (underline || strikeOut) {
        css += "text-decoration:";
        css += underline ? (strikeOut ? "underline line-through" : "underline") : "line-through";
        css += ';';
    }
    return css;
}

// Every run starts its own span after a change of look, even between two looks without one.
TLookCode THtmlEncoder::LineStart() const
{
    // Code numbers its states from 0, so -1 matches none of them.
    return {-1, {}, {}, {}};
}

TLookCode THtmlEncoder::Code(const TTokenLook& look, int /*lookId*/)
{
    const std::string css = Css(look);
    // New CSS takes the map's size before insertion: 0, then 1; a repeat of the first gets 0 back.
    const int state = m_cssStates.try_emplace(css, static_cast<int>(m_cssStates.size())).first->second;
    if (css.empty()) {
        return {state, {}, {}, {}};
    }
    // The span closes at the line end too, so none crosses a line break.
    return {state, "<span style=\"" + css + "\">", "</span>", "</span>"};
}

void THtmlEncoder::Begin(TOutputBuffer& out)
{
    if (m_fragment) {
        out.Append("<pre style=\"font-family:'Courier New',monospace;color:" + CssColor(m_font) +
                   ";background:" + CssColor(m_background) + ";\">");
        return;
    }
    out.Append("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    // The title is UTF-8 already; only markup characters need entities.
    for (char c : m_title) {
        // The cast keeps UTF-8 bytes from 0x80 up from turning negative.
        const std::string_view entity = HtmlEntity(static_cast<unsigned char>(c));
        if (entity.empty()) {
            out.Append(c);
        } else {
            out.Append(entity);
        }
    }
    out.Append("</title>\n<style>\n"
               "body { margin: 0; background: #ffffff; color: #000000; }\n"
               "pre { margin: 0; padding: 4px; font-family: monospace; tab-size: 8; }\n"
               ".ln { color: #808080; user-select: none; }\n"
               "</style>\n</head>\n<body>\n<pre>");
}

void THtmlEncoder::LineNumber(TOutputBuffer& out, int number, int width)
{
    constexpr std::string_view kOpen = "<span class=\"ln\">";
    constexpr std::string_view kClose = " </span>";
    char digits[16];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // The min stops the unsigned subtraction from wrapping: at width 3, 7 gets two blanks and 1234
    // none, written in full.
    const std::size_t padding = static_cast<std::size_t>(width) - std::min(length, static_cast<std::size_t>(width));
    char* at = out.Room(kOpen.size() + padding + length + kClose.size());
    at = std::copy(kOpen.begin(), kOpen.end(), at);
    at = std::fill_n(at, padding, ' ');
    at = std::copy_n(digits, length, at);
    at = std::copy(kClose.begin(), kClose.end(), at);
    // Commit may flush the buffer, so it comes after the last copy.
    out.Commit(at);
}

// Closes what Begin opened, chosen by the same flag.
void THtmlEncoder::End(TOutputBuffer& out)
{
    if (m_fragment) {
        out.Append("</pre>");
        return;
    }
    out.Append("</pre>\n</body>\n</html>\n");
}
