// One file searched: line ends, chunk borders, binary files and forms, errors.
#include "grep/FileGrep.h"

#include "NaiveGrep.h"
#include "TestFiles.h"

#include "documents/FormStream.h"
#include "grep/MemoryBudget.h"
#include "platform/MemoryStream.h"
#include "search/TextSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <stop_token>
#include <sys/stat.h>
#include <thread>

namespace {

// "LINE:COLUMN" of every stored match.
std::vector<std::string> Positions(const TGrepFileResult& result)
{
    std::vector<std::string> positions;
    for (const TGrepMatch& match : result.matches) {
        positions.push_back(std::to_string(match.line) + ":" + std::to_string(match.column));
    }
    return positions;
}

// The expected positions serve twice, as the list of stored matches and, by their number, as the
// match count.
struct TTextCase {
    const char* name;
    std::string text;
    TGrepQuery query;
    std::vector<std::string> expected;
};

class FileGrepText : public testing::TestWithParam<TTextCase> {};

TEST_P(FileGrepText, FindsTheDocumentsLinesAndColumns)
{
    const TTextCase& param = GetParam();
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(param.query);
    // The cap lies far above the matches of any case, so stored matches and count agree.
    TFileGrep grep(*matcher, 1000);
    TGrepFileResult result;
    grep.SearchText(param.text, result);
    EXPECT_EQ(Positions(result), param.expected);
    EXPECT_EQ(result.matchCount, static_cast<std::int64_t>(param.expected.size()));
}

// The query is filled by position, and the fourth value is what separates a literal from an
// expression; Regex below differs only there. A change in the order of TGrepQuery's fields must be
// carried over to both.
TGrepQuery Literal(std::string pattern, bool matchCase = true, bool wholeWord = false)
{
    return {std::move(pattern), matchCase, wholeWord, false, false};
}

TGrepQuery Regex(std::string pattern, bool matchCase = true, bool wholeWord = false)
{
    return {std::move(pattern), matchCase, wholeWord, true, false};
}

// Three kinds of line end count: "a\rxa\r\nxx\nx" has four lines, with x at 2:1, 3:1, 3:2 and 4:1.
// Columns count bytes of the Windows-1252 text. For whole words, \xE4 and the underscore are
// letters, which leaves only the first and last "in". An expression that can match nothing also
// matches after the last character, so "ab\n" gives three positions, but none on a line after the
// final line end.
const TTextCase kTextCases[] = {
    {"LoneCrEndsALine", "a\rxa\r\nxx\nx", Literal("x"), {"2:1", "3:1", "3:2", "4:1"}},
    {"CrLfIsOneEnd", "x\r\n\r\nx", Literal("x"), {"1:1", "3:1"}},
    {"NoOverlap", "aaaa", Literal("aa"), {"1:1", "1:3"}},
    {"FoldsWin1252", "\xC4rger \xE4rger", Literal("\xE4rger", false), {"1:1", "1:7"}},
    {"WholeWordUsesWin1252Letters", "in \xE4in in_ in", Literal("in", true, true), {"1:1", "1:12"}},
    {"RegexLineAnchors", "ab\r\nb\rab", Regex("^a"), {"1:1", "3:1"}},
    {"RegexEndAnchor", "ab\r\nb\rab", Regex("b$"), {"1:2", "2:1", "3:2"}},
    {"RegexDoesNotCrossLines", "a\nb", Regex("a\\s*b"), {}},
    {"RegexWholeWord", "xfoo foo foox", Regex("fo+", true, true), {"1:6"}},
    {"RegexCaseless", "Begin BEGIN", Regex("begin", false), {"1:1", "1:7"}},
    {"EmptyMatchEveryPosition", "ab\n", Regex("x*"), {"1:1", "1:2", "1:3"}},
    {"LastLineWithoutEnd", "a\nfoo", Literal("foo"), {"2:1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileGrepText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TTextCase>& info) { return std::string(info.param.name); });

TEST(FileGrep, ChunkBordersChangeNothing)
{
    // Lines of every end kind, some long, across several read chunks: a CR LF pair
    // cut by a chunk border must still count once.
    std::mt19937 random(7);
    // The generator has a fixed seed, so every run builds the same text and a failure can be
    // repeated.
    std::string text;
    const char* ends[] = {"\n", "\r\n", "\r"};
    while (text.size() < 3u << 20) {
        // About one line in sixteen may reach nearly 400,000 characters; the rest stay below 80. A
        // length of 0 can put "\r" directly before "\n", which then reads as one end. This does no
        // harm, as the expected positions are computed from the finished text.
        const std::size_t length = random() % 16 == 0 ? random() % 400'000 : random() % 80;
        for (std::size_t i = 0; i < length; ++i) {
            text += "abcx "[random() % 5];
        }
        // The word stands right before the line end, so that the expression with $ finds it too.
        if (random() % 7 == 0) {
            text += "needle";
        }
        text += ends[random() % 3];
    }
    const TTempDir folder;
    const std::string path = folder.Write("big.txt", text);
    for (const TGrepQuery& query : {Literal("needle"), Literal("x"), Regex("ne+dle$")}) {
        const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(query);
        // High enough that no match is dropped; with a smaller cap, the lists compared below would
        // be cut off.
        TFileGrep grep(*matcher, 100'000'000);
        TGrepFileResult result;
        grep.Search(path, result);
        ASSERT_EQ(result.status, TGrepFileStatus::gfsSearched);
        // The naive search checks the literals only. The expression is checked against the search
        // of the same text in memory, which does not read it from a file piece by piece.
        if (!query.regex) {
            EXPECT_EQ(Positions(result), NaivePositions(text, query)) << query.pattern;
        }
        TGrepFileResult inMemory;
        grep.SearchText(text, inMemory);
        EXPECT_EQ(Positions(result), Positions(inMemory)) << query.pattern;
    }
}

TEST(FileGrep, CountStaysExactBeyondTheCap)
{
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(Regex(""));
    TFileGrep grep(*matcher, 3);
    TGrepFileResult result;
    grep.SearchText("abcdef\nghij", result);
    EXPECT_EQ(result.matchCount, 12);
    EXPECT_EQ(Positions(result), (std::vector<std::string>{"1:1", "1:2", "1:3"}));
    EXPECT_EQ(result.lines.size(), 1u);
}

TEST(FileGrep, BinaryFormsAreSearchedAsTheirText)
{
    const std::string fixture = std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm";
    TMemoryStream input(TestFiles::Slurp(fixture));
    TMemoryStream text;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    // Converted here separately, so the positions can be checked against the form's text rather
    // than its bytes.
    FormStreamToText(input, text, format);
    const std::string converted(text.Data());

    const TTempDir folder;
    const TGrepQuery query = Literal("Caption");
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(query);
    TFileGrep grep(*matcher, 1000);
    TGrepFileResult result;
    grep.Search(folder.Write("Main.dfm", TestFiles::Slurp(fixture)), result);
    EXPECT_EQ(result.status, TGrepFileStatus::gfsSearched);
    EXPECT_TRUE(result.convertedForm);
    EXPECT_GT(result.matchCount, 0);
    EXPECT_EQ(Positions(result), NaivePositions(converted, query));

    // The same bytes under another name are a binary file like any other.
    grep.Search(folder.Write("Main.bin", TestFiles::Slurp(fixture)), result);
    EXPECT_EQ(result.status, TGrepFileStatus::gfsBinary);
}

struct TProblemCase {
    const char* name;
    std::string fileName;
    std::string bytes;
    TGrepFileStatus status;
};

// The byte strings contain NULs, so their lengths are given: without the 9, "Caption\0x" would end
// after its seventh letter. When a literal changes, its length must change with it.
const TProblemCase kProblemCases[] = {
    {"NulInTheFirst8K", "data.txt", std::string("Caption\0x", 9), TGrepFileStatus::gfsBinary},
    {"BrokenBinaryForm", "Broken.dfm", std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 12), TGrepFileStatus::gfsBrokenForm},
    {"FormWithNulButNoHeader", "Broken.lfm", std::string("TPF0\0\0", 6), TGrepFileStatus::gfsBrokenForm},
    {"TextFormIsText", "Text.dfm", "object Form1: TForm1\n  Caption = 'x'\nend\n", TGrepFileStatus::gfsSearched},
};

class FileGrepProblem : public testing::TestWithParam<TProblemCase> {};

TEST_P(FileGrepProblem, GetsItsStatus)
{
    const TTempDir folder;
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(Literal("Caption"));
    TFileGrep grep(*matcher, 1000);
    TGrepFileResult result;
    grep.Search(folder.Write(GetParam().fileName, GetParam().bytes), result);
    EXPECT_EQ(result.status, GetParam().status) << result.reason;
    // data.txt does contain the word, but a file reported as binary has no matches counted.
    EXPECT_EQ(result.matchCount, GetParam().status == TGrepFileStatus::gfsSearched ? 1 : 0);
    if (GetParam().status != TGrepFileStatus::gfsSearched) {
        // rfind with position 0 looks only at the start, so the reason must begin with the status
        // text and may go on with details.
        EXPECT_EQ(result.reason.rfind(GrepFileStatusText(GetParam().status), 0), 0u) << result.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileGrepProblem, testing::ValuesIn(kProblemCases),
                         [](const testing::TestParamInfo<TProblemCase>& info) { return std::string(info.param.name); });

TEST(FileGrep, NeverOpensFifosAndReportsMissingFiles)
{
    const TTempDir folder;
    const std::string fifo = (folder / "pipe.pas").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(Literal("x"));
    TFileGrep grep(*matcher, 10);
    TGrepFileResult result;
    grep.Search(fifo, result); // would block forever if it waited for a writer
    EXPECT_EQ(result.status, TGrepFileStatus::gfsNotRegular);
    // The result object is reused, so the status of the pipe must be replaced by that of the
    // missing file.
    grep.Search((folder / "gone.pas").string(), result);
    EXPECT_EQ(result.status, TGrepFileStatus::gfsUnreadable);
    EXPECT_NE(result.reason.find("nicht lesbar"), std::string::npos);
}

TEST(FileGrep, RejectsBadPatternsInGerman)
{
    EXPECT_THROW(MakeLineMatcher(Literal("")), EGrepPattern);
    try {
        MakeLineMatcher(Regex("(abc"));
        // Reached only when nothing was raised. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no exception";
    } catch (const EGrepPattern& error) {
        // "(abc" has four characters, so place 5 is just past its end, where the bracket is
        // missed.
        EXPECT_EQ(error.Message(), "Der reguläre Ausdruck ist fehlerhaft (Stelle 5): schließende Klammer „)“ fehlt");
    }
}

TEST(FileGrep, CatastrophicExpressionIsBounded)
{
    // The nested repeats can split a run of a's in exponentially many ways, and the b at the end
    // makes each of them fail. The search has to give up with a status of its own instead of
    // trying them all.
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(Regex("^(a+)+$"));
    TFileGrep grep(*matcher, 10);
    TGrepFileResult result;
    grep.SearchText("ok\n" + std::string(5000, 'a') + "b\n", result);
    EXPECT_EQ(result.status, TGrepFileStatus::gfsTooCostly);
}

// A binary form waits for its share of the memory budget while others hold it, and is
// searched once it is given back; a stop ends the wait with nothing searched.
TEST(FileGrep, ABinaryFormWaitsForTheMemoryBudget)
{
    const TTempDir folder;
    const std::string path = folder.Write("Main.dfm", TestFiles::Slurp(std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm"));
    const std::unique_ptr<TLineMatcher> matcher = MakeLineMatcher(Literal("Caption"));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "given back");
        TMemoryBudget budget(4u << 20);
        // Takes the whole budget, so the form cannot get even a small share and has to wait.
        TMemoryBudget::TLease held = budget.Acquire(budget.Capacity(), {});
        std::stop_source stopSource;
        TFileGrep grep(*matcher, 1000);
        grep.SetMemoryBudget(budget, stopSource.get_token());
        TGrepFileResult result;
        std::thread worker([&] { grep.Search(path, result); });
        // The worker must already be waiting before the stop or the release; otherwise it might
        // never wait, and the test would show nothing.
        while (budget.Waiting() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (stop) {
            stopSource.request_stop();
        } else {
            // Assigning an empty lease gives the held share back and lets the worker go on.
            held = {};
        }
        // The worker writes to result, so it may be read only after the join.
        worker.join();
        EXPECT_EQ(result.convertedForm, !stop);
        EXPECT_EQ(result.matchCount > 0, !stop);
        // The status is the same after a stop; there, only the missing conversion and the count of
        // 0 show that nothing was searched.
        EXPECT_EQ(result.status, TGrepFileStatus::gfsSearched);
        EXPECT_EQ(budget.Waiting(), 0u);
    }
}

} // namespace
