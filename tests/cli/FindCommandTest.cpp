// quellora-cli find: the selected match as LINE:COL:LEN, walking with --all, argument errors.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Without regard to case, "begin" occurs three times: at 2:1, inside the string at 3:12, and at
// the start of begin_x at 3:21. The cases below depend on these columns, so a change to this text
// moves their results.
const std::string kSource =
    "program Demo;\r\n"
    "begin\r\n"
    "  WriteLn('Begin'); begin_x := 1;\r\n"
    "end.\r\n";

struct TFindCliCase {
    std::vector<std::string> options;
    std::string out;
};

TEST(FindCommand, PrintsTheSelectedMatches)
{
    const TScratchDir dir;
    const std::string file = dir.Write("demo.pas", kSource);
    const TFindCliCase cases[] = {
        {{}, "2:1:5\n"},
        {{"--caret", "2:2"}, "3:12:5\n"},
        {{"--match-case", "--caret", "2:2"}, "3:21:5\n"},
        {{"--match-case", "--whole-word", "--caret", "2:2"}, "not found\n"},
        {{"--all"}, "2:1:5\n3:12:5\n3:21:5\nnot found\n"},
        {{"--all", "--whole-word"}, "2:1:5\n3:12:5\nnot found\n"},
        {{"--all", "--backwards", "--caret", "5:4"}, "3:21:5\n3:12:5\n2:1:5\nnot found\n"},
        {{"--backwards", "--caret", "25:3"}, "3:12:5\n"},
        {{"--backwards", "--caret", "26:3"}, "3:21:5\n"},
        {{"--caret", "1:9"}, "not found\n"},
    };
    for (const TFindCliCase& c : cases) {
        std::vector<std::string> args = {"find"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("begin");
        args.push_back(file);
        const TCliResult result = RunCli(args);
        // Finding nothing is a normal result, so these cases exit with 0 too.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.options);
    }
}

TEST(FindCommand, ACodingPutsThePatternIntoTheFileAndMatchesOnlyAtCharacters)
{
    const TScratchDir dir;
    // GBK 0x81 0x41 is one character ending in the letter A; in Windows-1251 "\xCF\xF0" is "Пр".
    const std::string gbk = dir.Write("zh.pas", "\x81\x41 A\n");
    const std::string cyrillic = dir.Write("ru.pas", "x \xCF\xF0\n");
    // The literal is split before the e, which would otherwise be read as a hex digit of \x9F.
    const std::string utf8 = dir.Write("de.pas", "// Gr\xC3\xB6\xC3\x9F" "e\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    };
    // Patterns arrive in UTF-8 and are converted to the file's coding, while columns and lengths
    // count the file's bytes. E4 B8 84 is the character stored as 81 41 in GBK, hence 1:1:2. "GRÖ"
    // matches "Grö" from column 4 with length 4, as ö takes two bytes. That Chinese character does
    // not exist in Windows-1251, so the search fails with exit code 1 instead of reporting no
    // match.
    const Case cases[] = {
        {{"find", "--all", "A", gbk}, "1:2:1\n1:4:1\nnot found\n", 0},
        {{"find", "--all", "--coding", "gbk", "A", gbk}, "1:4:1\nnot found\n", 0},
        {{"find", "--coding", "gbk", "\xE4\xB8\x84", gbk}, "1:1:2\n", 0},
        {{"find", "--coding", "windows-1251", "\xD0\x9F\xD1\x80", cyrillic}, "1:3:2\n", 0},
        {{"find", "--coding", "utf-8", "GR\xC3\x96", utf8}, "1:4:4\n", 0},
        {{"find", "--coding", "windows-1251", "\xE4\xB8\x84", cyrillic}, "", 1},
        {{"find", "--coding", "klingon", "x", cyrillic}, "", 1},
    };
    for (const Case& c : cases) {
        const TCliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << testing::PrintToString(c.args) << result.err;
        EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(result.err.empty(), c.exitCode == 0) << result.err;
    }
}

TEST(FindCommand, EmptyFileAndEmptyPatternFindNothing)
{
    const TScratchDir dir;
    const std::string empty = dir.Write("empty.pas", "");
    const std::string file = dir.Write("demo.pas", kSource);
    // An empty pattern counts as no match, so --all ends at once rather than walking over empty
    // matches.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"find", "x", empty}, {"find", "--backwards", "x", empty}, {"find", "--all", "", file}}) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "not found\n") << testing::PrintToString(args);
    }
}

TEST(FindCommand, PatternAfterDoubleDash)
{
    const TScratchDir dir;
    // After "--" the text "--x" is a pattern. Before it, an unknown option like this would be a
    // usage error.
    const TCliResult result = RunCli({"find", "--", "--x", dir.Write("a.pas", "a --x")});
    EXPECT_EQ(result.out, "1:3:3\n");
}

TEST(FindCommand, BadArgumentsAndMissingFile)
{
    const TScratchDir dir;
    const std::string file = dir.Write("demo.pas", kSource);
    // Both caret numbers are required, and counting starts at 1, so 0:1 is refused. A single plain
    // argument is not enough, since both pattern and file are needed.
    const std::vector<std::vector<std::string>> usageErrors = {
        {"find", file},
        {"find", "a", "b", file},
        {"find", "--caret", "0:1", "x", file},
        {"find", "--caret", "1", "x", file},
        {"find", "--caret", "1:x", "x", file},
        {"find", "--unknown", "x", file},
        {"find", "x", file, "--caret"},
    };
    for (const auto& args : usageErrors) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage"), std::string::npos);
    }
    const TCliResult missing = RunCli({"find", "x", (dir / "missing.pas").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("kann nicht geöffnet werden"), std::string::npos) << missing.err;
}

} // namespace
