// The highlighter's state at the start of each line a file search kept, so a list of matches can colour a line as the document does.
#pragma once

#include "documents/DocumentKind.h"
#include "grep/FileGrep.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TCustomHighlighter;
class TStream;

// A line found inside a comment that began lines before is coloured as a comment only
// when its start state is known, and that takes a scan of every line before it. This
// scan runs for files with stored lines only, after their search, so files without a
// match cost nothing. One per worker thread; it keeps its highlighters.
class TMatchLineStates {
public:
    // Texts longer than this keep no states (their lines are coloured as if alone):
    // a scan that long would hold up the search.
    static constexpr std::int64_t kMaxText = 64 << 20;

    TMatchLineStates();
    ~TMatchLineStates();
    TMatchLineStates(const TMatchLineStates&) = delete;
    TMatchLineStates& operator=(const TMatchLineStates&) = delete;

    // Fills result.lineStates, one per entry of result.lines, scanning `text` (the text
    // the search searched, read from position 0) with the highlighter a document window
    // binds for `kind`. Leaves it empty when the text is too long or cannot be read again.
    void Fill(TStream& text, TDocumentKind kind, TGrepFileResult& result);

private:
    TCustomHighlighter& HighlighterFor(TDocumentKind kind);

    std::array<std::unique_ptr<TCustomHighlighter>, 2> m_highlighters;
    std::vector<std::int64_t> m_lines;
};
