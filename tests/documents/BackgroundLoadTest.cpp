// Reading a file on a worker thread: the same lines as a load in one piece, progress, and cancelling.
#include "documents/BackgroundLoad.h"

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Stream.h"

#include "TestFiles.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A stream whose reads fail once `failAt` bytes have been read.
class TFailingStream : public TStream {
public:
    explicit TFailingStream(std::size_t size, std::size_t failAt) : m_size(size), m_failAt(failAt) {}
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // Checked only before a read starts: with failAt 300 and reads of 100 bytes the first
        // three succeed and the fourth, at position 300, throws.
        if (m_position >= m_failAt) {
            throw EInOutError("Eingabe-/Ausgabefehler", 5);
        }
        // Less than asked for is returned near the end, and 0 at the end itself if failAt lies
        // beyond it.
        const std::size_t n = std::min(count, m_size - m_position);
        std::memset(buffer, 'x', n);
        m_position += n;
        return n;
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override
    {
        const std::int64_t base = origin == TSeekOrigin::soEnd ? static_cast<std::int64_t>(m_size)
                                  : origin == TSeekOrigin::soCurrent ? static_cast<std::int64_t>(m_position)
                                                                      : 0;
        m_position = static_cast<std::size_t>(base + offset);
        return base + offset;
    }

private:
    std::size_t m_size;
    std::size_t m_failAt;
    std::size_t m_position = 0;
};

// The line ends rotate through CR LF, LF and CR, so each kind occurs, and the digits in the lines
// show up a lost or doubled one.
std::string Text()
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    return text;
}

// Returns as soon as the load counts as done; the last report may still be under way then, so
// counters for it need the load to be destroyed first.
void WaitUntilDone(const TBackgroundLoad& load)
{
    while (!load.Done()) {
        std::this_thread::yield();
    }
}

TEST(BackgroundLoad, ReadsInChunksToTheLinesOfALoadInOnePiece)
{
    TTempDir dir("background-load");
    const std::string text = Text();
    const std::string path = dir.Write("big.pas", text);
    TLineList whole;
    whole.LoadFromBytes(text);
    // Chunk sizes that cut CR LF pairs, one byte at a time, and all at once.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, text.size() * 2}) {
        std::atomic<int> reports{0};
        // The worker fills this without a lock. It is read only after the load has been reset and
        // the worker is gone, whereas the atomic counter could be read earlier.
        std::vector<std::uint64_t> progress;
        TBackgroundLoad::TOptions options;
        options.chunkBytes = chunk;
        options.onChunkRead = [&progress](std::uint64_t read) { progress.push_back(read); };
        auto load = std::make_unique<TBackgroundLoad>(std::make_unique<TFileStream>(path, TFileMode::fmOpenRead),
                                                      [&reports] { ++reports; }, options);
        EXPECT_EQ(load->TotalBytes(), text.size());
        WaitUntilDone(*load);
        TLineList lines;
        load->Take(lines);
        ASSERT_EQ(lines.Count(), whole.Count()) << "chunk " << chunk;
        EXPECT_EQ(lines.Text(), whole.Text()) << "chunk " << chunk;
        EXPECT_EQ(lines.Line(4999), "line 4999");
        EXPECT_EQ(load->BytesRead(), text.size());
        load.reset(); // the last report comes after Done()
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), text.size());
        // With a chunk twice the size of the text there is one chunk and thus two reports.
        EXPECT_EQ(reports.load(), static_cast<int>(progress.size()) + 1) << "one report per chunk and one at the end";
    }
}

TEST(BackgroundLoad, CancelStopsAfterTheChunkUnderWayAndReportsNoMore)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    // The gate and the counter are captured by reference and declared before the load, so they are
    // destroyed after it. The gate holds the worker inside onChunkRead, which fixes the moment of
    // cancelling to the end of the first chunk.
    TThreadGate gate;
    std::atomic<int> reports{0};
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 1000;
    options.onChunkRead = [&gate](std::uint64_t) { gate.Wait(); };
    TBackgroundLoad load(std::make_unique<TFileStream>(path, TFileMode::fmOpenRead), [&reports] { ++reports; },
                         options);
    gate.WaitForWorker();
    EXPECT_EQ(load.BytesRead(), 1000u);
    EXPECT_FALSE(load.Done());
    load.Cancel();
    // Taken while the worker is still held, so a report made after the gate opens would show as a
    // difference.
    const int before = reports.load();
    gate.Open();
    WaitUntilDone(load);
    EXPECT_EQ(reports.load(), before) << "no report after Cancel";
    EXPECT_EQ(load.BytesRead(), 1000u) << "no chunk after the one under way";
    TLineList lines;
    // Old contents make sure that Take really empties the list after a cancelled load.
    lines.LoadFromBytes("old");
    load.Take(lines);
    EXPECT_TRUE(lines.Empty());
}

TEST(BackgroundLoad, GoingAwayWhileReadingWaitsForTheWorker)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    TBackgroundLoad::TOptions options;
    // About 50 KB in chunks of 10 bytes take some 5000 reads, so the load is most likely still
    // running when it is destroyed.
    options.chunkBytes = 10;
    auto load = std::make_unique<TBackgroundLoad>(std::make_unique<TFileStream>(path, TFileMode::fmOpenRead),
                                                  [] {}, options);
    load.reset(); // the worker must not outlive what it writes to (ASan would tell)
}

TEST(BackgroundLoad, StopsReadingOnceTheLastLineThatCanBeCountedIsComplete)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 100;
    options.maxLines = 20;
    TBackgroundLoad load(std::make_unique<TFileStream>(path, TFileMode::fmOpenRead), [] {}, options);
    WaitUntilDone(load);
    TLineList lines;
    load.Take(lines);
    ASSERT_EQ(lines.Count(), 20);
    EXPECT_TRUE(lines.Truncated());
    EXPECT_EQ(lines.Line(19), "line 19");
    // The first 20 lines take 157 bytes, so they are complete within the second chunk of 100; the
    // bound leaves some room for reading ahead.
    EXPECT_LT(load.BytesRead(), 400u) << "the rest of the file is not read";
}

// Three chunks arrive before the read at position 300 throws on the worker. The exception surfaces
// in Take, on the calling thread, and the 300 bytes already read are not handed over.
TEST(BackgroundLoad, AReadErrorIsRaisedByTake)
{
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 100;
    TBackgroundLoad load(std::make_unique<TFailingStream>(1000, 300), [] {}, options);
    WaitUntilDone(load);
    TLineList lines;
    EXPECT_THROW(load.Take(lines), EInOutError);
    EXPECT_TRUE(lines.Empty());
}

TEST(BackgroundLoad, AnExceptionFromTheReportEndsTheLoadOrIsDroppedOnceItIsDone)
{
    // 5000 bytes in chunks of 1000: five chunk reports, then the report that the load is done.
    struct TCase {
        const char* name;
        int throwingReport; // counted from 1
    };
    for (const TCase c : {TCase{"a chunk's report", 1}, TCase{"the last report", 6}}) {
        SCOPED_TRACE(c.name);
        TBackgroundLoad::TOptions options;
        options.chunkBytes = 1000;
        int reports = 0; // only the worker counts
        const auto notify = [&reports, &c] {
            if (++reports == c.throwingReport) {
                throw EInOutError("Bericht fehlgeschlagen", 5);
            }
        };
        // failAt equals the size, so one more read at the end would throw. The case of the last
        // report therefore also shows that the loader stops at the known size. The load is
        // declared after the counter it reports to and goes away before it.
        TBackgroundLoad load(std::make_unique<TFailingStream>(5000, 5000), notify, options);
        WaitUntilDone(load);
        TLineList lines;
        if (c.throwingReport == 6) {
            load.Take(lines);
            // 5000 times 'x' without a break is a single line.
            EXPECT_EQ(lines.Count(), 1);
        } else {
            // A report that fails while chunks are still being read counts like a read error.
            EXPECT_THROW(load.Take(lines), EInOutError);
            EXPECT_TRUE(lines.Empty());
        }
    }
}

} // namespace
