// How the bytes of a line become character cells: one byte each, or one UTF-8 code point each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes never change; the coding only decides how they are shown and how
// far the caret steps.
enum class TCellCoding : std::uint8_t { ccWindows1252, ccUtf8 };

// Automatic choice: UTF-8 when the text starts with a byte-order mark, or is
// valid UTF-8 holding at least one multi-byte sequence; Windows-1252 otherwise.
TCellCoding DetectCoding(std::string_view text);
class TLineList;
// The same over every line of a document; the mark counts on the first line only.
TCellCoding DetectCoding(const TLineList& lines);

// East Asian wide and fullwidth characters (ideographs, kana, Hangul, fullwidth
// forms, pictographs) take two columns, as terminals and editors give them.
bool IsWideCharacter(char32_t c);

struct TCell {
    std::size_t end = 0;     // one past the cell's last byte
    char32_t codePoint = 0;  // what the cell shows
};

// The cell that starts at byte `at` (at < text.size()). In UTF-8, an invalid or
// cut-off byte is a cell of its own showing U+FFFD, and a byte-order mark at
// the start of a line joins the cell after it, so it is never drawn.
TCell CellAt(std::string_view text, std::size_t at, TCellCoding coding);

// The start of the cell that holds byte `at`; `at` itself at a cell boundary or
// at or past the end of the text.
std::size_t CellStart(std::string_view text, std::size_t at, TCellCoding coding);

// The next and the previous cell boundary; positions past the end step by one.
std::size_t NextCellStart(std::string_view text, std::size_t at, TCellCoding coding);
std::size_t PrevCellStart(std::string_view text, std::size_t at, TCellCoding coding);

// Appends the text as UTF-16 for the clipboard: Windows-1252 byte by byte, or
// UTF-8 with U+FFFD for invalid bytes and without a leading byte-order mark.
void AppendUtf16(std::u16string& out, std::string_view text, TCellCoding coding);
