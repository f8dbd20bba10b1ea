// Positions, selections and word bounds of a view, free of any drawing.
#pragma once

#include "highlight/CharSet.h"
#include "view/TextCells.h"

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class TLineList;

// 0-based line and byte; the byte may lie past the line's end (virtual space).
struct TViewPosition {
    int line = 0;
    std::size_t byte = 0;
    friend auto operator<=>(const TViewPosition&, const TViewPosition&) = default;
};

// The bytes from begin to end (begin <= end), lines joined by CR LF; virtual
// space past a line's end contributes nothing.
std::string SelectedBytes(const TLineList& lines, TViewPosition begin, TViewPosition end);

// A byte counts as a word byte when it is a letter, digit or "_" that the
// highlighter's identifier set holds and its word-break set does not.
bool IsWordByte(unsigned char c, const TCharSet& identifierChars, const TCharSet& wordBreakChars);

// The word at or just before byte `at`, as [first, last) on cell boundaries; a
// single non-word cell when there is no word there; empty at the end of the line with no word before it.
std::pair<std::size_t, std::size_t> WordBounds(std::string_view text, std::size_t at, const TCharSet& identifierChars,
                                               const TCharSet& wordBreakChars,
                                               TCellCoding coding = TCellCoding::ccWindows1252);

// Where End goes from `caret` when the enhanced End key is on: first just after
// the last non-blank byte, from there to the very end.
std::size_t EnhancedEnd(std::string_view text, std::size_t caret);
