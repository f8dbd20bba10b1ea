// The golden-file check every scanner shares: a document scanned in one pass and line by line
// from stored states, with LF and CR LF line ends, must give the recorded tokens. A recorded
// line is "{kind}text..." for each token, then "{@state}" with the end state.
// QUELLORA_UPDATE_GOLDEN=1 rewrites the recorded file from the current scanner.
#pragma once

#include "documents/LineList.h"
#include "highlight/RangeScan.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TGoldenNames {
    std::function<std::string(int kind)> kind;
    std::function<std::string(std::int32_t state)> state;
};

namespace GoldenFile {

inline std::string WithLineEnds(std::string_view lfText, std::string_view lineEnd)
{
    std::string text;
    for (const char c : lfText) {
        if (c == '\n') {
            text += lineEnd;
        } else {
            text += c;
        }
    }
    return text;
}

// The rest of the started line, then its end state.
template <class THighlighterType>
std::string RecordedLine(THighlighterType& highlighter, const TGoldenNames& names)
{
    std::string result;
    for (; !highlighter.AtLineEnd(); highlighter.NextToken()) {
        result += '{' + names.kind(highlighter.TokenKind()) + '}' + std::string(highlighter.TokenText());
    }
    return result + "{@" + names.state(highlighter.RangeState()) + "}\n";
}

// configure sets up each fresh highlighter the check makes.
template <class THighlighterType>
void ExpectGolden(const std::string& inputPath, const std::string& recordedPath,
                  const std::function<void(THighlighterType&)>& configure, const TGoldenNames& names)
{
    const std::string input = TestFiles::Slurp(inputPath);
    ASSERT_FALSE(input.empty()) << inputPath;
    ASSERT_EQ(input.find('\r'), std::string::npos) << "fixtures are stored with LF";

    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd.size() == 1 ? "LF" : "CR LF");
        TLineList lines;
        lines.LoadFromBytes(WithLineEnds(input, lineEnd));

        // One pass: the range is carried inside the highlighter from line to line.
        THighlighterType onePass;
        configure(onePass);
        onePass.ResetRangeState();
        std::string whole;
        for (int i = 0; i < lines.Count(); ++i) {
            onePass.StartLine(lines.Line(i), i);
            whole += RecordedLine(onePass, names);
        }
        if (std::getenv("QUELLORA_UPDATE_GOLDEN") != nullptr && lineEnd.size() == 1) {
            TestFiles::Spit(recordedPath, whole);
        }
        EXPECT_EQ(whole, TestFiles::Slurp(recordedPath));

        // Stored states: scan the document as the view does, then draw each line on its
        // own, bottom to top, with a fresh highlighter.
        THighlighterType scanner;
        configure(scanner);
        ScanAllRanges(scanner, lines);
        THighlighterType drawer;
        configure(drawer);
        std::vector<std::string> byLine(static_cast<std::size_t>(lines.Count()));
        for (int i = lines.Count() - 1; i >= 0; --i) {
            StartLineScan(drawer, lines, i);
            byLine[static_cast<std::size_t>(i)] = RecordedLine(drawer, names);
            EXPECT_EQ(drawer.RangeState(), lines.RangeState(i)) << "line " << i + 1;
        }
        std::string joined;
        for (const std::string& line : byLine) {
            joined += line;
        }
        EXPECT_EQ(joined, whole);
    }
}

} // namespace GoldenFile
