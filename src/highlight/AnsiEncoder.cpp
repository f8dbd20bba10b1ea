// Terminal text with 24-bit colour escapes.
#include "highlight/AnsiEncoder.h"

#include "highlight/Utf8Text.h"

#include <algorithm>

namespace {

void AppendColor(std::string& out, const char* prefix, TColor color)
{
    if (color == clNone || IsSystemColor(color)) {
        return;
    }
    out += prefix;
    out += std::to_string(color & 0xFF);
    out += ';';
    out += std::to_string((color >> 8) & 0xFF);
    out += ';';
    out += std::to_string((color >> 16) & 0xFF);
}

bool IsPlain(const TTokenLook& look)
{
    return look.style.Empty() && (look.foreground == clNone || IsSystemColor(look.foreground)) &&
           (look.background == clNone || IsSystemColor(look.background));
}

} // namespace

std::string TAnsiEncoder::Sgr(const TTokenLook& look)
{
    std::string sgr = "\x1b[0";
    if (look.style.Contains(TFontStyle::fsBold)) {
        sgr += ";1";
    }
    if (look.style.Contains(TFontStyle::fsItalic)) {
        sgr += ";3";
    }
    if (look.style.Contains(TFontStyle::fsUnderline)) {
        sgr += ";4";
    }
    if (look.style.Contains(TFontStyle::fsStrikeOut)) {
        sgr += ";9";
    }
    AppendColor(sgr, ";38;2;", look.foreground);
    AppendColor(sgr, ";48;2;", look.background);
    sgr += 'm';
    return sgr;
}

const std::string& TAnsiEncoder::CachedSgr(const TTokenLook& look)
{
    for (const auto& [cached, sgr] : m_sgrCache) {
        if (cached == look) {
            return sgr;
        }
    }
    if (m_sgrCache.size() >= 64) {
        m_sgrCache.clear(); // a highlighter with unusually many looks; keeps the search short
    }
    m_sgrCache.emplace_back(look, Sgr(look));
    return m_sgrCache.back().second;
}

void TAnsiEncoder::Begin(std::string& /*out*/) {}

void TAnsiEncoder::LineNumber(std::string& out, int number, int width)
{
    const std::string digits = std::to_string(number);
    out += "\x1b[2m";
    out.append(static_cast<std::size_t>(width) - std::min(digits.size(), static_cast<std::size_t>(width)), ' ');
    out += digits;
    out += "\x1b[0m ";
}

void TAnsiEncoder::Run(std::string& out, const TTokenLook& look, std::string_view bytes)
{
    if (bytes.empty()) {
        return;
    }
    const bool plain = IsPlain(look);
    if (plain != m_plain || (!plain && !(look == m_current))) {
        out += CachedSgr(look);
        m_current = look;
        m_plain = plain;
    }
    AppendUtf8Text(out, bytes, TUtf8Escape::ueTerminal);
}

void TAnsiEncoder::LineEnd(std::string& out)
{
    if (!m_plain) {
        out += "\x1b[0m";
        m_plain = true;
    }
    out += '\n';
}

void TAnsiEncoder::End(std::string& /*out*/) {}
