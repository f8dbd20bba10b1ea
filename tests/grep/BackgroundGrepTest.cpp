// A folder search on its own thread: results taken in batches, the end, a rejected pattern, cancelling.
#include "grep/BackgroundGrep.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Takes until the search has ended; the results in the order they came.
std::vector<TGrepFileResult> TakeAll(TBackgroundGrep& grep)
{
    std::vector<TGrepFileResult> results;
    while (!grep.Take(results)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return results;
}

TEST(BackgroundGrep, DeliversEveryMatchingFileInTheWalksOrderAndFinalTotals)
{
    const TTempDir folder;
    folder.Write("b.pas", "begin\n  hit;\nend.\n");
    folder.Write("a.pas", "hit hit\n");
    folder.Write("c.dfm", "nothing\n");
    folder.Write("d.txt", "hit\n");
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    options.fileNames = TFileNamePatterns(kPascalFilePatterns);
    TBackgroundGrep grep(options, {folder.Path().string()});
    const std::vector<TGrepFileResult> results = TakeAll(grep);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, folder.Path().string() + "/a.pas");
    EXPECT_EQ(results[0].matchCount, 2);
    EXPECT_EQ(results[1].path, folder.Path().string() + "/b.pas");
    ASSERT_EQ(results[1].matches.size(), 1u);
    EXPECT_EQ(results[1].matches[0].line, 2);
    EXPECT_EQ(results[1].matches[0].column, 3);
    EXPECT_EQ(grep.Totals().matches, 3);
    EXPECT_EQ(grep.Totals().files, 3); // the text file is not searched
    EXPECT_FALSE(grep.Totals().cancelled);
    EXPECT_TRUE(grep.Failure().empty());
}

TEST(BackgroundGrep, ARejectedPatternRaisesBeforeAnyThreadStarts)
{
    TFolderGrepOptions options;
    options.query = TGrepQuery{"(unclosed"};
    options.query.regex = true;
    EXPECT_THROW(TBackgroundGrep(options, {"."}), EGrepPattern);
}

TEST(BackgroundGrep, CancelEndsTheSearchAndTheEndIsStillReported)
{
    const TTempDir folder;
    for (int i = 0; i < 200; ++i) {
        folder.Write("f" + std::to_string(i) + ".pas", std::string(20'000, 'x') + " hit\n");
    }
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    options.threads = 1;
    TBackgroundGrep grep(options, {folder.Path().string()});
    grep.Cancel();
    const std::vector<TGrepFileResult> results = TakeAll(grep);
    EXPECT_TRUE(grep.Totals().cancelled);
    // Files begun before the flag was seen may still report; the rest are never searched.
    EXPECT_LT(results.size(), 200u);
    EXPECT_EQ(grep.Totals().matches, static_cast<std::int64_t>(results.size()));
}

TEST(BackgroundGrep, GoingAwayWhileRunningWaitsForTheWorkers)
{
    const TTempDir folder;
    for (int i = 0; i < 50; ++i) {
        folder.Write("f" + std::to_string(i) + ".pas", "hit\n");
    }
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    auto grep = std::make_unique<TBackgroundGrep>(options, std::vector<std::string>{folder.Path().string()});
    grep.reset(); // under the sanitizers, a worker left running would be caught here
    SUCCEED();
}

} // namespace
