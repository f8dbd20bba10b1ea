// Golden files of the Pascal highlighter, for each language version the fixtures are written for.
#include "GoldenFile.h"
#include "PasScan.h"

#include "highlight/PasHighlighter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enum TDelphiVersion;

// `name` is the file stem shared by the .pas source and its .tokens golden file. A row giving only
// a name scans as Delphi 2005 with package words on.
struct TGolden {
    std::string name;
    TDelphiVersion version = dvDelphi2005;
    bool packageSource = true;
};

void PrintTo(const TGolden& g, std::ostream* os) { *os << g.name; }

class PasGolden : public ::testing::TestWithParam<TGolden> {};

TEST_P(PasGolden, MatchesInOnePassAndFromStoredStates)
{
    const TGolden& golden = GetParam();
    const std::string base = std::string(QUELLORA_FIXTURES) + "/pas/" + golden.name;
    GoldenFile::ExpectGolden<TPasHighlighter>(
        base + ".pas", base + ".tokens",
        [&golden](TPasHighlighter& highlighter) {
            // The version goes in first and the package option has the last word; the Delphi 1 row
            // passes false because true would raise its version.
            highlighter.SetDelphiVersion(golden.version);
            highlighter.SetPackageSource(golden.packageSource);
        },
        {KindName, RangeName});
}

INSTANTIATE_TEST_SUITE_P(Files, PasGolden, ::testing::Values(
    TGolden{"unit"},
    TGolden{"unclosed"},
    TGolden{"versions"},
    TGolden{"versions.delphi1", dvDelphi1, false}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in test names, so "versions.delphi1"
        // becomes "versions_delphi1".
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == '.') {
                c = '_';
            }
        }
        return name;
    });

} // namespace
