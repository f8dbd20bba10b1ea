// Colour resolution: line background, token colours on plain and caret lines, the fill after a NUL.
#include "render/ViewColors.h"

#include "highlight/Highlighter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the free functions that settle colours before text is painted: one background per line,
// then the look of each token over that background, then the attribute for the fill. The result of
// LineBackground is meant to be the second argument of TokenLook, but here a fixed colour is
// passed so that each step is tested alone. Tables hold the cases, and their text names the
// failing row.
constexpr TColor kActive = 0x00E1FFFF;
constexpr TColor kView = clWindow;
constexpr TColor kFont = clWindowText;

// The caller must hold the returned pointer for as long as TokenLook reads the raw one taken from
// get().
std::unique_ptr<THighlighterAttributes> Attribute(TColor foreground, TColor background, TFontStyles style = {})
{
    auto attribute = std::make_unique<THighlighterAttributes>("A");
    attribute->SetForeground(foreground);
    attribute->SetBackground(background);
    attribute->SetStyle(style);
    return attribute;
}

TEST(ViewColors, LineBackground)
{
    // No background is set here, and a row below expects the view colour for it, so a fresh
    // attribute must count as having none.
    const THighlighterAttributes plainSpace("Space");
    THighlighterAttributes greySpace("Space");
    greySpace.SetBackground(clSilver);
    struct Case {
        const char* what;
        bool caretLine;
        TColor active;
        const THighlighterAttributes* whitespace;
        TColor expected;
    };
    // The rows fix the precedence: active colour on the caret line, then whitespace background,
    // then view colour. In the second row clNone switches the active colour off, so the caret line
    // falls through to clSilver.
    const Case cases[] = {
        {"caret line with an active colour", true, kActive, &greySpace, kActive},
        {"caret line without an active colour", true, clNone, &greySpace, clSilver},
        {"other line takes the whitespace background", false, kActive, &greySpace, clSilver},
        {"whitespace without a background", false, kActive, &plainSpace, kView},
        {"no whitespace attribute", false, kActive, nullptr, kView},
        {"caret line, nothing else", true, clNone, nullptr, kView},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineBackground(c.caretLine, c.active, c.whitespace, kView), c.expected) << c.what;
    }
}

TEST(ViewColors, TokenLook)
{
    const TFontStyles bold{TFontStyle::fsBold};
    struct Case {
        const char* what;
        TColor foreground;
        TColor background;
        bool activeCaretLine;
        TTokenLook expected;
    };
    // clGray is the line background passed in below. The last row has clSilver of its own and
    // still expects clGray, because the active caret line wins.
    const Case cases[] = {
        {"own colours", clNavy, clSilver, false, {clNavy, clSilver, bold}},
        {"no foreground: font colour", clNone, clSilver, false, {kFont, clSilver, bold}},
        {"no background: line background", clNavy, clNone, false, {clNavy, clGray, bold}},
        {"active caret line overrides the background", clNavy, clSilver, true, {clNavy, clGray, bold}},
    };
    for (const Case& c : cases) {
        const auto attribute = Attribute(c.foreground, c.background, bold);
        EXPECT_EQ(TokenLook(attribute.get(), clGray, c.activeCaretLine, kFont), c.expected) << c.what;
    }
    // Without an attribute the font colour, the line background and an empty style set remain. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(TokenLook(nullptr, clGray, true, kFont), (TTokenLook{kFont, clGray, {}}));
}

TEST(ViewColors, FillAfterNulFollowsTheLastToken)
{
    const THighlighterAttributes comment("Comment");
    const THighlighterAttributes space("Space");
    const THighlighterAttributes other("Other");
    // The result is compared by address, so two attributes with equal colours would still count as
    // different.
    EXPECT_EQ(FillAttribute(&comment, &comment, &space), &comment);
    EXPECT_EQ(FillAttribute(&other, &comment, &space), &space);
    EXPECT_EQ(FillAttribute(nullptr, &comment, &space), &space);
    EXPECT_EQ(FillAttribute(nullptr, nullptr, &space), &space); // no comment role: never confused with "no token"
    EXPECT_EQ(FillAttribute(&other, &comment, nullptr), nullptr);
}

} // namespace
