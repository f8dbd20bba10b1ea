// The one walk from a line to runs of one look: tokens, neighbours of one look merged, and the fill after a NUL.
#pragma once

#include "highlight/Highlighter.h"
#include "render/ViewColors.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

// A look table for the walk. Token gives the look of a token's attribute (a null
// attribute for plain text), Fill the look of the text after a NUL, from the
// attribute of the last token before it. Looks are compared with ==, so a table may
// hand out small ids instead of whole looks.
//
//   struct TLooks {
//       TLook Token(const THighlighterAttributes* attribute);
//       TLook Fill(const THighlighterAttributes* lastToken);
//   };

// The looks the view draws a line in: the colours of ViewColors.
class TLineLooks {
public:
    // highlighter may be null; its default attributes must outlive the table.
    TLineLooks(const TCustomHighlighter* highlighter, TColor lineBackground, bool activeCaretLine, TColor fontColor)
        : m_lineBackground(lineBackground), m_fontColor(fontColor), m_activeCaretLine(activeCaretLine)
    {
        if (highlighter != nullptr) {
            m_whitespace = highlighter->DefaultAttribute(daWhitespace);
            m_comment = highlighter->DefaultAttribute(daComment);
        }
    }

    TTokenLook Token(const THighlighterAttributes* attribute) const
    {
        return TokenLook(attribute, m_lineBackground, m_activeCaretLine, m_fontColor);
    }
    // Text after a NUL has no style, in the colours of the comment or whitespace attribute.
    TTokenLook Fill(const THighlighterAttributes* lastToken) const
    {
        TTokenLook look = Token(FillAttribute(lastToken, m_comment, m_whitespace));
        look.style = {};
        return look;
    }

private:
    const THighlighterAttributes* m_whitespace = nullptr;
    const THighlighterAttributes* m_comment = nullptr;
    TColor m_lineBackground;
    TColor m_fontColor;
    bool m_activeCaretLine;
};

// Where a walk over tokens stopped.
struct TTokenRunsEnd {
    std::size_t end = 0; // the end of the line's tokens (a NUL or the text's end), or past a line break
    const THighlighterAttributes* lastToken = nullptr; // the last token's attribute, for the fill
    bool stopped = false;   // a token started at the limit, so the rest was not asked for
    bool lineBreak = false; // ended by a line break token (only when breaks end lines)
};

// Hands out the runs of the tokens from the highlighter's current one: onRun(begin, end, look)
// for each stretch [begin, end) of text where neighbouring tokens share a look, in order, never
// empty. Stops at the line end, or before the first token that starts at or past stopAt. With
// kBreaksEndLines, a token that starts with CR or LF ends the walk after it and is no run: the
// Pascal scanner scans a block of lines that way, and the caller goes on with the next line.
template <bool kBreaksEndLines, typename THighlighter, typename TLooks, typename TOnRun>
TTokenRunsEnd TokenRuns(THighlighter& h, std::string_view text, TLooks& looks, TOnRun&& onRun,
                        std::size_t stopAt = std::string_view::npos)
{
    TTokenRunsEnd result;
    decltype(looks.Token(nullptr)) runLook{};
    bool open = false;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    while (!h.AtLineEnd()) {
        const auto start = static_cast<std::size_t>(h.TokenStart());
        if (start >= stopAt) [[unlikely]] {
            result.stopped = true;
            break;
        }
        const THighlighterAttributes* attribute = h.TokenAttribute();
        h.NextToken();
        const auto end = std::min(static_cast<std::size_t>(h.TokenStart()), text.size());
        if constexpr (kBreaksEndLines) {
            if (end > start && (text[start] == '\r' || text[start] == '\n')) {
                if (open) {
                    onRun(runStart, runEnd, runLook);
                }
                result.end = end;
                result.lineBreak = true;
                return result;
            }
        }
        result.lastToken = attribute;
        if (end <= start) {
            continue;
        }
        const auto look = looks.Token(attribute);
        if (!open || !(look == runLook)) {
            if (open) {
                onRun(runStart, runEnd, runLook);
            }
            runStart = start;
            runLook = look;
            open = true;
        }
        runEnd = end;
    }
    if (open) {
        onRun(runStart, runEnd, runLook);
    }
    result.end = static_cast<std::size_t>(h.TokenStart());
    return result;
}

// The runs of one line: the tokens of the highlighter (null for plain text, one run in the
// plain look), then the text after a NUL in the fill look. The caller has set the
// highlighter's start state: the end state of the line above. lineIndex is the line's
// number for StartLine. With a stopAt limit the walk may stop early, without the fill;
// the runs still cover every byte before the limit.
template <typename THighlighter, typename TLooks, typename TOnRun>
void LineRuns(THighlighter* h, std::string_view text, int lineIndex, TLooks& looks, TOnRun&& onRun,
              std::size_t stopAt = std::string_view::npos)
{
    if (h == nullptr) {
        if (!text.empty()) {
            onRun(std::size_t{0}, text.size(), looks.Token(nullptr));
        }
        return;
    }
    h->StartLine(text, lineIndex);
    const TTokenRunsEnd end = TokenRuns<false>(*h, text, looks, onRun, stopAt);
    if (!end.stopped && end.end < text.size()) {
        onRun(end.end, text.size(), looks.Fill(end.lastToken));
    }
}
