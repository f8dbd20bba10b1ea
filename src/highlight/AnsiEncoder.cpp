// Terminal text with 24-bit colour escapes.
#include "highlight/AnsiEncoder.h"

#include "highlight/Utf8Text.h"

#include <algorithm>
#include <charconv>

namespace {

// The lowest byte is sent first as red, so 0x0080FF becomes "255;128;0" after the prefix. For
// clNone and system colours even the prefix is left out, which keeps the sequence well formed.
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

// Must skip the same colours as AppendColor: a look is plain exactly when Sgr yields a bare reset
// for it.
bool IsPlain(const TTokenLook& look)
{
    return look.style.Empty() && (look.foreground == clNone || IsSystemColor(look.foreground)) &&
           (look.background == clNone || IsSystemColor(look.background));
}

constexpr std::string_view kReset = "\x1b[0m";

} // namespace

std::string TAnsiEncoder::Sgr(const TTokenLook& look)
{
    // The leading 0 clears whatever the previous run set, so Run can switch looks without a
    // separate reset.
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

void TAnsiEncoder::AddLook(const TTokenLook& look)
{
    m_codes.push_back({IsPlain(look), Sgr(look)});
}

void TAnsiEncoder::Begin(TOutputBuffer& /*out*/) {}

void TAnsiEncoder::LineNumber(TOutputBuffer& out, int number, int width)
{
    char digits[16];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // The min keeps the unsigned subtraction from wrapping: 12345 at width 4 gets no padding.
    const std::size_t padding = static_cast<std::size_t>(width) - std::min(length, static_cast<std::size_t>(width));
    // The 16 spare bytes cover the 9 bytes of escapes and the trailing blank.
    char* at = out.Room(padding + length + 16);
    at = std::copy_n("\x1b[2m", 4, at);
    at = std::fill_n(at, padding, ' ');
    at = std::copy_n(digits, length, at);
    // This reset leaves m_state untouched, so it must still be kPlainState here, as LineEnd leaves
    // it.
    at = std::copy_n("\x1b[0m ", 5, at);
    out.Commit(at);
}

void TAnsiEncoder::Run(TOutputBuffer& out, int lookId, std::string_view bytes)
{
    if (bytes.empty()) {
        return;
    }
    const TLookCode& code = m_codes[static_cast<std::size_t>(lookId)];
    // All plain looks share one state, so moving between them sends no escape.
    const int state = code.plain ? kPlainState : lookId;
    if (state != m_state) {
        out.Append(code.sgr);
        m_state = state;
    }
    AppendUtf8Text(out, bytes, TUtf8Escape::ueTerminal);
}

void TAnsiEncoder::LineEnd(TOutputBuffer& out)
{
    if (m_state != kPlainState) {
        out.Append(kReset);
        m_state = kPlainState;
    }
    out.Append('\n');
}

void TAnsiEncoder::End(TOutputBuffer& /*out*/) {}
