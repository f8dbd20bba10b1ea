// Golden files: whole documents scanned in one pass and line by line from stored
// states, with LF and CR LF line ends, must give the recorded tokens.
// QUELLORA_UPDATE_GOLDEN=1 rewrites the .tokens files from the current scanner.
#include "PasScan.h"

#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using enum TDelphiVersion;

struct TGolden {
    std::string name;
    TDelphiVersion version = dvDelphi2005;
    bool packageSource = true;
};

void PrintTo(const TGolden& g, std::ostream* os) { *os << g.name; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WithLineEnds(const std::string& lfText, std::string_view lineEnd)
{
    std::string text;
    for (char c : lfText) {
        if (c == '\n') {
            text += lineEnd;
        } else {
            text += c;
        }
    }
    return text;
}

std::string LineResult(TPasHighlighter& highlighter, std::string_view line)
{
    std::string result = MarkupLine(highlighter, line);
    return result + "{@" + RangeName(highlighter.RangeState()) + "}\n";
}

void Configure(TPasHighlighter& highlighter, const TGolden& golden)
{
    highlighter.SetDelphiVersion(golden.version);
    highlighter.SetPackageSource(golden.packageSource);
}

class PasGolden : public ::testing::TestWithParam<TGolden> {};

TEST_P(PasGolden, MatchesInOnePassAndFromStoredStates)
{
    const TGolden& golden = GetParam();
    const std::string base = std::string(QUELLORA_FIXTURES) + "/pas/" + golden.name;
    const std::string input = ReadFile(base + ".pas");
    ASSERT_FALSE(input.empty());
    ASSERT_EQ(input.find('\r'), std::string::npos) << "fixtures are stored with LF";

    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd.size() == 1 ? "LF" : "CR LF");
        TLineList lines;
        lines.LoadFromBytes(WithLineEnds(input, lineEnd));

        // One pass: the range is carried inside the highlighter from line to line.
        TPasHighlighter onePass;
        Configure(onePass, golden);
        onePass.ResetRangeState();
        std::string whole;
        for (int i = 0; i < lines.Count(); ++i) {
            whole += LineResult(onePass, lines.Line(i));
        }

        if (std::getenv("QUELLORA_UPDATE_GOLDEN") != nullptr && lineEnd.size() == 1) {
            std::ofstream(base + ".tokens", std::ios::binary) << whole;
        }
        EXPECT_EQ(whole, ReadFile(base + ".tokens"));

        // Stored states: scan the document as the view does, then draw each line
        // on its own, bottom to top, with a fresh highlighter.
        TPasHighlighter scanner;
        Configure(scanner, golden);
        ScanAllRanges(scanner, lines);
        TPasHighlighter drawer;
        Configure(drawer, golden);
        std::vector<std::string> byLine(static_cast<std::size_t>(lines.Count()));
        for (int i = lines.Count() - 1; i >= 0; --i) {
            StartLineScan(drawer, lines, i);
            std::string result;
            for (; !drawer.AtLineEnd(); drawer.NextToken()) {
                result += '{' + KindName(drawer.TokenKind()) + '}' + drawer.TokenText();
            }
            EXPECT_EQ(drawer.RangeState(), lines.RangeState(i)) << "line " << i;
            byLine[static_cast<std::size_t>(i)] = result + "{@" + RangeName(drawer.RangeState()) + "}\n";
        }
        std::string joined;
        for (const std::string& line : byLine) {
            joined += line;
        }
        EXPECT_EQ(joined, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PasGolden, ::testing::Values(
    TGolden{"unit"},
    TGolden{"unclosed"},
    TGolden{"versions"},
    TGolden{"versions.delphi1", dvDelphi1, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == '.') {
                c = '_';
            }
        }
        return name;
    });

} // namespace
