// Character cells over the bytes of a line.
#include "view/TextCells.h"

#include "documents/LineList.h"
#include "platform/Win1252.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool StartsWithBom(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

// One UTF-8 sequence at `at`; length 0 when the bytes there are not a valid one.
struct TSequence {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

TSequence DecodeSequence(std::string_view text, std::size_t at)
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
        if (i == 1 ? (c < low || c > high) : !IsContinuation(c)) {
            return {};
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return {length, cp};
}

} // namespace

namespace {

// False at the first invalid sequence; notes whether a multi-byte one was seen.
bool ValidUtf8(std::string_view text, bool& multiByte)
{
    for (std::size_t i = 0; i < text.size();) {
        const TSequence s = DecodeSequence(text, i);
        if (s.length == 0) {
            return false;
        }
        multiByte = multiByte || s.length > 1;
        i += s.length;
    }
    return true;
}

} // namespace

TCellCoding DetectCoding(std::string_view text)
{
    bool multiByte = false;
    if (StartsWithBom(text) || (ValidUtf8(text, multiByte) && multiByte)) {
        return TCellCoding::ccUtf8;
    }
    return TCellCoding::ccWindows1252;
}

TCellCoding DetectCoding(const TLineList& lines)
{
    if (lines.Empty()) {
        return TCellCoding::ccWindows1252;
    }
    if (StartsWithBom(lines.Line(0))) {
        return TCellCoding::ccUtf8;
    }
    bool multiByte = false;
    for (int i = 0; i < lines.Count(); ++i) {
        if (!ValidUtf8(lines.Line(i), multiByte)) {
            return TCellCoding::ccWindows1252;
        }
    }
    return multiByte ? TCellCoding::ccUtf8 : TCellCoding::ccWindows1252;
}

TCell CellAt(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (coding == TCellCoding::ccWindows1252) {
        return {at + 1, Win1252::ToUnicode(static_cast<std::uint8_t>(text[at]))};
    }
    if (at == 0 && StartsWithBom(text)) {
        if (text.size() == 3) {
            return {3, U' '};
        }
        const TCell next = CellAt(text, 3, coding);
        return {next.end, next.codePoint};
    }
    const TSequence s = DecodeSequence(text, at);
    return s.length == 0 ? TCell{at + 1, kReplacement} : TCell{at + s.length, s.codePoint};
}

std::size_t CellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (coding == TCellCoding::ccWindows1252 || at == 0 || at >= text.size()) {
        return at;
    }
    if (StartsWithBom(text) && at < CellAt(text, 0, coding).end) {
        return 0;
    }
    // A cell starts at a byte that is no continuation byte; only such a byte
    // up to three places back can reach over `at`.
    std::size_t p = at;
    while (p > 0 && at - p < 3 && IsContinuation(static_cast<unsigned char>(text[p]))) {
        --p;
    }
    if (p < at && !IsContinuation(static_cast<unsigned char>(text[p])) && CellAt(text, p, coding).end > at) {
        return p;
    }
    return at;
}

std::size_t NextCellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (at >= text.size()) {
        return at + 1;
    }
    return CellAt(text, CellStart(text, at, coding), coding).end;
}

std::size_t PrevCellStart(std::string_view text, std::size_t at, TCellCoding coding)
{
    if (at == 0 || at > text.size()) {
        return at == 0 ? 0 : at - 1;
    }
    return CellStart(text, at - 1, coding);
}

void AppendUtf16(std::u16string& out, std::string_view text, TCellCoding coding)
{
    // A byte-order mark is dropped, but only where it opens the text.
    std::size_t i = coding == TCellCoding::ccUtf8 && StartsWithBom(text) ? 3 : 0;
    while (i < text.size()) {
        const TCell cell = CellAt(text, i, coding);
        const char32_t cp = cell.codePoint;
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = cell.end;
    }
}
