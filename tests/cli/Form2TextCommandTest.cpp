// quellora-cli form2text: the text form on stdout, format and error lines on stderr.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct TForm2TextCase {
    const char* what;
    std::string file;
    std::string out;
    std::string err;
    int exitCode;
};

// Runs form2text with the option, if any, on each case's bytes under the given name.
void ExpectCases(std::span<const TForm2TextCase> cases, const std::string& option, const std::string& name)
{
    const TScratchDir dir;
    for (const TForm2TextCase& c : cases) {
        std::vector<std::string> args = {"form2text"};
        if (!option.empty()) {
            args.push_back(option);
        }
        args.push_back(dir.Write(name, c.file));
        const auto result = RunCli(args);
        EXPECT_EQ(result.out, c.out) << option << ' ' << c.what;
        EXPECT_EQ(result.err, c.err) << option << ' ' << c.what;
        EXPECT_EQ(result.exitCode, c.exitCode) << option << ' ' << c.what;
    }
}

TEST(Form2TextCommand, Cases)
{
    const std::string binary =
        FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Int(8).End().End().Bytes());
    const std::string cut =
        FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Type(TFormValueType::fvInt32).Bytes());
    // Names from the file show in the message as UTF-8, a NUL as "\0", nothing cut off after it.
    const std::string badType =
        FormResource(TFormEncoder().Object("TX", "\xC4\0b"s).Property("P\0\xE9"s).Byte(99).Bytes());
    const TForm2TextCase cases[] = {
        {"binary", binary, "object Form1: TForm1\r\n  Left = 8\r\nend\r\n", "format: fsfBinary\n", 0},
        {"text", "object A: TA\nend\n\xFF", "object A: TA\nend\n\xFF", "format: fsfText\n", 0},
        {"cut binary", cut, "object Form1: TForm1\r\n  Left = ",
         "format: fsfBinary\nerror: EReadError: Stream-Lesefehler\n", 1},
        {"bad value type", badType, "object \xC4\0b: TX\r\n  P\0\xE9 = "s,
         "format: fsfBinary\nerror: EReadError: Fehler beim Lesen von Ä\\0b.P\\0é: 99\n", 1},
        {"neither", "\xEF\xBB\xBFobject", "", "format: fsfUnknown\nerror: EInvalidImage: Ungültiges Stream-Format\n",
         1},
        {"empty", "", "", "format: fsfUnknown\nerror: EInvalidImage: Ungültiges Stream-Format\n", 1},
    };
    // Any file name: the command converts whatever it is given.
    ExpectCases(cases, "", "form.bin");
}

TEST(Form2TextCommand, MissingFileAndUsage)
{
    const TScratchDir dir;
    const auto missing = RunCli({"form2text", (dir / "none.dfm").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.rfind("format: fsfUnknown\nerror: EFOpenError: Datei ", 0), 0u) << missing.err;
    EXPECT_EQ(RunCli({"form2text"}).exitCode, 2);
}

// --utf8 is what git's textconv runs: UTF-8 text, and stderr stays quiet unless something failed.
TEST(Form2TextCommand, Utf8)
{
    const std::string binary = FormResource(
        TFormEncoder().Object("TForm1", "Form1").Property("Caption").String("Gr\xF6\xDF" "e \x80").End().End().Bytes());
    const TForm2TextCase cases[] = {
        {"binary", binary, "object Form1: TForm1\r\n  Caption = 'Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC'\r\nend\r\n", "", 0},
        {"text", "object A: TA\n  C = '\xE4'\nend\n", "object A: TA\n  C = '\xC3\xA4'\nend\n", "", 0},
        {"neither", "xyz", "", "error: EInvalidImage: Ungültiges Stream-Format\n", 1},
    };
    ExpectCases(cases, "--utf8", "form.dfm");
    EXPECT_EQ(RunCli({"form2text", "--utf", "x.dfm"}).exitCode, 2);
}

// --textconv is --utf8 for git, which drops the whole diff when a conversion fails: content that
// does not convert still succeeds, with what was read and a line that says why it stopped.
TEST(Form2TextCommand, Textconv)
{
    const std::string binary =
        FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Caption").String("\xE4").End().End().Bytes());
    const std::string cut =
        FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Type(TFormValueType::fvInt32).Bytes());
    const TForm2TextCase cases[] = {
        {"binary", binary, "object Form1: TForm1\r\n  Caption = '\xC3\xA4'\r\nend\r\n", "", 0},
        {"cut binary", cut,
         "object Form1: TForm1\r\n  Left = \n{ Quellora: Formular nicht lesbar: Stream-Lesefehler }\n", "", 0},
        {"neither", "\x89PNG", "{ Quellora: Formular nicht lesbar: Ungültiges Stream-Format }\n", "", 0},
        {"empty", "", "{ Quellora: Formular nicht lesbar: Ungültiges Stream-Format }\n", "", 0},
    };
    ExpectCases(cases, "--textconv", "form.dfm");
    // A file that cannot be read at all is no content to show.
    const TScratchDir dir;
    const auto missing = RunCli({"form2text", "--textconv", (dir / "none.dfm").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.rfind("error: EFOpenError: Datei ", 0), 0u) << missing.err;
}

TEST(Form2TextCommand, LinesShowsConvertedForms)
{
    const TScratchDir dir;
    const std::string form = FormResource(TFormEncoder().Object("TX", "").Property("B").Binary("\x01").End().End().Bytes());
    const auto result = RunCli({"lines", dir.Write("x.dfm", form)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "object TX\n  B = {01}\nend\n\n");
}

} // namespace
