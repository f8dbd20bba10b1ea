// Comparing two versions of a form: each kind of change as its line, layout noise hidden or shown,
// and a binary form equal to its text form.
#include "documents/FormEncoder.h"
#include "forms/FormDiff.h"
#include "forms/FormFile.h"
#include "forms/FormTextReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small dialog; each case edits a copy of it.
const std::string kBase = "object Form1: TForm1\n"
                          "  Caption = 'Kunde'\n"
                          "  ClientHeight = 200\n"
                          "  ClientWidth = 300\n"
                          "  PixelsPerInch = 96\n"
                          "  TextHeight = 13\n"
                          "  object Panel1: TPanel\n"
                          "    Left = 0\n"
                          "    Width = 300\n"
                          "    object Edit1: TEdit\n"
                          "      Left = 8\n"
                          "      Text = 'a'\n"
                          "    end\n"
                          "    object Button1: TButton\n"
                          "      Left = 100\n"
                          "      Caption = 'OK'\n"
                          "    end\n"
                          "  end\n"
                          "  object Panel2: TPanel\n"
                          "    Top = 100\n"
                          "  end\n"
                          "  object Grid: TDBGrid\n"
                          "    Columns = <\n"
                          "      item\n"
                          "        FieldName = 'A'\n"
                          "        Width = 64\n"
                          "      end\n"
                          "      item\n"
                          "        FieldName = 'B'\n"
                          "        Width = 64\n"
                          "      end>\n"
                          "    Options = [dgTitles, dgEditing]\n"
                          "    Zoom = 1.5\n"
                          "  end\n"
                          "end\n";

// Only the first match is replaced, so a text that occurs twice needs more context: "Width = 64"
// alone would hit column 'A', and "'B'\n        Width = 64" reaches the second one. A text that is
// not found fails the test but returns the form unedited. The parameter is a copy, so kBase stays
// as it is for the next case.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Reads both texts, compares the trees and turns each change into its line. The lines keep the
// order in which DiffForms returns them, so the expectations fix that order as well as the
// wording.
std::vector<std::string> Lines(const std::string& before, const std::string& after, bool all = false)
{
    const TFormTree oldTree = ReadFormText(before);
    const TFormTree newTree = ReadFormText(after);
    // A message from the reader would mean that a case edited the form into something malformed,
    // and the comparison would then run on a damaged tree.
    EXPECT_TRUE(oldTree.messages.empty() && newTree.messages.empty());
    std::vector<std::string> lines;
    for (const TFormChange& change : DiffForms(oldTree, newTree, {all})) {
        lines.push_back(FormChangeLine(change));
    }
    return lines;
}

using TLines = std::vector<std::string>;

// Because an empty allLines stands for "the same as lines", a case cannot say that changes vanish
// once the noise is shown.
struct TDiffCase {
    const char* name;
    std::string after;
    TLines lines;
    TLines allLines; // with the noise shown; the same as lines when empty
};

// Each case edits kBase and is compared with it twice, with the layout noise hidden and then
// shown.
TEST(FormDiff, EachKindOfChangeAsItsLine)
{
    // These two blocks repeat the text of kBase with its exact indentation, because Replaced finds
    // them by plain comparison. An edit to Edit1 or Button1 in kBase must be made here too.
    const std::string edit = "    object Edit1: TEdit\n      Left = 8\n      Text = 'a'\n    end\n";
    const std::string button = "    object Button1: TButton\n      Left = 100\n      Caption = 'OK'\n    end\n";
    // A rename is recognised while the rest of the component is equal: with Left = 100 kept,
    // OKButton is one "*" line, with Left = 101 it is a removal and an addition. Scaling goes by
    // the ratio of PixelsPerInch: 120 / 96 = 1.25, so 200 → 250 and 300 → 375 are noise, while 300
    // → 400 is shown. Collection items count from 0, so Columns[1] is the second, but places under
    // a parent count from 1.
    const TDiffCase cases[] = {
        {"Equal", kBase, {}, {}},
        {"PropertyChanged", Replaced(kBase, "Text = 'a'", "Text = 'b'"), {"~ Form1.Panel1.Edit1.Text: 'a' → 'b'"}, {}},
        {"PropertyAddedAndRemoved", Replaced(kBase, "      Left = 8\n", "      Hint = 'It''s #1'#13#10\n"),
         {"~ Form1.Panel1.Edit1.Hint: (none) → 'It''s #1'#13#10", "~ Form1.Panel1.Edit1.Left: 8 → (none)"},
         {}},
        {"ComponentAdded", Replaced(kBase, button, button + "    object Button2: TButton\n      Left = 180\n    end\n"),
         {"+ Form1.Panel1.Button2 (TButton)"},
         {}},
        {"ComponentRemovedWithItsChildren", Replaced(kBase, "  object Panel1: TPanel\n    Left = 0\n    Width = 300\n" + edit + button + "  end\n", ""),
         {"- Form1.Panel1 (TPanel)", "- Form1.Panel1.Edit1 (TEdit)", "- Form1.Panel1.Button1 (TButton)"},
         {}},
        {"MovedToAnotherParent", Replaced(Replaced(kBase, button, ""), "    Top = 100\n", "    Top = 100\n" + button),
         {"> Form1.Panel1.Button1 moved to Form1.Panel2"},
         {}},
        {"Renamed", Replaced(kBase, "object Button1: TButton", "object OKButton: TButton"),
         {"* Form1.Panel1.Button1 renamed to Form1.Panel1.OKButton"},
         {}},
        {"RenamedAndChangedIsRemovedAndAdded",
         Replaced(kBase, "object Button1: TButton\n      Left = 100", "object OKButton: TButton\n      Left = 101"),
         {"- Form1.Panel1.Button1 (TButton)", "+ Form1.Panel1.OKButton (TButton)"},
         {}},
        {"Reordered", Replaced(kBase, edit + button, button + edit), {"> Form1.Panel1.Button1 moved to place 1 in Form1.Panel1"}, {}},
        {"ClassChanged", Replaced(kBase, "Button1: TButton", "Button1: TBitBtn"), {"~ Form1.Panel1.Button1 class: TButton → TBitBtn"}, {}},
        {"CollectionItemChanged", Replaced(kBase, "'B'\n        Width = 64", "'B'\n        Width = 80"),
         {"~ Form1.Grid.Columns[1].Width: 64 → 80"},
         {}},
        {"CollectionItemAdded", Replaced(kBase, "Width = 64\n      end>", "Width = 64\n      end\n      item\n        FieldName = 'C'\n      end>"),
         {"~ Form1.Grid.Columns[2]: (none) → <item FieldName = 'C'; end>"},
         {}},
        {"SetOrderAndNumberSpellingAreNoChange",
         Replaced(Replaced(kBase, "[dgTitles, dgEditing]", "[dgEditing, dgTitles]"), "Zoom = 1.5", "Zoom = 1.50"),
         {},
         {}},
        {"ExplicitBoundsAreNoise", Replaced(kBase, "      Left = 8\n", "      Left = 8\n      ExplicitLeft = 8\n      ExplicitWidth = 121\n"),
         {},
         {"~ Form1.Panel1.Edit1.ExplicitLeft: (none) → 8", "~ Form1.Panel1.Edit1.ExplicitWidth: (none) → 121"}},
        {"ScalingIsNoise",
         Replaced(Replaced(Replaced(kBase, "ClientHeight = 200", "ClientHeight = 250"), "ClientWidth = 300", "ClientWidth = 375"),
                  "PixelsPerInch = 96\n  TextHeight = 13", "PixelsPerInch = 120\n  TextHeight = 16"),
         {},
         {"~ Form1.ClientHeight: 200 → 250", "~ Form1.ClientWidth: 300 → 375", "~ Form1.PixelsPerInch: 96 → 120",
          "~ Form1.TextHeight: 13 → 16"}},
        {"AClientSizeBeyondTheScalingIsShown",
         Replaced(Replaced(kBase, "ClientWidth = 300", "ClientWidth = 400"), "PixelsPerInch = 96", "PixelsPerInch = 120"),
         {"~ Form1.ClientWidth: 300 → 400"},
         {"~ Form1.ClientWidth: 300 → 400", "~ Form1.PixelsPerInch: 96 → 120"}},
        {"AClientSizeWithoutScalingIsShown", Replaced(kBase, "ClientWidth = 300", "ClientWidth = 301"),
         {"~ Form1.ClientWidth: 300 → 301"},
         {}},
    };
    for (const TDiffCase& c : cases) {
        // Names the case in a failure message, since all cases share the two checks below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(kBase, c.after), c.lines);
        // The fallback to lines is a check of its own: set order and 1.5 against 1.50 must give no
        // line even with the noise shown, so they count as equal values and not as hidden changes.
        EXPECT_EQ(Lines(kBase, c.after, true), c.allLines.empty() ? c.lines : c.allLines);
    }
}

// The roots are paired although their names differ, which gives a rename line instead of a removed
// and an added form. The two TLayout objects have no name and pair up by position, so only the
// first reports its Opacity. Paths use the new root name and put the class in angle brackets where
// a name is absent.
TEST(FormDiff, TheRootsAlwaysMatchAndUnnamedComponentsGoByPlace)
{
    const std::string before = "object Form1: TForm1\n  object TLayout\n    Opacity = 1\n  end\n  object TLayout\n  end\nend\n";
    const std::string after = "object MainForm: TForm1\n  object TLayout\n    Opacity = 0.5\n  end\n  object TLayout\n  end\nend\n";
    EXPECT_EQ(Lines(before, after), (TLines{"* Form1 renamed to MainForm", "~ MainForm.<TLayout>.Opacity: 1 → 0.5"}));
}

// The first X is compared with the first and the second with the second. Pairing by name alone
// could set '1' against '2' and report a change between equal forms, which the first check rules
// out.
TEST(FormDiff, ARepeatedNameGoesByItsTurnUnderItsParent)
{
    const std::string before = "object F: TF\n  object X: TLabel\n    Caption = '1'\n  end\n  object X: TLabel\n    Caption = '2'\n  end\nend\n";
    EXPECT_EQ(Lines(before, before), TLines{});
    EXPECT_EQ(Lines(before, Replaced(before, "'2'", "'3'")), TLines{"~ F.X.Caption: '2' → '3'"});
}

// The path of a component 100 levels deep is shortened in the middle: the root, an ellipsis, then
// the 62 innermost names A38 to A99. The 37 names A1 to A37 are left out.
TEST(FormDiff, ADeepTreeNamesTheRootAndTheInnermostComponents)
{
    std::string before;
    for (int depth = 0; depth < 100; ++depth) {
        before += "object A" + std::to_string(depth) + ": TPanel\n";
    }
    // Added while all 100 objects are still open, so Tag belongs to the innermost one, A99. The
    // end lines follow for both texts in the loop below.
    std::string after = before + "Tag = 1\n";
    for (int depth = 0; depth < 100; ++depth) {
        before += "end\n";
        after += "end\n";
    }
    std::string path = "A0.…";
    for (int depth = 38; depth < 100; ++depth) {
        path += ".A" + std::to_string(depth);
    }
    EXPECT_EQ(Lines(before, after), TLines{"~ " + path + ".Tag: (none) → 1"});
}

TEST(FormDiff, ABinaryFormEqualsItsTextForm)
{
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it; "\x9Fe" would be read as one escape that is too large for a char.
    const std::string text = "object Form1: TForm1\n"
                             "  Caption = 'Gr\xC3\xB6\xC3\x9F" "e'\n"
                             "  Scale = 1.25\n"
                             "  Options = [a, b]\n"
                             "  object Memo1: TMemo\n"
                             "    Lines.Strings = (\n      'x'\n      'y')\n"
                             "  end\n"
                             "end\n";
    // Each component takes two End calls, one for its properties and one for its children, and the
    // string list takes one more: five in all. Memo1 is written after the first End, which closes
    // the properties of Form1, and so becomes its child.
    const std::string binary = FormResource(TFormEncoder()
                                                .Object("TForm1", "Form1")
                                                .Property("Caption").WideString(u"Größe")
                                                .Property("Scale").Extended(1.25L)
                                                .Property("Options").Set({"a", "b"})
                                                .End()
                                                .Object("TMemo", "Memo1")
                                                .Property("Lines.Strings").List().String("x").String("y").End()
                                                .End()
                                                .End()
                                                .End()
                                                .Bytes());
    // Starts as false, so the check after the call shows that ReadFormTree set it.
    bool wasBinary = false;
    const TFormTree fromBinary = ReadFormTree(binary, wasBinary);
    EXPECT_TRUE(wasBinary);
    const TFormTree fromText = ReadFormText(text);
    // Compared in both directions and with the noise shown, so no difference can hide as layout
    // noise. The value 1.25 has an exact binary form, so the Extended number and the decimal text
    // can be equal.
    EXPECT_TRUE(DiffForms(fromText, fromBinary, {true}).empty());
    EXPECT_TRUE(DiffForms(fromBinary, fromText, {true}).empty());
    const TFormTree changed = ReadFormText(Replaced(text, "'y'", "'z'"));
    // An assertion and not an expectation, because the next line takes element 0 and must not run
    // on an empty result.
    ASSERT_EQ(DiffForms(fromBinary, changed).size(), 1u);
    EXPECT_EQ(FormChangeLine(DiffForms(fromBinary, changed)[0]), "~ Form1.Memo1.Lines.Strings: ('x' 'y') → ('x' 'z')");
}

// The text of a binary value holds two hex digits for each byte, so 200 digits are reported as 100
// bytes. The first 32 digits, 16 bytes, stay visible before the ellipsis.
TEST(FormDiff, LongBinaryDataShowsItsStartAndSize)
{
    TFormValue value;
    value.kind = TFormValueKind::vkBinary;
    value.text = std::string(200, 'A');
    EXPECT_EQ(FormValueText(value), "{" + std::string(32, 'A') + "… 100 bytes}");
}

} // namespace
