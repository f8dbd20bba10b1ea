// Background jobs: what reaches the owner, what is dropped, and that nobody waits.
#include "platform/BackgroundJob.h"

#include "OwnerQueue.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs background jobs against an owner queue that the test pumps by hand. A worker's posts, its
// end and its failure are queued for the owner, and their callbacks run when RunAll drains the
// queue, so `seen` is filled in a known order. The results are read right after RunAll. Where a
// run has to be overtaken, a gate holds the worker in the middle of its body until the job has
// been stopped, restarted or destroyed.
TEST(BackgroundJob, PostsArriveInOrderAndTheEndComesLast)
{
    TOwnerQueue owner;
    std::vector<std::string> seen;
    TBackgroundJob job(owner.Poster());
    job.Start(
        [&seen](const TJobContext& context) {
            context.Post([&seen] { seen.push_back("a"); });
            context.Post([&seen] { seen.push_back("b"); });
        },
        [&seen] { seen.push_back("done"); }, [&seen](std::exception_ptr) { seen.push_back("error"); });
    // Running lasts until the owner has handled the end, so this holds even if the worker has
    // already finished.
    EXPECT_TRUE(job.Running());
    EXPECT_TRUE(seen.empty()); // nothing runs on the worker's side
    owner.RunAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "done"}));
    EXPECT_FALSE(job.Running());
}

TEST(BackgroundJob, AnExceptionReachesTheOwnerAsAnError)
{
    TOwnerQueue owner;
    std::string message;
    bool done = false;
    TBackgroundJob job(owner.Poster());
    job.Start([](const TJobContext&) { throw std::runtime_error("kaputt"); }, [&done] { done = true; },
              [&message](std::exception_ptr error) {
                  // An exception_ptr shows neither type nor text until it is rethrown.
                  try {
                      std::rethrow_exception(error);
                  } catch (const std::runtime_error& e) {
                      message = e.what();
                  }
              });
    owner.RunAll();
    EXPECT_EQ(message, "kaputt");
    EXPECT_FALSE(done);
    EXPECT_FALSE(job.Running());
}

// Stop, a new start and the owner's end all return while the worker is held, and what the
// old run posts afterwards never runs.
TEST(BackgroundJob, StaleRunsAreDroppedWithoutWaiting)
{
    enum class TEnd { Stop, Restart, Destroy };
    for (const TEnd end : {TEnd::Stop, TEnd::Restart, TEnd::Destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        TOwnerQueue owner;
        TThreadGate gate;
        std::vector<std::string> seen;
        auto job = std::make_unique<TBackgroundJob>(owner.Poster());
        bool sawStop = false;
        job->Start(
            [&](const TJobContext& context) {
                // The worker stays here until the gate opens below, so a Stop, Start or destructor
                // that waited for it would hang the test.
                gate.Wait();
                sawStop = context.StopRequested();
                context.Post([&seen] { seen.push_back("old result"); });
            },
            [&seen] { seen.push_back("old done"); }, [&seen](std::exception_ptr) { seen.push_back("old error"); });
        // Without this the job could be ended before its body had begun, and no stale post would
        // be tried.
        gate.WaitForWorker();
        switch (end) {
        case TEnd::Stop:
            job->Stop();
            EXPECT_FALSE(job->Running());
            break;
        case TEnd::Restart:
            job->Start([](const TJobContext& context) { context.Post([] {}); }, [&seen] { seen.push_back("new done"); },
                       {});
            EXPECT_EQ(job->Generation(), 2U);
            break;
        case TEnd::Destroy:
            // The worker's context has to outlive the job: it is still asked for the stop flag and
            // posted to afterwards.
            job.reset();
            break;
        }
        gate.Open();
        owner.RunAll();
        EXPECT_TRUE(sawStop);
        EXPECT_EQ(seen, end == TEnd::Restart ? std::vector<std::string>{"new done"} : std::vector<std::string>{});
    }
}

TEST(BackgroundJob, TheEndMayStartTheNextRun)
{
    TOwnerQueue owner;
    int runs = 0;
    TBackgroundJob job(owner.Poster());
    std::function<void()> again;
    // Called as each run's end: the first two calls raise `runs` to 1 and 2 and start another run
    // from inside the callback, the third reaches 3 and starts none.
    again = [&] {
        if (++runs < 3) {
            job.Start([](const TJobContext&) {}, again, {});
        }
    };
    job.Start([](const TJobContext&) {}, again, {});
    for (int i = 0; i < 3; ++i) {
        owner.RunAll();
    }
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(job.Running());
}

} // namespace
