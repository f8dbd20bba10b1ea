// A folder searched by the worker pool: the walk's order, what is left out, caps and cancelling.
#include "grep/FolderGrep.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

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
    for (const unsigned threads : {1u, 2u, 5u}) {
        TFolderGrepOptions options;
        options.query.pattern = "hit";
        options.threads = threads;
        TFolderGrepTotals totals;
        EXPECT_EQ(Paths(RunGrep(options, {folder.Path().string()}, &totals)), expected) << threads;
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
    folder.Write("bin.dat", std::string("hit\0", 4));
    folder.Write("kept.md", "hit");
    std::filesystem::create_directories(folder / "sub");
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

} // namespace
