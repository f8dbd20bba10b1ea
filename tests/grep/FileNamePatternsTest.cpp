// Which file names a pattern list takes: separators, wildcards, case, folders in the path.
#include "grep/FileNamePatterns.h"

#include <gtest/gtest.h>

namespace {

// Covers a pattern list from three sides: how the string is split, what a list matches, and what
// the default list takes. The split is read back through Patterns() and Empty(), the rest through
// Matches() on a whole path. A list without patterns sets no limit and matches, while blanks and
// doubled separators leave no empty entries behind.
TEST(FileNamePatterns, ListsSplitAtSemicolonsCommasAndBlanks)
{
    EXPECT_EQ(TFileNamePatterns("*.pas; *.dfm,,*.inc  x?.pp").Patterns(),
              (std::vector<std::string>{"*.pas", "*.dfm", "*.inc", "x?.pp"}));
    EXPECT_TRUE(TFileNamePatterns(" ;, ").Empty());
}

TEST(FileNamePatterns, MatchTheBaseNameIgnoringCase)
{
    const struct {
        const char* patterns;
        const char* path;
        bool matches;
    } cases[] = {
        {"", "any/thing.txt", true},
        {"*.pas", "src/Unit1.pas", true},
        {"*.pas", "src/UNIT1.PAS", true},
        {"*.pas", "src/Unit1.pas.bak", false},
        // The folder part is not matched: a folder named like a source changes nothing.
        {"*.pas", "x.pas/readme", false},
        {"*.pas;*.dfm", "forms/Main.DFM", true},
        {"Unit?.pas", "Unit1.pas", true},
        {"Unit?.pas", "Unit12.pas", false},
        {"[ab]*.inc", "b_defs.inc", true},
        {"[ab]*.inc", "c_defs.inc", false},
        {"*", ".hidden", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFileNamePatterns(c.patterns).Matches(c.path), c.matches) << c.patterns << " / " << c.path;
    }
}

TEST(FileNamePatterns, TheDefaultListTakesSourcesAndFormsOnly)
{
    const TFileNamePatterns patterns(kPascalFilePatterns);
    for (const char* name : {"a.pas", "a.pp", "a.inc", "a.dpr", "a.dpk", "a.lpr", "a.dfm", "a.nfm", "a.frm", "a.lfm",
                             "a.xfm", "a.fmx"}) {
        EXPECT_TRUE(patterns.Matches(name)) << name;
    }
    // Near misses: .dproj begins like .dpr but goes on, the tilde makes "a.pas~" end differently,
    // and a bare "pas" lacks the dot and the base name.
    for (const char* name : {"a.txt", "a.dproj", "a.lpi", "a.pas~", "pas"}) {
        EXPECT_FALSE(patterns.Matches(name)) << name;
    }
}

} // namespace
