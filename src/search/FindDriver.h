// The part of find-and-select that needs no window: which match to select.
#pragma once

#include "search/BufferCoord.h"
#include "search/TextSearch.h"

#include <optional>
#include <string>

class TLineList;

struct TFindMatch {
    TBufferCoord Start; // first character of the match
    int Length = 0;

    friend constexpr bool operator==(const TFindMatch& a, const TFindMatch& b) = default;
};

// The first match from the caret in the direction of tsoBackwards, or none. A
// forward search takes matches starting at or after the caret, a backward one
// matches ending at or before it; neither wraps around. Lines the caret may stand
// on beyond the document read as empty. Hands the options and the pattern to the
// engine; an empty pattern finds nothing without touching it.
std::optional<TFindMatch> FindMatch(const TLineList& lines, TTextSearchCustom& engine, const std::string& pattern,
                                    TTextSearchOptions options, TBufferCoord caret);

// Where the caret stands once the match is selected: after it for a forward
// search, before it for a backward one, so that the next find in the same
// direction goes on from there.
TBufferCoord CaretAfterFind(const TFindMatch& match, TTextSearchOptions options);
