// The token rules every line must keep, over random byte lines and over real
// Pascal sources: contiguous tokens up to the first NUL, none empty before the
// line end, an end state that is never -1, and identical rescans.
#include "PasScan.h"

#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Scans lines with TPasHighlighter and checks rules that hold without knowing the right tokens.
// ScanChecked drives one line from a given state and returns the token starts, kinds and end
// state, so that two scans can be compared whole. The random test scans a line three times from
// each start state, twice on one highlighter and once on a second, so state left over from earlier
// scans would show up as a difference. The source test lets one highlighter store the end states
// of a file and another rescan the lines one by one from the stored state above.
struct TScan {
    std::vector<std::pair<int, int>> tokens; // start, reported kind
    std::int32_t end = 0;
    friend bool operator==(const TScan&, const TScan&) = default;
};

// Scans one line from the given state and checks the rules that need no expected result.
TScan ScanChecked(TPasHighlighter& highlighter, std::string_view line, std::int32_t start, bool checkText)
{
    TScan scan;
    highlighter.SetRangeState(start);
    highlighter.StartLine(line, 0);
    // Without a NUL, find gives npos, the largest size_t, and min falls back to the line's size:
    // "abc" gives 3, while "ab", NUL, "cd" gives 2.
    const int nul = static_cast<int>(std::min(line.size(), line.find('\0')));
    int expectedStart = 0;
    for (; !highlighter.AtLineEnd(); highlighter.NextToken()) {
        const int tokenStart = highlighter.TokenStart();
        // Without the text only a minimum is known for later tokens. A start of 0 is still
        // compared exactly: a second token at 0 would meet an expected start of 1 and fail.
        if (checkText || tokenStart == 0) {
            EXPECT_EQ(tokenStart, expectedStart);
        } else {
            EXPECT_GE(tokenStart, expectedStart); // past the previous token, which had a character at least
        }
        if (checkText) {
            const std::string text = highlighter.TokenText();
            EXPECT_FALSE(text.empty()) << "at " << tokenStart;
            EXPECT_EQ(text, line.substr(static_cast<std::size_t>(tokenStart), text.size()));
            expectedStart = tokenStart + static_cast<int>(text.size());
        } else {
            expectedStart = tokenStart + 1; // at least one character
        }
        EXPECT_LT(tokenStart, nul);
        const int kind = highlighter.TokenKind();
        EXPECT_TRUE(kind >= 0 && kind <= 13 && kind != static_cast<int>(TPasTokenKind::tkNull)) << kind;
        EXPECT_NE(highlighter.TokenAttribute(), nullptr);
        scan.tokens.emplace_back(tokenStart, kind);
        // A scanner that stops advancing fails one of the checks above on its next pass, and this
        // break keeps the loop from running forever.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // In the mode without text this also shows that the last token held at least one character.
    EXPECT_GE(highlighter.TokenStart(), expectedStart);
    EXPECT_EQ(highlighter.TokenStart(), nul);
    scan.end = highlighter.RangeState();
    // The bound applies even when the start state was an arbitrary 32-bit number, as in the random
    // test.
    EXPECT_TRUE(scan.end >= 0 && scan.end <= 255) << scan.end;
    return scan;
}

TEST(PasInvariants, RandomByteLines)
{
    // Weighted towards the characters that start or end tokens and ranges.
    const std::string interesting = "(*){}$#'/.:;<>@_ \t\r\n019aeEzZ+-|\xE9";
    const std::vector<std::string> words = {"asm", "end", "property", "exports", "read", "name", "index", "(*", "*)", "{$", "//", "''"};
    // The standard fixes the output of mt19937 for a given seed, and the plain remainders below
    // add nothing library-dependent, so a failing line comes up again on the next run.
    std::mt19937 random(20261214);
    TPasHighlighter highlighter;
    TPasHighlighter second;
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        const int length = static_cast<int>(random() % 60);
        while (static_cast<int>(line.size()) < length) {
            const unsigned pick = random() % 10;
            // Half of the picks take a weighted character, two in ten a word and three in ten a
            // random byte. Only the last kind can put a NUL into the line.
            if (pick < 5) {
                line += interesting[random() % interesting.size()];
            } else if (pick < 7) {
                line += words[random() % words.size()];
            } else {
                line += static_cast<char>(random() % 256);
            }
        }
        // The first start lies in 0 to 11, which spans the eleven states RangeName knows and one
        // number beyond; the second can be any 32-bit value, negative ones included.
        const std::int32_t starts[] = {static_cast<std::int32_t>(random() % 12), static_cast<std::int32_t>(random())};
        for (const std::int32_t start : starts) {
            SCOPED_TRACE(::testing::PrintToString(line) + " from " + std::to_string(start));
            const TScan first = ScanChecked(highlighter, line, start, true);
            EXPECT_EQ(ScanChecked(highlighter, line, start, true), first);
            EXPECT_EQ(ScanChecked(second, line, start, true), first);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// A spread of files from the Free Pascal sources, when installed; a sample keeps
// the run short under sanitizers.
std::vector<std::filesystem::path> SampleSources(std::size_t budgetBytes)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> all;
    std::error_code error;
    const fs::path root = "/usr/share/fpcsrc";
    if (!fs::exists(root, error)) {
        return all;
    }
    // The error_code overloads report failures instead of throwing. A failed step ends the walk,
    // and the files found up to then are still sampled.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const auto extension = it->path().extension();
        if (it->is_regular_file(error) && (extension == ".pas" || extension == ".pp" || extension == ".inc")) {
            all.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting gives the same sample for the same set of files.
    std::sort(all.begin(), all.end());
    std::vector<fs::path> sample;
    std::size_t bytes = 0;
    // With 3000 files the step is 20. Below 150 files the division gives 0, which max raises to 1
    // so that the loop advances.
    const std::size_t step = std::max<std::size_t>(1, all.size() / 150);
    for (std::size_t i = 0; i < all.size() && bytes < budgetBytes; i += step) {
        bytes += static_cast<std::size_t>(fs::file_size(all[i], error));
        sample.push_back(all[i]);
    }
    return sample;
}

TEST(PasInvariants, RealSources)
{
    const auto files = SampleSources(3u << 20);
    if (files.empty()) {
        GTEST_SKIP() << "no Free Pascal sources installed";
    }
    TPasHighlighter scanner;
    TPasHighlighter drawer;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        TLineList lines;
        lines.LoadFromBytes(bytes.str());
        ScanAllRanges(scanner, lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::int32_t start = i == 0 ? static_cast<std::int32_t>(TPasRangeState::rsNormal) : lines.RangeState(i - 1);
            const TScan scan = ScanChecked(drawer, lines.Line(i), start, false);
            // The drawer takes over only the start state, so agreement shows that a line can be
            // rescanned alone from what the list stores.
            EXPECT_EQ(scan.end, lines.RangeState(i)) << "line " << i;
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
