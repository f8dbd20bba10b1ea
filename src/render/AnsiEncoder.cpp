// Terminal text with 24-bit colour escapes.
#include "render/AnsiEncoder.h"


#include <algorithm>
#include <charconv>

namespace {

// Turns token looks into terminal escape sequences. Sgr builds one from the style flags and the
// two colours, and Code pairs it with the look's id and the reset that closes a line. Looks that
// IsPlain accepts share the state LineStart begins with. LineNumber writes its bytes straight into
// the output buffer and ends with its own reset.
void AppendColor(std::string& out, const char* prefix, TColor color)
{
    if (color == clNone || IsSystemColor(color)) {
        return;
    }
    out += prefix;
    // Red sits in the lowest byte, so 0xFF8000 is written as 0;128;255.
    out += std::to_string(color & 0xFF);
    out += ';';
    out += std::to_string((color >> 8) & 0xFF);
    out += ';';
    out += std::to_string((color >> 16) & 0xFF);
}

bool IsPlain(const TTokenLook& look)
{
    // Has to treat the same colours as absent as AppendColor does, or a coloured look could pass
    // for the plain state.
    return look.style.Empty() && (look.foreground == clNone || IsSystemColor(look.foreground)) &&
           (look.background == clNone || IsSystemColor(look.background));
}

constexpr std::string_view kReset = "\x1b[0m";

} // namespace

std::string TAnsiEncoder::Sgr(const TTokenLook& look)
{
    // The leading 0 clears the previous look, so no style leaks over; bold in red becomes
    // "\x1b[0;1;38;2;255;0;0m".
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

// Looks shown in the terminal's own colours share one state, so nothing is sent
// between them; a line ends with a reset unless it is in that state.
constexpr int kPlainState = -1;

TLookCode TAnsiEncoder::LineStart() const
{
    return {kPlainState, {}, {}, {}};
}

TLookCode TAnsiEncoder::Code(const TTokenLook& look, int lookId)
{
    if (IsPlain(look)) {
        return {kPlainState, Sgr(look), {}, {}};
    }
    return {lookId, Sgr(look), {}, std::string(kReset)};
}

void TAnsiEncoder::Begin(TOutputBuffer& /*out*/) {}

void TAnsiEncoder::LineNumber(TOutputBuffer& out, int number, int width)
{
    char digits[16];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // The min keeps the unsigned subtraction from wrapping: 42 in width 5 gets 3 blanks, 12345 in
    // width 4 gets none and runs wider.
    const std::size_t padding = static_cast<std::size_t>(width) - std::min(length, static_cast<std::size_t>(width));
    // The extra 16 covers the 9 bytes of the two escapes and the blank after them.
    char* at = out.Room(padding + length + 16);
    at = std::copy_n("\x1b[2m", 4, at);
    at = std::fill_n(at, padding, ' ');
    at = std::copy_n(digits, length, at);
    at = std::copy_n("\x1b[0m ", 5, at);
    out.Commit(at);
}

void TAnsiEncoder::End(TOutputBuffer& /*out*/) {}
