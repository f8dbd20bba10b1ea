// The state a stored line starts in: the one the document window's scan gives it, for text in memory, files read in chunks and converted forms.
#include "grep/FileGrep.h"

#include "TestFiles.h"

#include "documents/FormStream.h"
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t Pas(TPasRangeState state) { return static_cast<std::int32_t>(state); }
constexpr std::int32_t Dfm(TDfmRangeState state) { return static_cast<std::int32_t>(state); }

TGrepQuery CaseLiteral(std::string pattern) { return {std::move(pattern), true, false, false, false}; }

// The start state of each stored line as a document window showing `text` has it.
std::vector<std::int32_t> DocumentStates(std::string_view text, TDocumentKind kind, const TGrepFileResult& result)
{
    TLineList lines;
    lines.LoadFromBytes(text);
    const std::unique_ptr<TCustomHighlighter> h = CreateHighlighterFor(kind);
    ScanAllRanges(*h, lines);
    h->ResetRangeState();
    const std::int32_t first = h->RangeState();
    std::vector<std::int32_t> states;
    std::int64_t previous = 0;
    for (const TGrepMatch& match : result.matches) {
        if (match.line != previous) {
            states.push_back(match.line == 1 ? first : lines.RangeState(static_cast<int>(match.line) - 2));
            previous = match.line;
        }
    }
    return states;
}

struct TStateCase {
    const char* name;
    TDocumentKind kind;
    std::string text;
    std::vector<std::int32_t> expected; // per line with "Target"
};

const TStateCase kStateCases[] = {
    {"BraceCommentOverLines", TDocumentKind::dkPlainSource, "x := 1;\n{ Target\n  Target\n}\nTarget := 2;\n",
     {Pas(TPasRangeState::rsNormal), Pas(TPasRangeState::rsBraceComment), Pas(TPasRangeState::rsNormal)}},
    {"ParenCommentOverLines", TDocumentKind::dkPlainSource, "(* one\nTarget\n*) Target\n",
     {Pas(TPasRangeState::rsParenComment), Pas(TPasRangeState::rsParenComment)}},
    {"LoneCrAndCrLfEndLines", TDocumentKind::dkPlainSource, "{\r\nTarget\r}\rTarget",
     {Pas(TPasRangeState::rsBraceComment), Pas(TPasRangeState::rsNormal)}},
    {"FormBinaryBlock", TDocumentKind::dkFormFile,
     "object F: TF\n  Data = {\n    0A0B\n    Target\n  }\n  Caption = 'Target'\nend\n",
     {Dfm(TDfmRangeState::rsComment), Dfm(TDfmRangeState::rsNormal)}},
    // The form's highlighter is the one that counts: it knows no (* comments.
    {"FormsKnowNoParenComments", TDocumentKind::dkFormFile, "(* Target\nTarget *)\n",
     {Dfm(TDfmRangeState::rsNormal), Dfm(TDfmRangeState::rsNormal)}},
};

class MatchLineStatesText : public testing::TestWithParam<TStateCase> {};

TEST_P(MatchLineStatesText, AreTheDocumentWindowsStates)
{
    const TStateCase& param = GetParam();
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(CaseLiteral("Target"));
    TFileGrep grep(*matcher, 1000, true);
    TGrepFileResult result;
    grep.SearchText(param.text, result, param.kind);
    EXPECT_EQ(result.lineStates, param.expected);
    EXPECT_EQ(result.lineStates, DocumentStates(param.text, param.kind, result));
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchLineStatesText, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<TStateCase>& info) { return info.param.name; });

TEST(MatchLineStates, FilesReadInChunksAndConvertedFormsScanWhatWasSearched)
{
    const TTempDir folder;
    // The comment opens in the first 256 KB chunk; the matches lie in a later one.
    std::string big = "{\n";
    while (big.size() < (600u << 10)) {
        big += "  filler line inside the comment\r\n";
    }
    big += "Target\n}\nTarget\n";
    // AllValues' converted text holds binary data over three lines: "Data = {" and on.
    const std::string form = TestFiles::Slurp(std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm");
    TMemoryStream input(form);
    TMemoryStream converted;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    FormStreamToText(input, converted, format);

    const struct {
        const char* name;
        std::string text;    // as the document window has it
        std::string written; // the file's bytes
        const char* pattern;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"Big.pas", big, big, "Target", {Pas(TPasRangeState::rsBraceComment), Pas(TPasRangeState::rsNormal)}},
        {"Main.dfm", std::string(converted.Data()), form, "5A5A5A",
         {Dfm(TDfmRangeState::rsComment), Dfm(TDfmRangeState::rsComment), Dfm(TDfmRangeState::rsComment)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.name, c.written);
        const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(CaseLiteral(c.pattern));
        TGrepFileResult result;
        TFileGrep(*matcher, 1000, true).Search(path, result);
        ASSERT_EQ(result.status, TGrepFileStatus::gfsSearched);
        EXPECT_EQ(result.lineStates, c.expected);
        EXPECT_EQ(result.lineStates, DocumentStates(c.text, DocumentKindOf(c.name), result));

        // Not asked for, none are made.
        TFileGrep(*matcher, 1000).Search(path, result);
        EXPECT_FALSE(result.lines.empty());
        EXPECT_TRUE(result.lineStates.empty());
    }
}

} // namespace
