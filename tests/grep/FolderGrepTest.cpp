// A folder searched by the worker pool: the walk's order, what is left out, caps and cancelling.
#include "grep/FolderGrep.h"

#include "ProbeMatcher.h"
#include "TestFiles.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace {

// Builds small folders on disk, runs a TFolderGrep over them and compares what reaches the
// callback with the totals and walk problems read afterwards. This helper serves most of the
// tests: it collects the results in the order they are reported and fetches the totals only after
// Run() has returned. Its callback appends to a plain vector without a lock, so it relies on the
// calls not overlapping, however many threads search.
std::vector<TGrepFileResult> RunGrep(const TFolderGrepOptions& options, const std::vector<std::string>& roots,
                                     TFolderGrepTotals* totals = nullptr)
{
    TFolderGrep grep(options);
    std::vector<TGrepFileResult> results;
    grep.Run(roots, [&results](TGrepFileResult&& result) { results.push_back(std::move(result)); });
    if (totals != nullptr) {
        *totals = grep.Totals();
    }
    return results;
}

std::vector<std::string> Paths(const std::vector<TGrepFileResult>& results)
{
    std::vector<std::string> paths;
    for (const TGrepFileResult& result : results) {
        paths.push_back(result.path);
    }
    return paths;
}

TEST(FolderGrep, ResultsComeInTheWalksOrderWhateverTheThreads)
{
    const TTempDir folder;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "d" + std::to_string(i % 7) + "/f" + std::to_string(1000 + i) + ".txt";
        std::filesystem::create_directories(folder / ("d" + std::to_string(i % 7)));
        // Sizes differ a lot, so workers finish out of order.
        folder.Write(name, std::string(static_cast<std::size_t>((i * 7919) % 200'000), ' ') + "hit\n");
        expected.push_back(folder.Path().string() + "/" + name);
    }
    std::sort(expected.begin(), expected.end());
    // A short queue makes the walk wait for the caller again and again.
    for (const auto& [threads, maxQueued] : {std::pair{1u, 4096u}, {2u, 4096u}, {5u, 4096u}, {1u, 3u}, {5u, 10u}}) {
        TFolderGrepOptions options;
        options.query.pattern = "hit";
        options.threads = threads;
        options.maxQueued = maxQueued;
        TFolderGrepTotals totals;
        EXPECT_EQ(Paths(RunGrep(options, {folder.Path().string()}, &totals)), expected) << threads << " " << maxQueued;
        EXPECT_EQ(totals.matches, 300);
        EXPECT_EQ(totals.files, 300);
    }
}

TEST(FolderGrep, LeavesOutWhatTheWalkLeavesOutButNotNamedFiles)
{
    const TTempDir folder;
    folder.Write(".git/x.txt", "hit");
    folder.Write(".hidden.txt", "hit");
    folder.Write(".gitignore", "ignored.txt\n");
    folder.Write("ignored.txt", "hit");
    // The length of 4 keeps the NUL in the file. Without it the string would end after "hit" and
    // the file would be plain text with a match.
    folder.Write("bin.dat", std::string("hit\0", 4));
    folder.Write("kept.md", "hit");
    std::filesystem::create_directories(folder / "sub");
    // The link leads back to the root, so a walk that followed it would meet kept.md again below
    // sub/loop.
    std::filesystem::create_directory_symlink(folder.Path(), folder / "sub/loop");
    TFolderGrepOptions options;
    options.query.pattern = "hit";
    const std::string root = folder.Path().string();
    EXPECT_EQ(Paths(RunGrep(options, {root})), (std::vector<std::string>{root + "/kept.md"}));
    // Named on purpose, a hidden or ignored file is searched.
    EXPECT_EQ(Paths(RunGrep(options, {root + "/.hidden.txt", root + "/ignored.txt"})),
              (std::vector<std::string>{root + "/.hidden.txt", root + "/ignored.txt"}));
}

TEST(FolderGrep, MissingRootIsAProblemAndTheRestIsSearched)
{
    const TTempDir folder;
    folder.Write("a.pas", "hit");
    TFolderGrepOptions options;
    options.query.pattern = "hit";
    TFolderGrep grep(options);
    int count = 0;
    // The missing root comes first, so the one match proves that the run went on to the second
    // root.
    grep.Run({(folder / "none").string(), folder.Path().string()}, [&count](TGrepFileResult&&) { ++count; });
    EXPECT_EQ(count, 1);
    ASSERT_EQ(grep.WalkProblems().size(), 1u);
    EXPECT_EQ(grep.WalkProblems()[0].error, ENOENT);
}

TEST(FolderGrep, TotalCapKeepsCountsExact)
{
    const TTempDir folder;
    folder.Write("a.txt", "x x x\n");
    folder.Write("b.txt", "x\n{x\n");
    TFolderGrepOptions options;
    options.query.pattern = "x";
    // a.txt holds three matches and b.txt two. A cap of 4 stores all of a.txt and one of b.txt,
    // whose matchCount stays 2, so the total is still 3 + 2 = 5.
    options.maxStoredTotal = 4;
    options.lineStates = true;
    TFolderGrepTotals totals;
    const std::vector<TGrepFileResult> results = RunGrep(options, {folder.Path().string()}, &totals);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].matches.size(), 3u);
    EXPECT_EQ(results[1].matches.size(), 1u);
    EXPECT_EQ(results[1].matchCount, 2);
    EXPECT_EQ(totals.matches, 5);
    // The lines cut off take their states with them.
    EXPECT_EQ(results[1].lines.size(), 1u);
    EXPECT_EQ(results[1].lineStates.size(), 1u);
}

TEST(FolderGrep, CancelledBeforeTheStartReportsNothing)
{
    const TTempDir folder;
    folder.Write("a.txt", "x");
    std::stop_source cancel;
    cancel.request_stop();
    TFolderGrepOptions options;
    options.query.pattern = "x";
    options.stop = cancel.get_token();
    TFolderGrepTotals totals;
    EXPECT_TRUE(RunGrep(options, {folder.Path().string()}, &totals).empty());
    EXPECT_TRUE(totals.cancelled);
}

TEST(FolderGrep, CancelledWhileRunningReportsNothingMore)
{
    const TTempDir folder;
    for (int i = 0; i < 200; ++i) {
        folder.Write("f" + std::to_string(i) + ".pas", "hit\n");
    }
    std::stop_source cancel;
    TFolderGrepOptions options;
    options.query.pattern = "hit";
    options.stop = cancel.get_token();
    TFolderGrep grep(options);
    int count = 0;
    grep.Run({folder.Path().string()}, [&](TGrepFileResult&&) {
        ++count;
        cancel.request_stop();
    });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(grep.Totals().cancelled);
    EXPECT_EQ(grep.Totals().matches, 1);
}

// Whatever the search of one file raises is that file's status; the files around it are
// searched as if nothing happened.
TEST(FolderGrep, AFileWhoseSearchRaisesCarriesItAsItsStatus)
{
    struct TCase {
        const char* name;
        std::function<void()> raise;
        TGrepFileStatus status;
        std::string reason;
    };
    const TCase cases[] = {
        {"OutOfMemory", [] { throw std::bad_alloc(); }, TGrepFileStatus::gfsOutOfMemory, "Speicher erschöpft"},
        {"AnyException", [] { throw std::runtime_error("broken"); }, TGrepFileStatus::gfsUnreadable, "nicht lesbar"},
        {"OurException", [] { throw EReadError("Lesefehler"); }, TGrepFileStatus::gfsUnreadable, "nicht lesbar: Lesefehler"},
    };
    const TTempDir folder;
    folder.Write("a.pas", "hit\n");
    folder.Write("b.pas", "hit\npoison hit\n");
    folder.Write("c.pas", "hit\n");
    std::filesystem::create_directories(folder / "sub");
    folder.Write("sub/d.pas", "hit\n");
    const std::string root = folder.Path().string();
    for (const TCase& testCase : cases) {
        for (const unsigned threads : {1u, 3u}) {
            SCOPED_TRACE(std::string(testCase.name) + " " + std::to_string(threads));
            TFolderGrepOptions options;
            options.query.pattern = "hit";
            options.threads = threads;
            options.lineStates = true;
            options.makeMatcher = Probing([&testCase](std::string_view line) {
                if (line.find("poison") != std::string_view::npos) {
                    testCase.raise();
                }
            });
            TFolderGrepTotals totals;
            const std::vector<TGrepFileResult> results = RunGrep(options, {root}, &totals);
            ASSERT_EQ(Paths(results),
                      (std::vector<std::string>{root + "/sub/d.pas", root + "/a.pas", root + "/b.pas", root + "/c.pas"}));
            for (const TGrepFileResult& result : results) {
                if (result.path != root + "/b.pas") {
                    EXPECT_EQ(result.status, TGrepFileStatus::gfsSearched) << result.path;
                    EXPECT_EQ(result.matchCount, 1) << result.path;
                }
            }
            const TGrepFileResult& failed = results[2];
            EXPECT_EQ(failed.status, testCase.status);
            EXPECT_EQ(failed.reason, testCase.reason);
            EXPECT_EQ(GrepFileStatusText(failed.status), testCase.reason.substr(0, testCase.reason.find(':')));
            // What it had found before is given up with it.
            EXPECT_EQ(failed.matchCount, 0);
            EXPECT_TRUE(failed.matches.empty());
            EXPECT_TRUE(failed.lines.empty());
            EXPECT_EQ(totals.matches, 3);
            EXPECT_EQ(totals.problems, 1);
        }
    }
}

// While the caller holds a file, the workers and the walk go on only as far as the queue
// allows; a caller that leaves by raising ends the search and gets its exception back.
TEST(FolderGrep, TheWalkWaitsForTheCallerAndACallerThatRaisesEndsTheSearch)
{
    const TTempDir folder;
    for (int i = 0; i < 300; ++i) {
        folder.Write("f" + std::to_string(1000 + i) + ".pas", "hit\n");
    }
    TFolderGrepOptions options;
    options.query.pattern = "hit";
    options.threads = 2;
    options.maxQueued = 8;
    std::atomic<int> searched = 0;
    options.makeMatcher = Probing([&searched](std::string_view) { ++searched; });
    TFolderGrep grep(options);
    int taken = 0;
    EXPECT_THROW(grep.Run({folder.Path().string()},
                          [&](TGrepFileResult&&) {
                              ++taken;
                              WaitUntilSettled(searched);
                              // The queue, and one batch the walk adds at once (64 files).
                              EXPECT_LE(searched.load(), 8 + 64);
                              throw std::runtime_error("gone");
                          }),
                 std::runtime_error);
    EXPECT_EQ(taken, 1);
}

// Converted forms take their share of one budget: each waits for room while the others are
// converted, and a form that needs more than the whole budget is "zu groß" at once.
TEST(FolderGrep, BinaryFormsShareOneMemoryBudget)
{
    const std::string form = TestFiles::Slurp(std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm");
    const TTempDir folder;
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back(folder.Write("F" + std::to_string(i) + ".dfm", form));
    }
    // A resource header's first byte makes it a binary form; it is never read.
    const std::string big = folder.Write("Huge.dfm", "\xFF" + std::string(300'000, 'x'));
    expected.push_back(big);
    TFolderGrepOptions options;
    options.query.pattern = "Caption";
    options.threads = 4;
    // Room for one small form at a time (a form's text may take 1 MB at least).
    options.memory = std::make_shared<TMemoryBudget>(1'500'000);
    const std::vector<TGrepFileResult> results = RunGrep(options, {folder.Path().string()});
    ASSERT_EQ(Paths(results), expected);
    EXPECT_EQ(results.back().status, TGrepFileStatus::gfsTooLarge);
    EXPECT_EQ(results.back().reason, "zu groß");
    for (std::size_t i = 0; i + 1 < results.size(); ++i) {
        EXPECT_EQ(results[i].status, TGrepFileStatus::gfsSearched) << results[i].path;
        EXPECT_TRUE(results[i].convertedForm) << results[i].path;
        EXPECT_EQ(results[i].matchCount, results[0].matchCount) << results[i].path;
        EXPECT_GT(results[i].matchCount, 0) << results[i].path;
    }
    EXPECT_EQ(options.memory->Waiting(), 0u);
}

} // namespace
