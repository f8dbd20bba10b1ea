// A match row's line is coloured from the state it starts in within its file, as the document window colours it.
#include "app/SearchResultDelegate.h"

#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks which colours the delegate gives the pieces of a match row when its line begins inside a
// comment, in normal code, in a form's binary data or in an unknown state. Each case builds a file
// result with a single line and a single match, asks the delegate for the pieces and compares
// their foreground with the comment colour, which is taken from the highlighters themselves so
// that a changed palette does not break the test.
TColor CommentColour()
{
    TPasHighlighter pas;
    StyleAsDocument(pas);
    TDfmHighlighter dfm;
    StyleAsDocument(dfm);
    // One colour for both, so a row's look says "comment" whichever highlighter drew it.
    EXPECT_EQ(pas.DefaultAttribute(daComment)->Foreground(), dfm.DefaultAttribute(daComment)->Foreground());
    return pas.DefaultAttribute(daComment)->Foreground();
}

TEST(SearchResultDelegate, ALineIsColouredFromTheStateItStartsInWithinItsFile)
{
    const TColor comment = CommentColour();
    const struct {
        const char* name;
        const char* path;
        std::string line;
        std::optional<std::int32_t> state; // none: the search kept no states
        bool allComment;
        bool matchComment;
    } cases[] = {
        {"inside a brace comment", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsBraceComment),
         true, true},
        {"inside a (* comment", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsParenComment),
         true, true},
        {"after the comment closes", "/base/a.pas", "} Target := 1;",
         static_cast<std::int32_t>(TPasRangeState::rsBraceComment), false, false},
        {"code", "/base/a.pas", "  Target := 1;", static_cast<std::int32_t>(TPasRangeState::rsNormal), false, false},
        {"no state kept: the line alone", "/base/a.pas", "  Target := 1;", std::nullopt, false, false},
        {"a form's binary data", "/base/b.dfm", "    0A0B Target", static_cast<std::int32_t>(TDfmRangeState::rsComment),
         true, true},
    };
    const TSearchResultDelegate delegate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGrepFileResult file;
        file.path = c.path;
        file.lines.push_back(c.line);
        // Columns count from 1 while find counts from 0: in "  Target := 1;" the word is found at
        // 2 and gets column 3.
        const auto column = static_cast<std::int64_t>(c.line.find("Target")) + 1;
        file.matches.push_back({12, column, 6, 0});
        // Without a state the list stays empty, which is how a result looks when the search kept
        // none.
        if (c.state) {
            file.lineStates.push_back(*c.state);
        }
        const std::vector<TMatchRowPiece> pieces = delegate.Pieces(file, file.matches[0]);
        ASSERT_FALSE(pieces.empty());
        bool allComment = true;
        // Stays empty until a marked piece is met, so a row that marks nothing fails below instead
        // of passing as "not a comment".
        std::optional<bool> matchComment;
        std::string text;
        for (const TMatchRowPiece& piece : pieces) {
            // begin and end are byte offsets into the line, with end just behind the piece.
            text += c.line.substr(piece.begin, piece.end - piece.begin);
            allComment = allComment && piece.look.foreground == comment;
            if (piece.marked) {
                EXPECT_EQ(c.line.substr(piece.begin, piece.end - piece.begin), "Target");
                matchComment = piece.look.foreground == comment;
            }
        }
        // The joined pieces must give the whole line, which rules out gaps, overlaps and a wrong
        // order.
        EXPECT_EQ(text, c.line);
        EXPECT_EQ(allComment, c.allComment);
        ASSERT_TRUE(matchComment.has_value());
        EXPECT_EQ(*matchComment, c.matchComment);
    }
}

} // namespace
