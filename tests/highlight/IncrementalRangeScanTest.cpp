// Scanning in slices, with drawing and on-demand scans in between, stores the full scan's end states.
#include "highlight/IncrementalRangeScan.h"

#include "TestFiles.h"
#include "RangeStates.h"
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class TRandom {
public:
    int Next(int bound)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return static_cast<int>(((m_seed >> 8) & 0xFFFFFF) % static_cast<unsigned>(std::max(bound, 1)));
    }

private:
    unsigned m_seed = 2024;
};

// Pascal lines that open and close every kind of multi-line range, so that a
// wrong start state shows in the stored states.
std::string RandomPascal(TRandom& random, int lineCount)
{
    static const char* const kPieces[] = {
        "begin", "end;", "{ open", "close }", "(* open", "close *)", "// line", "asm", "mov eax, 1", "end",
        "'text", "x := 1;", "property P: Integer read F", "{$IFDEF X}", "#13", "\t", "procedure A;",
    };
    std::string text;
    for (int i = 0; i < lineCount; ++i) {
        for (int k = random.Next(4); k >= 0; --k) {
            text += kPieces[random.Next(static_cast<int>(std::size(kPieces)))];
            text += ' ';
        }
        text += random.Next(3) == 0 ? "\r\n" : "\n";
    }
    return text;
}

// Scans `lines` the sliced way with `scanner`, interleaving on-demand scans and
// drawing-like scans of lines whose start state is known, then returns the states.
std::vector<std::int32_t> ScanInSlices(TCustomHighlighter& highlighter, TLineList& lines, TRandom& random)
{
    TIncrementalRangeScan scan(highlighter, lines);
    while (!scan.Finished()) {
        switch (random.Next(3)) {
        case 0:
            // A deadline already past still scans one step.
            scan.ScanUntil(TIncrementalRangeScan::TClock::now());
            break;
        case 1:
            scan.ScanThrough(scan.ScannedLines() + random.Next(600));
            break;
        default:
            if (scan.ScannedLines() > 0) {
                // Draw a line the scan has passed: the highlighter's own state moves.
                const int line = random.Next(scan.ScannedLines() + 1);
                if (line < lines.Count()) {
                    StartLineScan(highlighter, lines, line);
                    highlighter.SkipToLineEnd();
                }
            }
            break;
        }
        // The lines the scan has not reached are untouched.
        if (!scan.Finished()) {
            EXPECT_EQ(lines.RangeState(scan.ScannedLines()), kNotScanned);
        }
    }
    return RangeStates(lines);
}

std::vector<std::int32_t> FullScanStates(TCustomHighlighter& highlighter, const std::string& text)
{
    TLineList lines;
    lines.LoadFromBytes(text);
    ScanAllRanges(highlighter, lines);
    return RangeStates(lines);
}

TEST(IncrementalRangeScan, StoresTheFullScansStatesWhateverHappensBetweenSlices)
{
    TRandom random;
    for (int round = 0; round < 6; ++round) {
        const std::string text = RandomPascal(random, 500 + random.Next(3000));
        TPasHighlighter full;
        TPasHighlighter sliced;
        TLineList lines;
        lines.LoadFromBytes(text);
        EXPECT_EQ(ScanInSlices(sliced, lines, random), FullScanStates(full, text)) << "round " << round;
    }
}

TEST(IncrementalRangeScan, RealFilesOfBothKinds)
{
    struct TFile {
        std::filesystem::path path;
        bool form;
    };
    std::vector<TFile> files = {
        {std::filesystem::path(QUELLORA_FIXTURES) / "pas/unit.pas", false},
        {std::filesystem::path(QUELLORA_FIXTURES) / "pas/unclosed.pas", false},
        {std::filesystem::path(QUELLORA_FIXTURES) / "dfm/form.dfm", true},
        {std::filesystem::path(QUELLORA_FIXTURES) / "dfm/edges.dfm", true},
    };
    // A few large Free Pascal units with nested comments and assembler, when installed.
    for (const char* name : {"/usr/share/fpcsrc/3.2.2/rtl/inc/system.inc", "/usr/share/fpcsrc/3.2.2/rtl/x86_64/x86_64.inc",
                             "/usr/share/fpcsrc/3.2.2/compiler/pp.pas"}) {
        std::error_code error;
        if (std::filesystem::exists(name, error)) {
            files.push_back({name, false});
        }
    }
    TRandom random;
    for (const TFile& file : files) {
        SCOPED_TRACE(file.path.string());
        const std::string text = TestFiles::Slurp(file.path);
        ASSERT_FALSE(text.empty());
        std::unique_ptr<TCustomHighlighter> full;
        std::unique_ptr<TCustomHighlighter> sliced;
        if (file.form) {
            full = std::make_unique<TDfmHighlighter>();
            sliced = std::make_unique<TDfmHighlighter>();
        } else {
            full = std::make_unique<TPasHighlighter>();
            sliced = std::make_unique<TPasHighlighter>();
        }
        TLineList lines;
        lines.LoadFromBytes(text);
        EXPECT_EQ(ScanInSlices(*sliced, lines, random), FullScanStates(*full, text));
    }
}

TEST(IncrementalRangeScan, RestartAndEmptyDocuments)
{
    TPasHighlighter highlighter;
    TLineList empty;
    TIncrementalRangeScan none(highlighter, empty);
    EXPECT_TRUE(none.Finished());
    none.ScanThrough(5);
    EXPECT_EQ(none.ScannedLines(), 0);

    TLineList lines;
    lines.LoadFromBytes("{ a\nb }\nc");
    TIncrementalRangeScan scan(highlighter, lines);
    scan.ScanThrough(0);
    EXPECT_EQ(scan.ScannedLines(), 1);
    scan.ScanThrough(0);
    EXPECT_EQ(scan.ScannedLines(), 1) << "a line already scanned is not scanned again";
    scan.ScanThrough(99);
    EXPECT_TRUE(scan.Finished());
    scan.Restart();
    EXPECT_FALSE(scan.Finished());
    EXPECT_EQ(scan.ScannedLines(), 0);
}

} // namespace
