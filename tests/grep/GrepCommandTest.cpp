// quellora-cli grep: output, exit codes, and the same matches as ripgrep on real sources.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

namespace {

TEST(GrepCommand, PrintsVimgrepLinesAndExitCodes)
{
    const TScratchDir folder("grep-cli");
    folder.Write("b.pas", "begin\r\n  Foo;\rend.\n");
    folder.Write("a.txt", "nothing here\n");
    const std::string root = folder.Path().string();
    TCliResult result = RunCli({"grep", "-i", "foo", root});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, root + "/b.pas:2:3:  Foo;\n");
    result = RunCli({"grep", "absent", root});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    result = RunCli({"grep", "-E", "(unclosed", root});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("schließende Klammer"), std::string::npos) << result.err;
    result = RunCli({"grep", "x", (folder / "none").string()});
    EXPECT_EQ(result.exitCode, 2);
    // Files in folders by name, as the window's dialog picks them; "*.pas" leaves the text file out.
    EXPECT_EQ(RunCli({"grep", "--files", "*.txt;*.md", "-i", "foo|here", "-E", root}).out, root + "/a.txt:1:9:nothing here\n");
    EXPECT_EQ(RunCli({"grep", "--files", "*.PAS", "-E", "here|Foo", root}).out, root + "/b.pas:2:3:  Foo;\n");
    result = RunCli({"grep", "--json", "-w", "end", root});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "{\"path\":\"" + root + "/b.pas\",\"line\":3,\"column\":1,\"length\":3,\"text\":\"end.\"}\n"
                          "{\"summary\":{\"files\":2,\"matchedFiles\":1,\"matches\":1}}\n");
}

TEST(GrepCommand, PatternIsTakenAsWin1252UnlessUtf8)
{
    const TScratchDir folder("grep-coding");
    folder.Write("ansi.pas", "// \xC4nderung\n");
    folder.Write("utf8.pas", "// \xC3\x84nderung\n");
    const std::string root = folder.Path().string();
    EXPECT_EQ(RunCli({"grep", "\xC3\x84nderung", root}).out, root + "/ansi.pas:1:4:// \xC4nderung\n");
    EXPECT_EQ(RunCli({"grep", "--utf8", "\xC3\xA4nderung", "-i", root}).out,
              root + "/utf8.pas:1:4:// \xC3\x84nderung\n");
}

// Sorted lines of a command's output, with ripgrep's "./" taken off.
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line.rfind("./", 0) == 0 ? line.substr(2) : line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> GrepArgs(std::vector<std::string> args)
{
    args.insert(args.begin(), "grep");
    return args;
}

bool HaveRipgrep() { return std::system("rg --version > /dev/null 2>&1") == 0; }

std::string RunRipgrep(const std::vector<std::string>& args, const TScratchDir& scratch)
{
    std::string command = "rg --vimgrep --no-config";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    const std::string out = (scratch / "rg.out").string();
    command += " > '" + out + "'";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, -1);
    return TestFiles::Slurp(out);
}

TEST(GrepCommand, SameMatchesAsRipgrepOnTheFreePascalSources)
{
    const std::string sources = "/usr/share/fpcsrc";
    if (!HaveRipgrep() || !std::filesystem::is_directory(sources)) {
        GTEST_SKIP() << "needs ripgrep and " << sources;
    }
    // Only words without letters outside ASCII: ripgrep folds and bounds words by
    // Unicode, we by Windows-1252; only lone CRs (line ends for us) may differ. Whole
    // words end in word characters: around a pattern like "@" ripgrep asks for \b,
    // we for a neighbour that is no word character.
    const char* words[] = {"TStringList", "Result", "inherited", "FreeAndNil", "QWord", "Exit",
                           "raise", "WriteLn", "GetMem", "TObject", "nil", "try", "finally",
                           "Sender", "Application", "specialize", "absolute", "xyzzy_absent", "{$mode", "Assigned"};
    const TScratchDir scratch("grep-rg");
    // Each word with one of the option sets in turn, so every set meets five words.
    const std::vector<std::vector<std::string>> flagSets{{}, {"-i"}, {"-w"}, {"-i", "-w"}};
    std::size_t turn = 0;
    for (const char* word : words) {
        {
            const std::vector<std::string>& flags = flagSets[turn++ % flagSets.size()];
            std::vector<std::string> args = flags;
            args.insert(args.begin(), "-F");
            args.push_back(word);
            args.push_back(sources);
            const TCliResult ours = RunCli(GrepArgs(args), (scratch / "q.out").string());
            EXPECT_NE(ours.exitCode, 2) << word;
            std::vector<std::string> mine = SortedLines(TestFiles::Slurp(scratch / "q.out"));
            std::vector<std::string> theirs = SortedLines(RunRipgrep(args, scratch));
            std::vector<std::string> onlyMine;
            std::vector<std::string> onlyTheirs;
            std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyMine));
            std::set_difference(theirs.begin(), theirs.end(), mine.begin(), mine.end(), std::back_inserter(onlyTheirs));
            // A lone CR ends a line for us, not for ripgrep: its line then holds a CR.
            const std::size_t crLines = std::erase_if(
                onlyTheirs, [](const std::string& line) { return line.find('\r') != std::string::npos; });
            EXPECT_EQ(onlyTheirs, std::vector<std::string>{}) << word << " " << flags.size();
            if (crLines == 0) {
                EXPECT_EQ(onlyMine, std::vector<std::string>{}) << word << " " << flags.size();
            }
        }
    }
}

TEST(GrepCommand, SameMatchesAsRipgrepOnRandomText)
{
    if (!HaveRipgrep()) {
        GTEST_SKIP() << "needs ripgrep";
    }
    const TScratchDir folder("grep-random");
    std::mt19937 random(11);
    for (int file = 0; file < 40; ++file) {
        std::string text;
        const std::size_t size = random() % 20'000;
        for (std::size_t i = 0; i < size; ++i) {
            text += "ab_ B.\n"[random() % 7];
        }
        folder.Write("f" + std::to_string(file) + ".txt", text);
    }
    const TScratchDir scratch("grep-random-rg");
    // Patterns that begin and end with a word character: around others ripgrep's
    // whole-word rule (\b on either side) and ours (a non-word neighbour) part ways.
    for (const char* pattern : {"ab", "a b", "B", "aba", "b_a", "a.B"}) {
        for (const std::vector<std::string>& flags :
             std::vector<std::vector<std::string>>{{"-F"}, {"-F", "-i"}, {"-F", "-w"}, {"-F", "-i", "-w"}}) {
            std::vector<std::string> args = flags;
            args.push_back(pattern);
            args.push_back(folder.Path().string());
            const TCliResult ours = RunCli(GrepArgs(args));
            EXPECT_EQ(SortedLines(ours.out), SortedLines(RunRipgrep(args, scratch))) << pattern << " " << flags.size();
        }
    }
}

} // namespace
