// quellora-cli tokens and stats: the fixed output formats, the options' setters, and usage errors.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Only the last line has no line break, so the text gives exactly four lines. The property
// declaration runs over two of them, to test the state carried from one line to the next.
constexpr const char* kSample = "asm mov ax, 1 { c } end;\r\nproperty X: Integer\r\n  read FX;\r\n// x";

TEST(TokensCommand, PrintsEachLinesEndStateAndTokenStartsWithKinds)
{
    const TScratchDir dir;
    const auto result = RunCli({"tokens", dir.Write("a.pas", kSample)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // Each row is the state after the line, then start:kind pairs; the last pair stands at the
    // line's length, such as 24:4 for the 24 characters of the first line. The second line ends
    // inside the property declaration and stores 6 instead of 10. On the third, "read" gets the
    // same kind as "property", and the semicolon brings the state back to 10.
    EXPECT_EQ(result.out,
              "10 0:3 3:6 4:0 7:6 8:0 10:0 11:6 12:0 13:6 14:1 19:6 20:3 23:8 24:4\n"
              "6 0:3 8:6 9:2 10:8 11:6 12:2 19:4\n"
              "10 0:6 2:3 6:6 7:2 9:8 10:4\n"
              "10 0:1 4:4\n");
}

// The options go between the command and the file; out is the whole expected output.
struct TOptionCase {
    std::vector<std::string> options;
    std::string out;
};

// The file holds "package safecall" and "// (* x": the stored states show that
// each setter's change was followed by a rescan.
TEST(TokensCommand, VersionThenPackageSourceGoThroughTheirSetters)
{
    const TScratchDir dir;
    const std::string file = dir.Write("b.pas", "package safecall\n// (* x\n");
    // With dvDelphi1 the two slashes start no comment, so "(*" opens one at column 3 that is still
    // open at the line's end: state 1 there and on the empty last line. dvDelphi2 changes the kind
    // of both words in the first line, and package source 1 on top of it gives the default output
    // again.
    const std::vector<TOptionCase> cases = {
        {{}, "10 0:3 7:6 8:3 16:4\n10 0:1 7:4\n10 0:4\n"},
        {{"--version", "dvDelphi2"}, "10 0:2 7:6 8:2 16:4\n10 0:1 7:4\n10 0:4\n"},
        {{"--version", "dvDelphi1"}, "10 0:2 7:6 8:2 16:4\n1 0:8 1:8 2:6 3:1 7:4\n1 0:4\n"},
        {{"--version", "dvDelphi2", "--package-source", "1"}, "10 0:3 7:6 8:3 16:4\n10 0:1 7:4\n10 0:4\n"},
        {{"--package-source", "0", "--as", "pas"}, "10 0:2 7:6 8:3 16:4\n10 0:1 7:4\n10 0:4\n"},
    };
    for (const TOptionCase& c : cases) {
        std::vector<std::string> args = {"tokens"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file);
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 0) << ::testing::PrintToString(c.options);
        EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.options);
    }
}

TEST(TokensCommand, AsChoosesTheHighlighterOverTheExtension)
{
    const TScratchDir dir;
    const std::string file = dir.Write("form.txt", "object Form1: TForm1\r\n  Caption = 'x'\r\nend\r\n");
    // The extension .txt names no highlighter; the output must equal that of --as pas.
    const auto pascal = RunCli({"tokens", file});
    const auto form = RunCli({"tokens", "--as", "dfm", file});
    EXPECT_EQ(RunCli({"tokens", "--as", "pas", file}).out, pascal.out);
    EXPECT_EQ(form.exitCode, 0);
    // Three line breaks give four rows, the last for the empty line after the final break.
    EXPECT_EQ(std::count(form.out.begin(), form.out.end(), '\n'), 4);
    EXPECT_NE(form.out, pascal.out);

    // A version applies to the Pascal highlighter only, so with dfm it is refused as a usage error
    // rather than ignored.
    const auto refused = RunCli({"tokens", "--as", "dfm", "--version", "dvDelphi3", file});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Pascal"), std::string::npos);
}

TEST(TokensCommand, EmptyFilePrintsNothing)
{
    const TScratchDir dir;
    const auto result = RunCli({"tokens", dir.Write("empty.pas", "")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

TEST(TokensCommand, BadArgumentsAreUsageErrors)
{
    const TScratchDir dir;
    const std::string file = dir.Write("a.pas", "x");
    // The file exists, so a 2 can only come from the arguments. A version must be a known name,
    // not a number, the package source takes no 2, and --as at the end lacks its value.
    const std::vector<std::vector<std::string>> cases = {
        {"tokens"},
        {"tokens", file, file},
        {"tokens", "--version", "dvDelphi9", file},
        {"tokens", "--version", "3", file},
        {"tokens", "--package-source", "2", file},
        {"tokens", "--as", "c", file},
        {"tokens", "--as"},
        {"tokens", "--verbose", file},
        {"stats"},
        {"stats", file, file},
    };
    for (const auto& args : cases) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage"), std::string::npos);
    }
}

TEST(StatsCommand, CountsLinesTokensAndBytes)
{
    const TScratchDir dir;
    // The pair that closes each row of the tokens output is not counted: 13 + 6 + 5 + 1 = 25.
    // Bytes include the line breaks.
    EXPECT_EQ(RunCli({"stats", dir.Write("a.pas", kSample)}).out, "lines=4 tokens=25 bytes=63\n");
    EXPECT_EQ(RunCli({"stats", dir.Write("empty.pas", "")}).out, "lines=0 tokens=0 bytes=0\n");
    // A single break separates two empty lines, whereas an empty file has none.
    EXPECT_EQ(RunCli({"stats", dir.Write("nl.pas", "\n")}).out, "lines=2 tokens=0 bytes=1\n");
    // A lone CR ends a line, and a comment goes on into the next.
    EXPECT_EQ(RunCli({"stats", dir.Write("cr.pas", "{a\rb}\rx")}).out, "lines=3 tokens=3 bytes=7\n");
}

TEST(TokensCommand, MissingFileFails)
{
    const TScratchDir dir;
    for (const std::string command : {"tokens", "stats"}) {
        const auto result = RunCli({command, (dir / "missing.pas").string()});
        // A file that cannot be opened gives 1, which keeps it apart from the 2 of a usage error.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("kann nicht geöffnet werden"), std::string::npos) << result.err;
    }
}

} // namespace
