// git's ignore rules: the glob, the line syntax, and whole trees compared with git itself.
#include "walk/FolderWalk.h"
#include "walk/GitIgnore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the ignore rules on three levels: WildMatch for a single pattern, TGitIgnore for the text
// of one ignore file, and ListFolder for whole trees. The first two run through tables of cases.
// The last builds random trees in fresh git repositories, asks git through the shell which files
// it lists, and expects the walk to find the same set. For that, both sides give paths relative to
// the folder asked about, and git's list is cut down to the kinds of file the walk knows.
struct TGlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(WildMatch, Cases)
{
    // The two long patterns at the end cannot match, but a matcher that tries every way of sharing
    // the text out among the stars would need an enormous number of steps to find that out. They
    // finish in reasonable time only if backtracking is kept in bounds.
    const TGlobCase cases[] = {
        {"*.pas", "unit1.pas", true},
        {"*.pas", "src/unit1.pas", false}, // a star stays within a name
        {"src/*.pas", "src/unit1.pas", true},
        {"src/*", "src/a/b.pas", false},
        {"?.pp", "a.pp", true},
        {"?.pp", "/.pp", false},
        {"**/x.inc", "x.inc", true}, // "**/" may stand for no folder
        {"**/x.inc", "a/b/x.inc", true},
        {"a/**/b", "a/b", true},
        {"a/**/b", "a/x/y/b", true},
        {"a/**/b", "a/xb", false},
        {"a/**", "a/x/y", true},
        {"a/**", "a", false},
        {"a**b", "a/b", false}, // "**" inside a name is a plain star
        {"a**b", "axxb", true},
        {"[a-c]*.pas", "b1.pas", true},
        {"[a-c]*.pas", "d1.pas", false},
        {"[!a-c]x", "dx", true},
        {"[^a-c]x", "ax", false},
        {"[]]", "]", true},
        {"[a-]", "-", true},
        {"[[:upper:]]*", "Main.pas", true},
        {"[[:upper:]]*", "main.pas", false},
        {"[[:digit:][:alpha:]]", "7", true},
        {"x[/]y", "x/y", false}, // classes never match a slash
        {"[abc", "a", false},    // an open class matches nothing
        {"\\*.pas", "*.pas", true},
        {"\\*.pas", "a.pas", false},
        {"\\[a]", "[a]", true},
        {"a\\", "a", false}, // a trailing backslash matches nothing
        {"Main.pas", "main.pas", false},
        {"*", "", true},
        {"", "", true},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"**/**/**/**/**/**/**/z", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/y", false},
    };
    for (const TGlobCase& c : cases) {
        EXPECT_EQ(WildMatch(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

// One row: the label shown on failure, the whole text of an ignore file with its lines, and the
// path asked about. isFolder has to be given because the path is only text, and a rule such as
// build/ applies to folders alone.
struct TRuleCase {
    const char* what;
    const char* rules;
    const char* path;
    bool isFolder;
    TIgnoreVerdict verdict;
};

TEST(GitIgnore, Rules)
{
    using enum TIgnoreVerdict;
    // Three answers, not two: ivUndecided means that no rule matched, ivKept that a rule with a
    // bang decided. For keep.pas, "*.pas" then "!keep.pas" gives ivKept; with the lines swapped,
    // "*.pas" comes last and gives ivIgnored.
    const TRuleCase cases[] = {
        {"name at any depth", "*.inc", "a/b/x.inc", false, ivIgnored},
        {"no rule", "*.inc", "a.pas", false, ivUndecided},
        {"anchored by a leading slash", "/a.pas", "sub/a.pas", false, ivUndecided},
        {"anchored, top", "/a.pas", "a.pas", false, ivIgnored},
        {"anchored by a middle slash", "sub/a.pas", "x/sub/a.pas", false, ivUndecided},
        {"folder only", "build/", "build", false, ivUndecided},
        {"folder only, folder", "build/", "x/build", true, ivIgnored},
        {"last rule wins", "*.pas\n!keep.pas", "keep.pas", false, ivKept},
        {"last rule wins again", "!keep.pas\n*.pas", "keep.pas", false, ivIgnored},
        {"comment", "#a.pas", "#a.pas", false, ivUndecided},
        {"escaped hash", "\\#a.pas", "#a.pas", false, ivIgnored},
        {"escaped bang", "\\!a.pas", "!a.pas", false, ivIgnored},
        {"trailing blanks trimmed", "a.pas   ", "a.pas", false, ivIgnored},
        {"escaped trailing blank kept", "a.pas\\ ", "a.pas ", false, ivIgnored},
        {"CR LF lines", "x.inc\r\ny.inc\r\n", "y.inc", false, ivIgnored},
        {"byte-order mark", "\xEF\xBB\xBFx.inc", "x.inc", false, ivIgnored},
        {"lone bang", "!\n/", "a", false, ivUndecided},
    };
    for (const TRuleCase& c : cases) {
        EXPECT_EQ(TGitIgnore(c.rules).Match(c.path, c.isFolder), c.verdict) << c.what;
    }
}

// Runs a command and gives its standard output.
std::string Capture(const std::string& command)
{
    // Stays empty if the command cannot be started, which looks the same as a command that prints
    // nothing.
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            // Appended by count and not as a C string, so NUL bytes in the output survive; GitList
            // splits at them.
            out.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return out;
}

bool HaveGit() { return std::system("git --version > /dev/null 2>&1") == 0; }

// git's list, cut down to the files the walk is after.
std::set<std::string> GitList(const std::filesystem::path& folder)
{
    // Nothing is ever added to the index, so the files come from -o, the untracked ones. -z gives
    // the names raw and ended by NUL, where git would otherwise quote unusual ones. The quotes
    // around the folder are for names such as "x y" and "l[1]", which the shell would split or
    // expand.
    const std::string out =
        Capture("git -C '" + folder.string() + "' ls-files -z -co --exclude-standard 2>/dev/null");
    std::set<std::string> files;
    std::size_t start = 0;
    while (start < out.size()) {
        // Each name ends in a NUL, the last one too. For "a.pas", NUL, "b.inc", NUL the ends are 5
        // and 11, and start becomes 6 and then 12, the size, which ends the loop.
        const std::size_t end = out.find('\0', start);
        const std::string path = out.substr(start, end - start);
        // git lists files of every kind, the .gitignore files among them; the walk's own test for
        // kinds makes the two lists comparable.
        if (FileEntryKind(path).has_value()) {
            files.insert(path);
        }
        start = end + 1;
    }
    return files;
}

// Whether git excludes the folder or one of the folders above it.
bool GitExcludes(const std::filesystem::path& top, const std::filesystem::path& folder)
{
    // Climbs from the folder up to top, which is not asked about itself. The folder must lie at or
    // below top and be spelled with the same beginning, or the loop would never meet it.
    for (std::filesystem::path path = folder; path != top; path = path.parent_path()) {
        const std::string relative = std::filesystem::relative(path, top).string() + "/";
        // check-ignore -q answers by exit status alone, and 0 means ignored.
        if (std::system(("git -C '" + top.string() + "' check-ignore -q '" + relative + "'").c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// A set, because git and the walk order their files differently; only which files are listed is
// compared.
std::set<std::string> WalkList(const std::filesystem::path& folder)
{
    std::set<std::string> files;
    for (const TFolderFile& file : ListFolder(folder.string()).files) {
        files.insert(file.path);
    }
    return files;
}

// Random trees with random ignore files; the walk must list what git lists.
TEST(GitIgnore, AgreesWithGit)
{
    if (!HaveGit()) {
        GTEST_SKIP() << "git is not installed";
    }
    // The names are chosen to meet the rules below: a blank, brackets that are also glob syntax, a
    // leading hash or bang that a rule must escape, and pairs of upper and lower case.
    const std::vector<std::string> folders = {"a", "b", "build", "Src", "x y", "deep", "l[1]", "sub"};
    const std::vector<std::string> files = {"Main.pas", "unit1.pp", "unit2.pp", "form.dfm", "x.inc", "p.dpr",
                                            "t.lfm",    "#x.pas",   "!bang.pas", "keep.pas", "a b.pas", "Z.PAS"};
    const std::vector<std::string> rules = {
        "*.inc",      "build/",     "/a",        "!keep.pas",    "**/deep/**", "a/**/b",     "[a-c]*.pas",
        "Src",        "*.p?",       "\\#x.pas",  "\\!bang.pas",  "!/a/b",      "x\\ y/",     "*.dfm",
        "!t.lfm",     "sub/*.pas",  "**/x.inc",  "unit[0-9].pp", "[!a]*.lfm",  "[[:upper:]]*", "!*.pp",
        "deep",       "/b/",        "*",         "!*/",          "a b.pas  ",  "!Main.pas",  "**/sub",
        "# comment",  "!**/unit1.pp", "/Src/*",  "Z.[Pp][Aa]S",  "a/*",        "*/t.lfm",    "!x y/",
    };
    // A fixed seed, so that a failing tree comes up again on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    // Holds the generator by reference, so that each pick moves it on. Both bounds of the
    // distribution are inclusive, hence size() - 1, and the list must not be empty.
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int tree = 0; tree < 25; ++tree) {
        const TTempDir dir("gitignore");
        ASSERT_EQ(std::system(("git init -q '" + dir.Path().string() + "'").c_str()), 0);
        std::vector<std::filesystem::path> made = {dir.Path()};
        for (int i = 0; i < 12; ++i) {
            // The parent is any folder made so far, so trees grow in depth as well as width. The
            // same folder may be drawn twice; create_directories accepts that, and made then holds
            // it twice.
            const std::filesystem::path folder = made[random() % made.size()] / pick(folders);
            std::filesystem::create_directories(folder);
            made.push_back(folder);
        }
        for (const auto& folder : made) {
            for (int i = 0; i < 4; ++i) {
                TestFiles::Spit(folder / pick(files), "x");
            }
            if (random() % 2 == 0) {
                std::string text;
                for (int i = 0; i < 3; ++i) {
                    text += pick(rules) + "\n";
                }
                TestFiles::Spit(folder / ".gitignore", text);
            }
        }
        // The repository's own exclude file is a further source of rules, which the walk has to
        // honour beside the .gitignore files.
        TestFiles::Spit(dir / ".git/info/exclude", pick(rules) + "\n");
        EXPECT_EQ(WalkList(dir.Path()), GitList(dir.Path())) << "tree " << tree;
        // Opened below the top, the ignore files above still count. A folder git
        // excludes lists nothing in git; opened on purpose, the walk shows it, so
        // only folders git keeps are compared.
        for (const auto& folder : made) {
            if (folder != dir.Path() && !GitExcludes(dir.Path(), folder)) {
                EXPECT_EQ(WalkList(folder), GitList(folder)) << "tree " << tree << " at " << folder;
                // One folder below the top is enough for each tree; if git excludes them all, this
                // comparison is skipped.
                break;
            }
        }
    }
}

} // namespace
