// quellora-cli cat: the document window's colours as terminal escapes or HTML, in UTF-8.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The looks the document window gives the Pascal and form highlighters.
const std::string kKey = "\x1b[0;1;38;2;0;0;128m";     // navy, bold
// The leading 0 in every look clears the attributes before it, so one look can follow another with
// no reset in between. The case with a NUL inside a comment relies on this to drop the italics and
// keep the green.
const std::string kComment = "\x1b[0;3;38;2;0;128;0m"; // green, italic
const std::string kString = "\x1b[0;38;2;0;0;255m";    // blue
const std::string kDirective = "\x1b[0;38;2;0;128;128m"; // teal, not italic
const std::string kReset = "\x1b[0m";

// The extension in name matters as well as the bytes: the Pascal cases use .pas and the binary
// form .dfm. out is compared with the whole standard output, escapes included.
struct TCatCase {
    const char* what;
    const char* name;
    std::string file;
    std::string out;
};

TEST(CatCommand, AnsiInTheDocumentWindowsColours)
{
    // The first End closes the property list and the second the list of child components. A binary
    // form needs both to be complete.
    const std::string binaryForm =
        FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Int(8).End().End().Bytes());
    // Colour never spans a line break: a look is reset before the break and set again on the next
    // line. Windows-1252 bytes E4 80 FF become U+00E4, U+20AC and U+00FF, so three bytes grow to
    // seven. A control byte b shows as the character U+2400 + b: 1B gives U+241B, written E2 90
    // 9B. Literals such as "\x1b" "b" are split because the hex escape would otherwise take the b
    // as another digit. The converted form ends in a line break, so one empty line follows its
    // "end".
    const TCatCase cases[] = {
        {"keyword and plain text", "a.pas", "unit A;", kKey + "unit" + kReset + " A;\n"},
        {"a comment goes on over the line break", "a.pas", "{ a\r\nb } x",
         kComment + "{ a" + kReset + "\n" + kComment + "b }" + kReset + " x\n"},
        {"string and directive", "a.pas", "{$R *.res} s:='x';",
         kDirective + "{$R *.res}" + kReset + " s:=" + kString + "'x'" + kReset + ";\n"},
        {"Windows-1252 becomes UTF-8", "a.pas", "x\xE4\x80\xFF", "x\xC3\xA4\xE2\x82\xAC\xC3\xBF\n"},
        {"control bytes never reach the terminal", "a.pas", "a\x1b" "b\x07",
         "a\xE2\x90\x9B" "b\xE2\x90\x87\n"},
        {"a tab stays", "a.pas", "\tx", "\tx\n"},
        {"text after a NUL in the comment's colours, unstyled", "a.pas", "{ c\nd\0e"s,
         kComment + "{ c" + kReset + "\n" + kComment + "d" + "\x1b[0;38;2;0;128;0m" + "\xE2\x90\x80" "e" + kReset +
             "\n"},
        {"a binary form is converted first", "f.dfm", binaryForm,
         kKey + "object" + kReset + " Form1: TForm1\n  Left = " + kString + "8" + kReset + "\n" + kKey + "end" +
             kReset + "\n\n"},
        {"an empty file has no lines", "a.pas", "", ""},
    };
    // Most cases share the name a.pas in one directory, so each has to be run before the next is
    // written.
    const TScratchDir dir;
    for (const TCatCase& c : cases) {
        const auto result = RunCli({"cat", dir.Write(c.name, c.file)});
        EXPECT_EQ(result.out, c.out) << c.what;
        EXPECT_EQ(result.exitCode, 0) << c.what;
    }
}

TEST(CatCommand, LineNumbersAreAsWideAsTheLastOne)
{
    // Ten line breaks make eleven lines, because the empty text after the last break counts as a
    // line. The widest number is therefore 11, and 1 to 9 are padded to two places.
    const TScratchDir dir;
    std::string file;
    for (int i = 0; i < 10; ++i) {
        file += "x\n";
    }
    const auto result = RunCli({"cat", "--line-numbers", dir.Write("n.pas", file)});
    // rfind with start position 0 can only match at the very beginning, so this tests a prefix.
    EXPECT_EQ(result.out.rfind("\x1b[2m 1\x1b[0m x\n\x1b[2m 2\x1b[0m x\n", 0), 0u);
    EXPECT_NE(result.out.find("\x1b[2m10\x1b[0m x\n\x1b[2m11\x1b[0m \n"), std::string::npos);
}

TEST(CatCommand, HtmlPage)
{
    // The markup characters are in the file name as well as in the source, since the name goes
    // into the page title and needs the same escaping.
    const TScratchDir dir;
    const auto result = RunCli({"cat", "--html", "--line-numbers", dir.Write("a<b>.pas", "begin s:='<&\"\xE4';\n")});
    ASSERT_EQ(result.exitCode, 0);
    const std::string& html = result.out;
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>a&lt;b&gt;.pas</title>"), std::string::npos);
    EXPECT_NE(html.find("<pre><span class=\"ln\">1 </span>"
                        "<span style=\"color:#000080;font-weight:bold;\">begin</span> s:="
                        "<span style=\"color:#0000ff;\">'&lt;&amp;&quot;\xC3\xA4'</span>;\n"
                        "<span class=\"ln\">2 </span>\n</pre>"),
              std::string::npos)
        << html;
    // The closing tags with their line breaks are 7 + 1 + 7 + 1 = 16 characters, so this compares
    // exactly the end of the page.
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
}

TEST(CatCommand, CodingReadsTheTextAsItsWindowWould)
{
    const TScratchDir dir;
    // "Привет" in a comment, in Windows-1251, in UTF-8 and in UTF-16 with its mark.
    const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // Each character is two bytes, low byte first: U+041F is 1F 04. The s suffix keeps the
    // embedded NULs, at which a plain C string would end. The mark FF FE must not show up in the
    // output.
    const std::string utf16 = "\xFF\xFE{\0 \0\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04 \0}\0"s;
    const std::string expected = kComment + "{ " + utf8 + " }" + kReset + "\n";
    const struct {
        const char* coding;
        std::string file;
    } cases[] = {
        {"windows-1251", "{ " + cyrillic + " }"},
        {"utf-8", "{ " + utf8 + " }"},
        {"utf-16le", utf16},
        {"auto", "{ " + utf8 + " }"},
    };
    // All codings have to give the same output, so one expected text serves every case. None of
    // the files ends in a line break, yet cat finishes the line with one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coding);
        const auto result = RunCli({"cat", "--coding", c.coding, dir.Write("a.pas", c.file)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
    // An unknown coding name is a failure while running, exit code 1, whereas --coding without any
    // name is a usage error, exit code 2.
    const auto unknown = RunCli({"cat", "--coding", "klingon", dir.Write("b.pas", "x")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("Unbekannte Kodierung: klingon"), std::string::npos) << unknown.err;
}

TEST(CatCommand, ErrorsAndUsage)
{
    const TScratchDir dir;
    const auto missing = RunCli({"cat", (dir / "none.pas").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none.pas"), std::string::npos);
    const std::string file = dir.Write("a.pas", "x");
    // In order: no file, an unknown option, two files, and an option whose value is missing.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"cat"}, {"cat", "--ansi", file}, {"cat", file, file}, {"cat", file, "--coding"}}) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_EQ(result.err, "usage: quellora-cli cat [--html] [--line-numbers] [--coding NAME|auto] FILE\n");
    }
}

} // namespace
