// A folder search on a background job: results taken in order, the end, a rejected pattern, failure, and going away without waiting.
#include "grep/BackgroundGrep.h"

#include "OwnerQueue.h"
#include "ProbeMatcher.h"
#include "TestFiles.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <thread>

namespace {

// What the owner took, and the end that reached it.
struct TSeen {
    // Filled by the tests through Take; the end callback does not touch it.
    std::vector<TGrepFileResult> results;
    // Stays empty until the end callback has run, which lets a test tell that no end arrived from
    // an end without a failure.
    std::optional<TBackgroundGrepEnd> end;
};

// The callback keeps a reference to seen, so seen must still exist whenever the owner's queue is
// run. Errors in the pattern leave this function as exceptions.
void Start(TBackgroundGrep& grep, TFolderGrepOptions options, const std::string& root, TSeen& seen)
{
    grep.Start(std::move(options), {root}, [&seen](TBackgroundGrepEnd&& end) { seen.end = std::move(end); });
}

TEST(BackgroundGrep, DeliversEveryMatchingFileInTheWalksOrderAndFinalTotals)
{
    const TTempDir folder;
    // Written out of order, so that the order of the results cannot come from the order of
    // creation.
    folder.Write("b.pas", "begin\n  hit;\nend.\n");
    folder.Write("a.pas", "hit hit\n");
    folder.Write("c.dfm", "nothing\n");
    folder.Write("d.txt", "hit\n");
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    options.fileNames = TFileNamePatterns(kPascalFilePatterns);
    TOwnerQueue owner;
    TBackgroundGrep grep(owner.Poster());
    TSeen seen;
    Start(grep, options, folder.Path().string(), seen);
    // Holds however fast the worker is: the search counts as running until the owner has run what
    // was posted to it.
    EXPECT_TRUE(grep.Running());
    owner.RunAll();
    EXPECT_FALSE(grep.Running());
    grep.Take(seen.results);
    const std::vector<TGrepFileResult>& results = seen.results;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, folder.Path().string() + "/a.pas");
    EXPECT_EQ(results[0].matchCount, 2);
    EXPECT_EQ(results[1].path, folder.Path().string() + "/b.pas");
    ASSERT_EQ(results[1].matches.size(), 1u);
    // Lines and columns count from 1, and the two leading blanks put the match in column 3.
    EXPECT_EQ(results[1].matches[0].line, 2);
    EXPECT_EQ(results[1].matches[0].column, 3);
    ASSERT_TRUE(seen.end.has_value());
    EXPECT_EQ(seen.end->totals.matches, 3);
    // c.dfm counts as searched although it has no match and therefore no result.
    EXPECT_EQ(seen.end->totals.files, 3); // the text file is not searched
    EXPECT_FALSE(seen.end->totals.cancelled);
    EXPECT_TRUE(seen.end->failure.empty());
}

TEST(BackgroundGrep, ARejectedPatternRaisesAndLeavesTheSearchUnderWay)
{
    const TTempDir folder;
    folder.Write("a.pas", "hit\n");
    TOwnerQueue owner;
    TBackgroundGrep grep(owner.Poster());
    TSeen seen;
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    Start(grep, options, folder.Path().string(), seen);
    TFolderGrepOptions rejected;
    rejected.query = TGrepQuery{"(unclosed"};
    rejected.query.regex = true;
    TSeen unseen;
    // The pattern is refused inside Start, on the caller's thread, before the search already under
    // way is given up. That one goes on to deliver its result and its end, while the refused one
    // never calls back.
    EXPECT_THROW(Start(grep, rejected, ".", unseen), EGrepPattern);
    EXPECT_TRUE(grep.Running());
    owner.RunAll();
    grep.Take(seen.results);
    EXPECT_EQ(seen.results.size(), 1u);
    EXPECT_TRUE(seen.end.has_value());
    EXPECT_FALSE(unseen.end.has_value());
}

// While the owner does not take, the files gather up to a cap (here of their matches) and
// the search waits there; whatever the timing, they come in the walk's order.
TEST(BackgroundGrep, FilesNotTakenHoldTheSearchAtTheCap)
{
    constexpr std::size_t kPerFile = 1000;
    // Two and a half times as many files as fill the cap. With a cap of 100,000 matches, for
    // instance, this would be 100 * 5 / 2 = 250 files. The cap must be well above kPerFile, since
    // the division comes first and drops the remainder.
    const std::size_t count = TBackgroundGrep::kMaxQueuedMatches / kPerFile * 5 / 2;
    std::string text;
    for (std::size_t i = 0; i < kPerFile; ++i) {
        text += "hit ";
    }
    const TTempDir folder;
    for (std::size_t i = 0; i < count; ++i) {
        // Starting at 10,000 keeps the numbers at five digits, so sorting by name is the same as
        // sorting by number.
        folder.Write("f" + std::to_string(10'000 + i) + ".pas", text);
    }
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    options.threads = 1;
    // With one thread and the smallest inner queue, few files can be searched beyond those that
    // wait for the owner. Otherwise the search might finish before the cap is seen to hold it.
    options.maxQueued = 1;
    std::atomic<std::size_t> searched = 0;
    // Each file is one line without a line end, so counting the lines seen by the probe counts the
    // files.
    options.makeMatcher = Probing([&searched](std::string_view) { ++searched; });
    TOwnerQueue owner;
    TBackgroundGrep grep(owner.Poster());
    TSeen seen;
    Start(grep, options, folder.Path().string(), seen);
    WaitUntilSettled(searched);
    // Nothing has been taken so far. Without the cap the counter would settle only at count.
    EXPECT_LT(searched.load(), count);
    // Both halves of the loop are needed: Take makes room so that the worker can go on, and
    // RunQueued lets the end reach seen. Without taking, the search would stay held and its end
    // would never come.
    while (!seen.end.has_value()) {
        std::vector<TGrepFileResult> taken;
        grep.Take(taken);
        std::size_t matches = 0;
        for (TGrepFileResult& result : taken) {
            matches += result.matches.size();
            seen.results.push_back(std::move(result));
        }
        // Matches arrive in whole files, so the last file let in may carry the total past the cap
        // by at most its own matches.
        EXPECT_LE(matches, TBackgroundGrep::kMaxQueuedMatches + kPerFile);
        if (owner.RunQueued() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The end may arrive in the same round after the last Take, with files still waiting to be
    // fetched.
    grep.Take(seen.results);
    ASSERT_EQ(seen.results.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(seen.results[i].path, folder.Path().string() + "/f" + std::to_string(10'000 + i) + ".pas");
        EXPECT_EQ(seen.results[i].matchCount, static_cast<std::int64_t>(kPerFile));
    }
}

// A failure that is no file's ends the search with its German text.
TEST(BackgroundGrep, AFailureOutsideTheFilesIsTheEndsFailure)
{
    const TTempDir folder;
    folder.Write("a.pas", "hit\n");
    TFolderGrepOptions options;
    options.query = TGrepQuery{"hit"};
    // Raised while the matcher is being made, not while a file is searched, so there is no file
    // whose status could carry it.
    options.makeMatcher = [](const TGrepQuery&) -> std::unique_ptr<TLineMatcher> { throw std::bad_alloc(); };
    TOwnerQueue owner;
    TBackgroundGrep grep(owner.Poster());
    TSeen seen;
    Start(grep, options, folder.Path().string(), seen);
    owner.RunAll();
    grep.Take(seen.results);
    ASSERT_TRUE(seen.end.has_value());
    EXPECT_EQ(seen.end->failure, "Zu wenig Arbeitsspeicher, um weiterzusuchen");
    EXPECT_TRUE(seen.results.empty());
    EXPECT_FALSE(grep.Running());
}

// Stopping, starting again and going away return while the worker is held in the middle of
// a file, and nothing of the old run is taken or reaches a callback once it goes on.
TEST(BackgroundGrep, StopRestartAndDestructionDoNotWaitForTheWorker)
{
    enum class TEnd { Stop, Restart, Destroy };
    const TTempDir folder;
    folder.Write("a.pas", "hold hit\n");
    folder.Write("b.pas", "hit\n");
    for (const TEnd end : {TEnd::Stop, TEnd::Restart, TEnd::Destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        TOwnerQueue owner;
        // Shared with the probe, because the worker may still be inside the gate after the search
        // object is gone.
        const auto gate = std::make_shared<TThreadGate>();
        TFolderGrepOptions options;
        options.query = TGrepQuery{"hit"};
        options.makeMatcher = Probing([gate](std::string_view line) {
            if (line.find("hold") != std::string_view::npos) {
                gate->Wait();
            }
        });
        auto grep = std::make_unique<TBackgroundGrep>(owner.Poster());
        TSeen old;
        Start(*grep, options, folder.Path().string(), old);
        // Without this, the stop could come before the worker has entered a.pas, and the test
        // would not show that nobody waits for it.
        gate->WaitForWorker();
        TSeen next;
        switch (end) {
        case TEnd::Stop:
            grep->Stop();
            EXPECT_FALSE(grep->Running());
            break;
        case TEnd::Restart: {
            TFolderGrepOptions other;
            other.query = TGrepQuery{"hit"};
            // The new run has no probe and searches only b.pas, so the gate, which is still
            // closed, cannot hold it.
            Start(*grep, other, (folder / "b.pas").string(), next);
            break;
        }
        case TEnd::Destroy:
            grep.reset();
            break;
        }
        // Reached with the worker still held: nothing above waited for it.
        gate->Open();
        // Runs whatever the old run may still have posted; none of it may reach old.
        owner.RunAll();
        if (grep != nullptr) {
            // After a restart the results must be the new run's alone. After a stop, Take must
            // find nothing.
            grep->Take(end == TEnd::Restart ? next.results : old.results);
        }
        EXPECT_TRUE(old.results.empty());
        EXPECT_FALSE(old.end.has_value());
        if (end == TEnd::Restart) {
            ASSERT_EQ(next.results.size(), 1u);
            EXPECT_TRUE(next.end.has_value());
        }
    }
}

} // namespace
