// Scans a document with two highlighters and compares them token by token.
#include "TokenProtocol.h"

#include "FuzzCheck.h"

#include "documents/LineList.h"

#include <string>
#include <vector>

namespace {

struct TToken {
    int start = 0;
    int kind = 0;
    const THighlighterAttributes* attribute = nullptr;

    // The name comparison runs only when both pointers are set: the first half has already ruled
    // out one null against one non-null, and two nulls count as equal.
    bool SameAs(const TToken& other) const
    {
        // Attributes belong to their highlighter; equal roles have equal names.
        const bool sameAttribute = (attribute == nullptr) == (other.attribute == nullptr) &&
                                   (attribute == nullptr || attribute->DisplayName() == other.attribute->DisplayName());
        return start == other.start && kind == other.kind && sameAttribute;
    }
};

struct TScannedLine {
    std::vector<TToken> tokens; // the line-end token last
    // Starts as the mark that ScanLine refuses as a result, so a line that was never scanned
    // cannot pass for a finished one.
    std::int32_t endState = kNotScanned;
};

// Tokens must cover the line up to here and no further: "ab\0cd" ends at 2, a line without NUL at
// its size.
std::size_t ScanEnd(std::string_view line)
{
    const std::size_t nul = line.find('\0');
    return nul == std::string_view::npos ? line.size() : nul;
}

// Walks the current line from StartLine to its end and checks each token against the text.
TScannedLine ScanLine(TCustomHighlighter& highlighter, std::string_view line, int index)
{
    TScannedLine scanned;
    highlighter.StartLine(line, index);
    std::size_t expectedStart = 0;
    while (!highlighter.AtLineEnd()) {
        const std::string text = highlighter.TokenText();
        // expectedStart is the summed length of the tokens so far, so a larger start is a gap and
        // a smaller one an overlap. For "if x" split into "if", " " and "x" the starts are 0, 2
        // and 3, and the line ends at 4.
        FUZZ_CHECK(highlighter.TokenStart() == static_cast<int>(expectedStart));
        // With the bound below this also ends the loop: every token moves expectedStart forward,
        // and it cannot pass the line's end.
        FUZZ_CHECK(!text.empty());
        FUZZ_CHECK(expectedStart + text.size() <= ScanEnd(line));
        FUZZ_CHECK(line.substr(expectedStart, text.size()) == text);
        scanned.tokens.push_back({highlighter.TokenStart(), highlighter.TokenKind(), highlighter.TokenAttribute()});
        expectedStart += text.size();
        highlighter.NextToken();
    }
    FUZZ_CHECK(highlighter.TokenStart() == static_cast<int>(ScanEnd(line)));
    FUZZ_CHECK(highlighter.TokenText().empty());
    scanned.tokens.push_back({highlighter.TokenStart(), highlighter.TokenKind(), highlighter.TokenAttribute()});
    // Read only after the walk, since the state handed to the next line depends on the whole of
    // this one.
    scanned.endState = highlighter.RangeState();
    FUZZ_CHECK(scanned.endState != kNotScanned);
    return scanned;
}

bool SameScan(const TScannedLine& a, const TScannedLine& b)
{
    // Equal sizes let the loop below index both vectors with one counter.
    if (a.endState != b.endState || a.tokens.size() != b.tokens.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.tokens.size(); ++i) {
        if (!a.tokens[i].SameAs(b.tokens[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

void CheckTokenProtocol(TCustomHighlighter& onePass, TCustomHighlighter& perLine, std::string_view document)
{
    TLineList lines;
    lines.LoadFromBytes(document);

    std::vector<TScannedLine> scans;
    onePass.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        scans.push_back(ScanLine(onePass, lines.Line(i), i));
    }

    // Reverse order: any state kept outside the range state would leak from the line below.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (i == 0) {
            perLine.ResetRangeState();
        } else {
            // Replaces whatever line i + 1 left behind. Three lines run as 2, 1, 0, started from
            // scans[1], scans[0] and a reset.
            perLine.SetRangeState(scans[static_cast<std::size_t>(i) - 1].endState);
        }
        FUZZ_CHECK(SameScan(ScanLine(perLine, lines.Line(i), i), scans[static_cast<std::size_t>(i)]));
    }
}
