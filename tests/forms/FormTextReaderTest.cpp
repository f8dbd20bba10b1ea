// Reading the text form: headers, every kind of value, strings in both code pages, damage and size.
#include "forms/FormTextReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// The first property of a one-object form whose body is the given text.
TFormValue ValueOf(const std::string& body)
{
    const TFormTree tree = ReadFormText("object A: TA\n  P = " + body + "\nend\n");
    EXPECT_TRUE(tree.messages.empty()) << body << ": " << (tree.messages.empty() ? "" : tree.messages[0]);
    // The message check above is non-fatal, so a tree without objects or properties can get here.
    // Returning a default value keeps the indexing below valid and leaves the failure to the
    // caller's comparisons.
    if (tree.objects.empty() || tree.objects[0].properties.empty()) {
        return {};
    }
    return tree.objects[0].properties[0].value;
}

TEST(FormTextReader, Headers)
{
    // Covers the three header keywords, an index in brackets, a header that has only a class, and
    // keywords in capitals.
    const TFormTree tree = ReadFormText("object Form1: TForm1\n"
                                        "  inherited Panel1: TPanel [2]\n"
                                        "    inline Frame: TFrame1\n"
                                        "    end\n"
                                        "  end\n"
                                        "  object TTimer\n"
                                        "  end\n"
                                        "  OBJECT X: TX\n"
                                        "  END\n"
                                        "end\n");
    ASSERT_TRUE(tree.messages.empty());
    // Fatal, because the loop and the checks after it index the objects.
    ASSERT_EQ(tree.objects.size(), 5u);
    struct TExpected {
        TFormObjectKind kind;
        const char* name;
        const char* className;
        bool hasIndex;
        int parent;
        int line;
    };
    // Objects lie in one flat list in the order of their headers, and parent is an index into that
    // list. Frame stands inside Panel1, which is entry 1, so its parent is 1. TTimer comes after
    // Panel1's end, so its parent is 0 again. A header without a colon gives the class and leaves
    // the name empty.
    const TExpected expected[] = {
        {TFormObjectKind::okObject, "Form1", "TForm1", false, -1, 1},
        {TFormObjectKind::okInherited, "Panel1", "TPanel", true, 0, 2},
        {TFormObjectKind::okInline, "Frame", "TFrame1", false, 1, 3},
        {TFormObjectKind::okObject, "", "TTimer", false, 0, 6},
        {TFormObjectKind::okObject, "X", "TX", false, 0, 8},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TFormObject& object = tree.objects[i];
        EXPECT_EQ(object.kind, expected[i].kind) << i;
        EXPECT_EQ(object.name, expected[i].name) << i;
        EXPECT_EQ(object.className, expected[i].className) << i;
        EXPECT_EQ(object.hasIndex, expected[i].hasIndex) << i;
        EXPECT_EQ(object.parent, expected[i].parent) << i;
        EXPECT_EQ(object.line, expected[i].line) << i;
    }
    EXPECT_EQ(tree.objects[1].index, 2);
    // Only direct children are listed: entry 2, Frame, belongs to Panel1 and is left out here.
    EXPECT_EQ(tree.objects[0].children, (std::vector<int>{1, 3, 4}));
}

TEST(FormTextReader, ScalarValues)
{
    struct TCase {
        const char* text;
        TFormValueKind kind;
        const char* valueText;
        std::int64_t integer;
        double number;
    };
    // The text keeps the source spelling, including the $ and the suffix letters; a binary value
    // loses its braces and white space. Integers too large for 64 bits stop at INT64_MAX, and
    // their number is 2^63 as a double. The c suffix means ten-thousandths: 15000c is 15000 /
    // 10000 = 1.5, and its integer part is 1. 1E20 does not fit the integer either and yields a
    // fixed large value, while number stays exact.
    const TCase cases[] = {
        {"192", TFormValueKind::vkInteger, "192", 192, 192},
        {"-1", TFormValueKind::vkInteger, "-1", -1, -1},
        {"$00FF8000", TFormValueKind::vkInteger, "$00FF8000", 0xFF8000, 0xFF8000},
        {"99999999999999999999999", TFormValueKind::vkInteger, "99999999999999999999999", INT64_MAX, 9.2233720368547758e18},
        {"1.500000000000000000", TFormValueKind::vkFloat, "1.500000000000000000", 1, 1.5},
        {"0.100000001490116s", TFormValueKind::vkFloat, "0.100000001490116s", 0, 0.100000001490116},
        {"15000c", TFormValueKind::vkFloat, "15000c", 1, 1.5},
        {"1E20", TFormValueKind::vkFloat, "1E20", 9200000000000000000, 1e20},
        {"alClient", TFormValueKind::vkIdent, "alClient", 0, 0},
        {"Form1.Action1", TFormValueKind::vkIdent, "Form1.Action1", 0, 0},
        {"{0A0B0C}", TFormValueKind::vkBinary, "0A0B0C", 0, 0},
        {"{\n    0A0B\n    0C}", TFormValueKind::vkBinary, "0A0B0C", 0, 0},
    };
    for (const TCase& c : cases) {
        const TFormValue value = ValueOf(c.text);
        EXPECT_EQ(value.kind, c.kind) << c.text;
        EXPECT_EQ(value.text, c.valueText) << c.text;
        EXPECT_EQ(value.integer, c.integer) << c.text;
        // Compares within a few units in the last place, since decimal fractions such as 0.1 have
        // no exact double.
        EXPECT_DOUBLE_EQ(value.number, c.number) << c.text;
    }
}

TEST(FormTextReader, Strings)
{
    struct TCase {
        const char* what;
        std::string text;
        std::string utf8;
    };
    // Codes and quoted pieces that touch form one string. Codes above 255 are UTF-16 units: 55357
    // is D83D and 56832 is DE00, which together make U+1F600, while a high half alone becomes
    // U+FFFD. The last two cases must both give U+00FC: a single FC byte is not valid UTF-8 and is
    // read as Windows-1252, whereas C3 BC is read as one UTF-8 character.
    const TCase cases[] = {
        {"doubled quote", "'it''s'", "it's"},
        {"codes", "'a'#13#10'b'#39", "a\r\nb'"},
        {"code below 256 is Windows-1252", "#128#252", "\u20AC\u00FC"},
        {"code above 255 is Unicode", "#1055#1088", "\u041F\u0440"},
        {"surrogate pair", "#55357#56832", "\U0001F600"},
        {"lone surrogate", "#55357'x'", "\uFFFDx"},
        {"hex code", "#$41", "A"},
        {"continuation", "\n    'one ' +\n    'two'", "one two"},
        {"empty", "''", ""},
        {"8-bit byte in a Windows-1252 file", "'\xFC'", "\u00FC"},
        {"UTF-8 file", "'\xC3\xBC'", "\u00FC"},
    };
    for (const TCase& c : cases) {
        const TFormValue value = ValueOf(c.text);
        EXPECT_EQ(value.kind, TFormValueKind::vkString) << c.what;
        EXPECT_EQ(value.text, c.utf8) << c.what;
    }
}

TEST(FormTextReader, StructuredValues)
{
    // Set members are separated by commas, and an empty pair of brackets is a valid set with no
    // elements.
    const TFormValue set = ValueOf("[fsBold, fsItalic]");
    ASSERT_EQ(set.kind, TFormValueKind::vkSet);
    ASSERT_EQ(set.elements.size(), 2u);
    EXPECT_EQ(set.elements[1].text, "fsItalic");
    EXPECT_TRUE(ValueOf("[]").elements.empty());

    // List elements need no comma. The pieces 'it', #39 and 's' touch and join into one element,
    // but 'one' on the line before stays separate because no plus links them. That leaves four
    // elements, the last being a list of its own with two.
    const TFormValue list = ValueOf("(\n    'one'\n    'it'#39's'\n    3\n    (1 2))");
    ASSERT_EQ(list.kind, TFormValueKind::vkList);
    ASSERT_EQ(list.elements.size(), 4u);
    EXPECT_EQ(list.elements[1].text, "it's");
    EXPECT_EQ(list.elements[2].kind, TFormValueKind::vkInteger);
    EXPECT_EQ(list.elements[3].elements.size(), 2u);

    // The first item has no index, so hasIndex must tell this apart from an index of 0. The second
    // closes with end directly followed by the bracket that ends the collection, and it holds an
    // empty collection as a property value.
    const TFormValue collection = ValueOf("<\n    item\n      Width = 64\n    end\n    item [3]\n      Text = 'x'\n"
                                          "      Sub = <>\n    end>");
    ASSERT_EQ(collection.kind, TFormValueKind::vkCollection);
    ASSERT_EQ(collection.items.size(), 2u);
    EXPECT_FALSE(collection.items[0].hasIndex);
    EXPECT_EQ(collection.items[0].properties[0].name, "Width");
    EXPECT_TRUE(collection.items[1].hasIndex);
    EXPECT_EQ(collection.items[1].index, 3);
    EXPECT_EQ(collection.items[1].properties[1].value.kind, TFormValueKind::vkCollection);
}

// A property may carry a keyword's name, and a property's set may stand on the line after a header.
TEST(FormTextReader, KeywordsAsPropertyNames)
{
    // The equals sign after the word makes it a property name. If end = 2 were taken as the
    // object's end, the third property would be lost and the text behind it would no longer fit.
    const TFormTree tree = ReadFormText("object A: TA\n  object = 1\n  end = 2\n  inherited = True\nend\n");
    // The streamed message is evaluated only when the assertion fails, and then messages[0]
    // exists.
    ASSERT_TRUE(tree.messages.empty()) << tree.messages[0];
    ASSERT_EQ(tree.objects.size(), 1u);
    EXPECT_EQ(tree.objects[0].properties.size(), 3u);
    // A bracket on its own line has no property name in front of it, and it must be reported
    // rather than accepted as the header's index.
    const TFormTree setAfterHeader = ReadFormText("object A: TA\n  [1]\nend\n");
    EXPECT_FALSE(setAfterHeader.messages.empty());
}

TEST(FormTextReader, DamageKeepsWhatWasRead)
{
    struct TCase {
        const char* what;
        std::string text;
        std::size_t objects;
        const char* message;
    };
    const TCase cases[] = {
        {"empty", "", 0, "Zeile 1: Kein Objekt gefunden"},
        {"not a form", "unit Foo;", 0, "Zeile 1: \"object\" erwartet"},
        {"cut inside an object", "object A: TA\n  object B: TB\n    Left = 1\n", 2,
         "Zeile 4: Die Datei endet mitten im Formular"},
        {"missing equals", "object A: TA\n  Left 1\nend\n", 1, "Zeile 2: \"=\" erwartet"},
        {"missing value", "object A: TA\n  Left = ,\nend\n", 1, "Zeile 2: Wert erwartet"},
        {"open string", "object A: TA\n  Caption = 'abc\nend\n", 1, "Zeile 2: Zeichenkette nicht abgeschlossen"},
        {"NUL byte", "object A: TA\n  B = 1\n\0\nend\n"s, 1, "Zeile 3: Unerwartetes Zeichen"},
        {"dangling plus", "object A: TA\n  C = 'a' +\nend\n", 1, "Zeile 3: Zeichenkette erwartet"},
        {"bad binary", "object A: TA\n  D = {0G}\nend\n", 1, "Zeile 2: \"}\" erwartet"},
        {"unclosed list", "object A: TA\n  E = (1 2\n", 1, "Zeile 3: Die Datei endet mitten im Formular"},
    };
    for (const TCase& c : cases) {
        const TFormTree tree = ReadFormText(c.text);
        EXPECT_EQ(tree.objects.size(), c.objects) << c.what;
        // Fatal, because the next check reads messages[0].
        ASSERT_EQ(tree.messages.size(), 1u) << c.what;
        EXPECT_EQ(tree.messages[0], c.message) << c.what;
    }
}

TEST(FormTextReader, ValuesNestedTooDeepStopReading)
{
    // Nesting of values has a limit well below 100000 levels. Reaching it ends the reading with a
    // single message, not one for each open bracket, and the object read so far is kept.
    const TFormTree tree = ReadFormText("object A: TA\n  P = " + std::string(100000, '(') + "\nend\n");
    EXPECT_EQ(tree.objects.size(), 1u);
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_EQ(tree.messages[0], "Zeile 2: Werte zu tief verschachtelt");
}

TEST(FormTextReader, DeepAndWideTrees)
{
    // Nested objects, unlike nested values, must be accepted at this depth. The headers all come
    // first and the ends follow, so each object is the only child of the one before it.
    constexpr int kDepth = 10000;
    std::string deep;
    for (int i = 0; i < kDepth; ++i) {
        deep += "object P" + std::to_string(i) + ": TPanel\n";
    }
    for (int i = 0; i < kDepth; ++i) {
        deep += "end\n";
    }
    const TFormTree deepTree = ReadFormText(deep);
    EXPECT_TRUE(deepTree.messages.empty());
    ASSERT_EQ(deepTree.objects.size(), static_cast<std::size_t>(kDepth));
    // The last object has index 9999, so its parent is 9998, which is kDepth - 2.
    EXPECT_EQ(deepTree.objects.back().parent, kDepth - 2);

    // The opposite shape: one root with 100000 direct children, each closed before the next
    // begins.
    constexpr int kWide = 100000;
    std::string wide = "object F: TForm\n";
    for (int i = 0; i < kWide; ++i) {
        wide += "  object B" + std::to_string(i) + ": TButton\n    Left = " + std::to_string(i) + "\n  end\n";
    }
    wide += "end\n";
    const TFormTree wideTree = ReadFormText(wide);
    EXPECT_TRUE(wideTree.messages.empty());
    EXPECT_EQ(wideTree.objects[0].children.size(), static_cast<std::size_t>(kWide));
}

TEST(FormTextReader, ByteOrderMarkAndCrLf)
{
    // The byte order mark must be skipped, or the first word would not be recognised as object.
    // Find is given a lower-case name here and must still reach Caption.
    const TFormTree tree = ReadFormText("\xEF\xBB\xBFobject A: TA\r\n  Caption = '\xC3\xA4'\r\nend\r\n");
    ASSERT_TRUE(tree.messages.empty());
    EXPECT_EQ(tree.objects[0].Find("caption")->text, "\u00E4");
}

} // namespace

// The text face's caret selects the innermost object whose header-to-end span holds its line.
TEST(FormTextReader, ObjectAtLine)
{
    const TFormTree tree = ReadFormText("object Form1: TForm1\n"   // 1
                                        "  Caption = 'x'\n"         // 2
                                        "  object Panel1: TPanel\n" // 3
                                        "    object B: TButton\n"   // 4
                                        "    end\n"                 // 5
                                        "    Left = 1\n"            // 6 (a property after a child)
                                        "  end\n"                   // 7
                                        "  object C: TEdit\n"       // 8
                                        "  end\n"                   // 9
                                        "end\n"                     // 10
                                        "\n");                      // 11
    ASSERT_EQ(tree.objects.size(), 4u);
    EXPECT_EQ(tree.objects[1].endLine, 7);
    const struct {
        int line;
        int object;
    } cases[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 3}, {9, 3}, {10, 0}, {11, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(tree.ObjectAtLine(c.line), c.object) << "line " << c.line;
    }
    // A text that stops inside an object: it runs to the end.
    const TFormTree cut = ReadFormText("object A: TA\n  object B: TB\n    Left = 1\n");
    // Neither object has an end here, so both spans hold the line, and the inner one wins even for
    // a line far past the text.
    EXPECT_EQ(cut.ObjectAtLine(3), 1);
    EXPECT_EQ(cut.ObjectAtLine(50), 1);
}
