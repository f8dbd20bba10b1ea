// Laying forms out: alignment order, margins, client sizes, pages, icons, menus and absurd values.
#include "FormPictureCheck.h"

#include "forms/FormFile.h"
#include "forms/FormLayout.h"
#include "forms/FormTextReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lays out small forms written as text in the tests and compares the resulting rectangles, tabs,
// menu entries and captions with numbers worked out by hand. Lay reads the text, expects no
// complaint from the reader and returns the layout; the file name passed along lets one test cover
// .dfm, .lfm and .fmx forms. Named then finds a control by parsing the same text again, and
// Relative moves its bounds to the client area's corner. A test must therefore hand Named exactly
// the text it gave to Lay. Child builds the nested objects, so that each test's form stays
// readable beside its numbers.
TFormLayout Lay(const std::string& text, const std::string& name = "form.dfm")
{
    const TFormFile file = ReadFormFile(text, name);
    // The message is streamed only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(file.tree.messages.empty()) << file.tree.messages.front();
    return LayOutForm(file);
}

// A laid out control carries the index of its object, not its name, so the text is parsed again
// and the name looked up at that index. With a different text the indexes would point at other
// objects. The result refers into layout, which must outlive it.
const TLaidOutControl& Named(const TFormLayout& layout, const std::string& text, const std::string& name)
{
    const TFormTree tree = ReadFormText(text);
    for (const TLaidOutControl& c : layout.controls) {
        if (tree.objects[static_cast<std::size_t>(c.object)].name == name) {
            return c;
        }
    }
    // Static, because a reference to it is returned. ADD_FAILURE does not leave the test, so the
    // caller goes on with this default control and its own checks still run.
    static const TLaidOutControl kNone;
    ADD_FAILURE() << name;
    return kNone;
}

// The body goes in unchanged between the header and the end line, so it must be empty or finish
// with a line break. Objects nest by passing one Child's result as part of another's body; the
// indentation does not follow the depth.
std::string Child(const std::string& name, const std::string& cls, const std::string& body)
{
    return "  object " + name + ": " + cls + "\n" + body + "  end\n";
}

// Relative to the client area's corner, as the file counts.
TFormRect Relative(const TFormLayout& layout, const TLaidOutControl& c)
{
    return {c.bounds.x - layout.clientArea.x, c.bounds.y - layout.clientArea.y, c.bounds.w, c.bounds.h};
}

TEST(FormLayout, AlignsInVclOrder)
{
    // Saved positions decide the order within one kind, not the file's order.
    const std::string text = "object F: TForm\n  Caption = 'x'\n  ClientWidth = 300\n  ClientHeight = 200\n" +
                             Child("C", "TPanel", "    Align = alClient\n") +
                             Child("T2", "TPanel", "    Top = 50\n    Height = 20\n    Align = alTop\n") +
                             Child("T1", "TPanel", "    Top = 0\n    Height = 30\n    Align = alTop\n") +
                             Child("B", "TPanel", "    Height = 10\n    Align = alBottom\n") +
                             Child("R", "TPanel", "    Width = 40\n    Align = alRight\n") +
                             Child("L", "TPanel",
                                   "    Width = 50\n    Align = alLeft\n    AlignWithMargins = True\n"
                                   "    Margins.Left = 5\n") +
                             Child("S", "TStatusBar", "    Height = 19\n") + "end\n";
    const TFormLayout layout = Lay(text);
    struct TExpected {
        const char* name;
        TFormRect rect;
    };
    // Top and bottom panels come first and leave y 50 to 171, a height of 121. L keeps its width
    // of 50, starts at its left margin of 5 and loses 3 above and below: y 53, height 115. With 3
    // more on its right it uses up 58, R begins at 300 - 40 = 260, and C gets the rest, 260 - 58 =
    // 202. S has no Align in the text and still docks at the bottom, below B.
    const TExpected expected[] = {
        {"T1", {0, 0, 300, 30}},  {"T2", {0, 30, 300, 20}},  {"S", {0, 181, 300, 19}}, {"B", {0, 171, 300, 10}},
        {"L", {5, 53, 50, 115}}, {"R", {260, 50, 40, 121}}, {"C", {58, 50, 202, 121}},
    };
    for (const TExpected& e : expected) {
        const TFormRect r = Relative(layout, Named(layout, text, e.name));
        EXPECT_EQ(r.x, e.rect.x) << e.name;
        EXPECT_EQ(r.y, e.rect.y) << e.name;
        EXPECT_EQ(r.w, e.rect.w) << e.name;
        EXPECT_EQ(r.h, e.rect.h) << e.name;
    }
}

TEST(FormLayout, ClientSizeAndPadding)
{
    struct TCase {
        const char* what;
        std::string text;
        double width;
        double height;
    };
    // A saved client size wins over Width = 9. Without one, 16 is taken off the width and 39 off
    // the height: 416 x 339 gives 400 x 300. The frame has no such border to lose and keeps 200 x
    // 100. Sizes out of range end at kMaxFormExtent or 0.
    const TCase cases[] = {
        {"client size saved", "object F: TForm\n  Caption = ''\n  ClientWidth = 400\n  ClientHeight = 300\n  Width = 9\nend\n",
         400, 300},
        {"window size less the frame", "object F: TForm\n  Caption = ''\n  Width = 416\n  Height = 339\nend\n", 400, 300},
        {"frame: no title bar", "object F: TFrame1\n  Width = 200\n  Height = 100\n  TabOrder = 0\nend\n", 200, 100},
        {"absurd size clamped", "object F: TForm\n  Caption = ''\n  ClientWidth = 2147483647\n  ClientHeight = -5\nend\n",
         kMaxFormExtent, 0},
    };
    for (const TCase& c : cases) {
        const TFormLayout layout = Lay(c.text);
        EXPECT_EQ(layout.clientArea.w, c.width) << c.what;
        EXPECT_EQ(layout.clientArea.h, c.height) << c.what;
    }
    // The border of 2 applies on all four sides and the padding of 7 only at the top. Q thus
    // starts at (2, 2 + 7) and measures 100 - 4 = 96 by 100 - 4 - 7 = 89. BevelOuter is switched
    // off so that no bevel enters these sums.
    const std::string padded = "object F: TForm\n  Caption = ''\n  ClientWidth = 100\n  ClientHeight = 100\n" +
                               Child("P", "TPanel",
                                     "    Align = alClient\n    BevelOuter = bvNone\n    Padding.Top = 7\n"
                                     "    BorderWidth = 2\n" +
                                         Child("Q", "TPanel", "    Align = alClient\n")) +
                               "end\n";
    const TFormLayout layout = Lay(padded);
    const TFormRect q = Relative(layout, Named(layout, padded, "Q"));
    EXPECT_EQ(q.x, 2);
    EXPECT_EQ(q.y, 9);
    EXPECT_EQ(q.w, 96);
    EXPECT_EQ(q.h, 89);
}

TEST(FormLayout, PagesMenusAndIcons)
{
    const std::string text =
        "object F: TForm\n  Caption = 'T'\n  ClientWidth = 300\n  ClientHeight = 200\n" +
        Child("PC", "TPageControl",
              "    Width = 200\n    Height = 100\n    ActivePage = B\n" + Child("A", "TTabSheet", "    Caption = 'A'\n") +
                  Child("B", "TTabSheet", "    Caption = 'B'\n" + Child("E", "TEdit", "")) +
                  Child("H", "TTabSheet", "    TabVisible = False\n")) +
        Child("M", "TMainMenu",
              "    Left = 10\n" + Child("F1", "TMenuItem", "      Caption = '&File && more'\n") +
                  Child("S1", "TMenuItem", "      Caption = '-'\n")) +
        Child("T", "TTimer", "    DesignInfo = 1310740\n") + "end\n";
    const TFormLayout layout = Lay(text);
    // H is a page with TabVisible = False and gets no tab, which leaves A and B. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(layout.tabs.size(), 2u);
    EXPECT_FALSE(layout.tabs[0].active);
    EXPECT_TRUE(layout.tabs[1].active);
    // Visibility follows the active page: A is hidden, while B is shown together with the edit
    // inside it.
    EXPECT_FALSE(Named(layout, text, "A").shown);
    EXPECT_TRUE(Named(layout, text, "B").shown);
    EXPECT_TRUE(Named(layout, text, "E").shown);
    // The '-' item lies beside F1 in the menu but makes no entry in the bar. In the caption a
    // single & disappears and a doubled one becomes one &.
    ASSERT_EQ(layout.menu.size(), 1u);
    EXPECT_EQ(layout.menu[0].caption, "File & more");
    EXPECT_GT(layout.menuBar.h, 0);
    const TLaidOutControl& timer = Named(layout, text, "T");
    EXPECT_EQ(timer.kind, TControlKind::ckNonVisual);
    // 1310740 is 20 * 65536 + 20, so both halves give 20.
    EXPECT_EQ(Relative(layout, timer).x, 20); // DesignInfo: left in the low half, top in the high half
    EXPECT_EQ(Relative(layout, timer).y, 20);
    // Menu items belong to their menu and are not drawn.
    EXPECT_EQ(layout.controls.size(), 8u);
}

TEST(FormLayout, SeparatorsAreLinesWithoutCaptions)
{
    struct TCase {
        const char* name;
        const char* fileName;
        std::string text;
        bool separator;
    };
    // Left open on purpose: the form and the tool bar are closed by the last two end lines that
    // button appends, after the one for X itself.
    const std::string toolBar = "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  object B: TToolBar\n";
    // Every tool button has the same caption and the same width of 8, so only its Style can make
    // the difference between a separator and a button.
    const auto button = [&](const std::string& body) {
        return toolBar + "    object X: TToolButton\n      Left = 0\n      Width = 8\n      Caption = 'Separator1'\n" + body +
               "    end\n  end\nend\n";
    };
    const auto fmxItem = [](const std::string& text) {
        return "object F: TForm\n  object Bar: TMenuBar\n    Size.Width = 200\n    Size.Height = 20\n"
               "    object X: TMenuItem\n      Text = '" +
               text + "'\n      Size.Width = 50\n      Size.Height = 8\n    end\n  end\nend\n";
    };
    const TCase cases[] = {
        {"ToolSeparator", "form.dfm", button("      Style = tbsSeparator\n"), true},
        {"ToolDivider", "form.lfm", button("      Style = tbsDivider\n"), true},
        {"ToolButton", "form.dfm", button("      Style = tbsButton\n"), false},
        {"PlainToolButton", "form.dfm", button(""), false},
        {"FmxMenuLine", "form.fmx", fmxItem("-"), true},
        {"FmxMenuEntry", "form.fmx", fmxItem("Datei"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormLayout layout = Lay(c.text, c.fileName);
        const TLaidOutControl& x = Named(layout, c.text, "X");
        // Both checks compare with the expected flag, so they work in both directions: a separator
        // must lose its caption although the text has one, and an ordinary button or entry must
        // keep it.
        EXPECT_EQ(x.kind == TControlKind::ckSeparator, c.separator);
        EXPECT_EQ(x.caption.empty(), c.separator);
    }
}

TEST(FormLayout, FireMonkeyAndLazarusBounds)
{
    const std::string fmx = "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n" +
                            Child("B", "TButton",
                                  "    Position.X = 10.5\n    Position.Y = 20\n    Size.Width = 80\n    Size.Height = 22\n") +
                            "end\n";
    const TFormLayout fmxLayout = Lay(fmx, "form.fmx");
    const TFormRect b = Relative(fmxLayout, Named(fmxLayout, fmx, "B"));
    // FireMonkey positions may be fractions, and the half must survive the layout unrounded.
    EXPECT_EQ(b.x, 10.5);
    EXPECT_EQ(b.w, 80);

    // E is anchored to the label on both axes, so its saved Left = 0 and Top = 30 must not count.
    // asrBottom names the far side of the reference, which is the right edge on the horizontal
    // axis.
    const std::string lfm = "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n" +
                            Child("L", "TLabel", "    Left = 8\n    Top = 0\n    Width = 40\n    Height = 15\n") +
                            Child("E", "TEdit",
                                  "    AnchorSideLeft.Control = L\n    AnchorSideLeft.Side = asrBottom\n"
                                  "    AnchorSideTop.Control = L\n    Left = 0\n    Top = 30\n    Width = 50\n"
                                  "    Height = 23\n    BorderSpacing.Left = 6\n") +
                            Child("K", "TButton",
                                  "    AnchorSideRight.Control = Owner\n    AnchorSideRight.Side = asrBottom\n"
                                  "    Anchors = [akTop, akRight]\n    Width = 75\n    Height = 25\n"
                                  "    BorderSpacing.Around = 8\n") +
                            "end\n";
    const TFormLayout lcl = Lay(lfm, "form.lfm");
    const TFormRect e = Relative(lcl, Named(lcl, lfm, "E"));
    // The label ends at 8 + 40 = 48, and BorderSpacing.Left adds 6.
    EXPECT_EQ(e.x, 54); // right of the label, plus the spacing
    EXPECT_EQ(e.y, 0);  // top edge with the label's
    // K hangs on the right edge of the form and keeps its width: 200 - 8 - 75 = 117.
    EXPECT_EQ(Relative(lcl, Named(lcl, lfm, "K")).x, 117);
}

TEST(FormLayout, AbsurdTreesStayBounded)
{
    // Ten thousand panels, each inside the one before, with a position at the top of the int range
    // and a negative width. Lay expects no message from the reader, so the depth limit tested here
    // is the layout's own.
    std::string deep = "object F: TForm\n  Caption = ''\n";
    for (int i = 0; i < 10000; ++i) {
        deep += "object P" + std::to_string(i) + ": TPanel\n  Left = 2147483647\n  Width = -9\n";
    }
    for (int i = 0; i < 10000; ++i) {
        deep += "end\n";
    }
    deep += "end\n";
    const TFormLayout layout = Lay(deep);
    // The form itself accounts for the one control above kMaxLayoutDepth. All that is cut off
    // below shares a single message instead of one for each panel.
    EXPECT_EQ(layout.controls.size(), static_cast<std::size_t>(kMaxLayoutDepth) + 1);
    ASSERT_EQ(layout.messages.size(), 1u);
    // StrayControl also refuses negative sizes, so this shows that Width = -9 was corrected and
    // that the huge Left was brought back near each parent.
    EXPECT_EQ(StrayControl(layout), -1);
}

} // namespace
