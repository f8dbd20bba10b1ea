// A standalone HTML page of highlighted text.
#include "highlight/HtmlEncoder.h"

#include "highlight/DocumentStyle.h"
#include "highlight/Utf8Text.h"

#include <algorithm>
#include <cstdio>

// Builds a standalone HTML page from runs of styled text, appending everything to the caller's
// string. Begin opens the pre block, LineNumber and Run fill a line, LineEnd finishes it and End
// closes the page. Neighbouring runs of equal look share one span, tracked between calls by
// m_current, m_lookValid and m_spanOpen. End closes no span itself, so the last line needs its
// LineEnd first.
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
    // Room for '#', six digits and the NUL. Red sits in the low byte, so 0x0000FF gives "#ff0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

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
    // Both decorations go into one declaration, because a second text-decoration would override
    // the first.
    if (underline || strikeOut) {
        css += "text-decoration:";
        css += underline ? (strikeOut ? "underline line-through" : "underline") : "line-through";
        css += ';';
    }
    return css;
}

void THtmlEncoder::Begin(std::string& out)
{
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    // The title is UTF-8 already; only markup characters need entities.
    for (char c : m_title) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    out += "</title>\n<style>\n"
           "body { margin: 0; background: #ffffff; color: #000000; }\n"
           "pre { margin: 0; padding: 4px; font-family: monospace; tab-size: 8; }\n"
           ".ln { color: #808080; user-select: none; }\n"
           "</style>\n</head>\n<body>\n<pre>";
}

void THtmlEncoder::LineNumber(std::string& out, int number, int width)
{
    const std::string digits = std::to_string(number);
    out += "<span class=\"ln\">";
    // Right-aligns the number: 7 in width 3 gets two spaces. The min keeps the unsigned
    // subtraction from wrapping when the digits exceed the width.
    out.append(static_cast<std::size_t>(width) - std::min(digits.size(), static_cast<std::size_t>(width)), ' ');
    out += digits;
    out += " </span>";
}

void THtmlEncoder::Run(std::string& out, const TTokenLook& look, std::string_view bytes)
{
    if (bytes.empty()) {
        return;
    }
    // The first non-empty run of a line always gets here, since LineEnd clears m_lookValid.
    if (!m_lookValid || !(look == m_current)) {
        CloseSpan(out);
        if (const std::string css = Css(look); !css.empty()) {
            out += "<span style=\"" + css + "\">";
            m_spanOpen = true;
        }
        // Remembered even when the look needed no span, so that further plain runs skip building
        // the CSS.
        m_current = look;
        m_lookValid = true;
    }
    AppendUtf8Text(out, bytes, TUtf8Escape::ueHtml);
}

void THtmlEncoder::CloseSpan(std::string& out)
{
    if (m_spanOpen) {
        out += "</span>";
        m_spanOpen = false;
    }
}

void THtmlEncoder::LineEnd(std::string& out)
{
    // Closing before the newline keeps every span within one line.
    CloseSpan(out);
    m_lookValid = false;
    out += '\n';
}

void THtmlEncoder::End(std::string& out)
{
    out += "</pre>\n</body>\n</html>\n";
}
