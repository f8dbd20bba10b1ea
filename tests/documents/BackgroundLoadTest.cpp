// Reading a file on a background job: the same lines as a load in one piece, progress, cancelling, and never waiting.
#include "documents/BackgroundLoad.h"

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Stream.h"

#include "OwnerQueue.h"
#include "TestFiles.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A stream whose reads fail once `failAt` bytes have been read.
class TFailingStream : public TStream {
public:
    // `size` is the length Seek reports from the end. With `failAt` below it, the failure comes in
    // the middle of the data, after some reads have succeeded.
    explicit TFailingStream(std::size_t size, std::size_t failAt) : m_size(size), m_failAt(failAt) {}
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // Tested before reading, so a read that starts below `failAt` succeeds even if it runs
        // past it. With a limit of 300 and reads of 100 bytes, three succeed and the fourth
        // throws.
        if (m_position >= m_failAt) {
            throw EInOutError("Eingabe-/Ausgabefehler", 5);
        }
        // At the end of the data this is 0, which tells the caller that the stream is finished.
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

std::string Text()
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    return text;
}

// A text form of about 12 KB, which the conversion reads in many small reads.
std::string FormText()
{
    std::string text = "object Form1: TForm1\n";
    for (int i = 0; i < 400; ++i) {
        text += "  Tag" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    return text + "end\n";
}

// The caller gets sole ownership and passes it on to the load.
std::unique_ptr<TStream> OpenFile(const std::string& path)
{
    return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

// The two kinds of load, for the cases both must pass.
struct TKind {
    const char* name;
    // Sets convertForm and chooses between the form file and the plain one.
    bool form;
};
constexpr TKind kKinds[] = {{"lines", false}, {"form", true}};

TEST(BackgroundLoad, ReadsInChunksToTheLinesOfALoadInOnePiece)
{
    TTempDir dir("background-load");
    const std::string text = Text();
    const std::string path = dir.Write("big.pas", text);
    TLineList whole;
    whole.LoadFromBytes(text);
    // Chunk sizes that cut CR LF pairs, one byte at a time, and all at once.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, text.size() * 2}) {
        SCOPED_TRACE(chunk);
        TOwnerQueue owner;
        int reports = 0;
        std::vector<std::uint64_t> progress; // the worker's
        TBackgroundLoad::TOptions options;
        options.chunkBytes = chunk;
        // Runs on the worker and fills the vector without a lock. The test looks at it only after
        // RunAll, when the load is done.
        options.onChunkRead = [&progress](std::uint64_t read) { progress.push_back(read); };
        TBackgroundLoad load(owner.Poster(), OpenFile(path), [&reports] { ++reports; }, options);
        EXPECT_EQ(load.TotalBytes(), text.size());
        // Holds however fast the worker is: the load becomes done for its owner only when the
        // owner's queue runs.
        EXPECT_FALSE(load.Done());
        owner.RunAll();
        ASSERT_TRUE(load.Done());
        TLineList lines;
        load.Take(lines);
        ASSERT_EQ(lines.Count(), whole.Count());
        EXPECT_EQ(lines.Text(), whole.Text());
        EXPECT_EQ(lines.Line(4999), "line 4999");
        EXPECT_EQ(load.BytesRead(), text.size());
        EXPECT_EQ(load.TakeForm(), nullptr);
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), text.size());
        EXPECT_EQ(reports, static_cast<int>(progress.size()) + 1) << "one report per chunk and one at the end";
    }
}

// Reports arrive only through the owner's queue: none runs on the worker, each chunk's is
// there while the worker is held after it, and progress can be read meanwhile.
TEST(BackgroundLoad, EachChunkIsReportedQueuedWhileTheWorkerReadsOn)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    TOwnerQueue owner;
    TThreadGate gate;
    int reports = 0;
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 1000;
    options.onChunkRead = [&gate](std::uint64_t read) {
        // Holds the worker after its first chunk of 1000 bytes only; later chunks pass without
        // waiting.
        if (read == 1000) {
            gate.Wait();
        }
    };
    TBackgroundLoad load(owner.Poster(), OpenFile(path), [&reports] { ++reports; }, options);
    // Without this wait the worker might not have read anything yet, and the checks below would
    // depend on timing.
    gate.WaitForWorker();
    EXPECT_EQ(reports, 0) << "nothing runs until the owner's loop does";
    EXPECT_EQ(load.BytesRead(), 1000U);
    // Runs just what is queued by now, as the load cannot finish while the gate is closed. Finding
    // one report here shows that it was posted before onChunkRead was called.
    owner.RunQueued();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(load.Done());
    gate.Open();
    owner.RunAll();
    EXPECT_TRUE(load.Done());
}

// Cancelling and going away return while the worker is held in its first chunk; the
// worker reads no further, and nothing it reported or read reaches the owner afterwards.
TEST(BackgroundLoad, CancelAndDestructionReturnAtOnceAndNothingFollows)
{
    TTempDir dir("background-load");
    const std::string plain = dir.Write("big.pas", Text());
    const std::string form = dir.Write("big.dfm", FormText());
    for (const TKind kind : kKinds) {
        for (const bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (destroy ? ", destroyed" : ", cancelled"));
            TOwnerQueue owner;
            TThreadGate gate;
            int reports = 0;
            // Atomic because the worker writes them while this thread reads them. The worker may
            // still be inside the callback after the load is destroyed, so everything the callback
            // refers to is declared outside the load and must outlive the job.
            std::atomic<int> chunks{0};
            std::atomic<bool> passedGate{false};
            TBackgroundLoad::TOptions options;
            options.chunkBytes = 1000;
            options.convertForm = kind.form;
            options.onChunkRead = [&](std::uint64_t) {
                ++chunks;
                gate.Wait();
                passedGate = true;
            };
            auto load = std::make_unique<TBackgroundLoad>(owner.Poster(), OpenFile(kind.form ? form : plain),
                                                          [&reports] { ++reports; }, options);
            gate.WaitForWorker();
            // For a form the size of the first read is up to the conversion, so the value is kept
            // for comparison instead of being expected to be 1000.
            const std::uint64_t read = load->BytesRead();
            EXPECT_GT(read, 0U);
            // The gate opens only further down. If the destructor or Cancel waited for the worker,
            // the test would hang here.
            if (destroy) {
                load.reset();
            } else {
                load->Cancel();
            }
            EXPECT_FALSE(passedGate) << "returned while the worker is held";
            gate.Open();
            owner.RunAll();
            EXPECT_EQ(reports, 0) << "no report after the load stopped, not even the one queued before";
            EXPECT_EQ(chunks.load(), 1) << "no chunk after the one under way";
            // Only the cancelled load still exists to be asked.
            if (load) {
                EXPECT_FALSE(load->Done());
                EXPECT_EQ(load->BytesRead(), read);
                EXPECT_EQ(load->TakeForm(), nullptr);
                // A cancelled load has nothing to hand over, so Take must leave the list as it
                // was. The old line shows that it was neither cleared nor replaced.
                TLineList lines;
                lines.LoadFromBytes("old");
                load->Take(lines);
                ASSERT_EQ(lines.Count(), 1);
                EXPECT_EQ(lines.Line(0), "old");
            }
        }
    }
}

TEST(BackgroundLoad, ABinaryFormIsConvertedWholeOrUpToItsFailure)
{
    TTempDir dir("background-load");
    const std::string whole = TestFiles::Slurp(std::string(QUELLORA_FIXTURES) + "/forms/AllValues.dfm");
    // Cut inside the properties: the part before the cut is kept, with the failure that ended it.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        TOwnerQueue owner;
        int reports = 0;
        TBackgroundLoad::TOptions options;
        // Small enough that even the 300 bytes of the cut file bring more than one report.
        options.chunkBytes = 64;
        options.convertForm = true;
        const std::string path = dir.Write("form.dfm", cut ? whole.substr(0, 300) : whole);
        TBackgroundLoad load(owner.Poster(), OpenFile(path), [&reports] { ++reports; }, options);
        owner.RunAll();
        ASSERT_TRUE(load.Done());
        EXPECT_GT(reports, 1) << "the chunks and the end";
        const std::unique_ptr<TFormFileText> converted = load.TakeForm();
        ASSERT_NE(converted, nullptr);
        // A damaged form does not make TakeForm throw: the failure is stored beside the text
        // converted so far, and is null when the whole form was read.
        EXPECT_EQ(converted->failure != nullptr, cut);
        EXPECT_EQ(converted->text.Data().substr(0, 20), "object Form1: TForm1");
        TLineList lines;
        load.Take(lines);
        EXPECT_TRUE(lines.Empty()) << "a form comes through TakeForm";
    }
}

TEST(BackgroundLoad, StopsReadingOnceTheLastLineThatCanBeCountedIsComplete)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    TOwnerQueue owner;
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 100;
    options.maxLines = 20;
    TBackgroundLoad load(owner.Poster(), OpenFile(path), [] {}, options);
    owner.RunAll();
    TLineList lines;
    load.Take(lines);
    ASSERT_EQ(lines.Count(), 20);
    EXPECT_TRUE(lines.Truncated());
    EXPECT_EQ(lines.Line(19), "line 19");
    EXPECT_LT(load.BytesRead(), 400u) << "the rest of the file is not read";
}

TEST(BackgroundLoad, AReadErrorIsRaisedByTakeOnceTheLoadIsDone)
{
    TOwnerQueue owner;
    int doneReports = 0;
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 100;
    // Declared before it is filled so that the report can refer to it. This relies on reports
    // coming only through the queue: one run during construction would find a null pointer.
    std::unique_ptr<TBackgroundLoad> load;
    load = std::make_unique<TBackgroundLoad>(
        owner.Poster(), std::make_unique<TFailingStream>(1000, 300),
        [&load, &doneReports] { doneReports += load->Done() ? 1 : 0; }, options);
    owner.RunAll();
    ASSERT_TRUE(load->Done());
    // The reports for the chunks before the failure see Done() as false, so only the final one
    // counts.
    EXPECT_EQ(doneReports, 1);
    TLineList lines;
    // The error happened on the worker but is thrown here, on the owner's thread. The lines read
    // before it are not handed over.
    EXPECT_THROW(load->Take(lines), EInOutError);
    EXPECT_TRUE(lines.Empty());
}

// The window drops its load from the report that the load is done.
TEST(BackgroundLoad, TheReportMayDestroyTheLoad)
{
    TTempDir dir("background-load");
    const std::string path = dir.Write("big.pas", Text());
    TOwnerQueue owner;
    TBackgroundLoad::TOptions options;
    options.chunkBytes = 1000;
    std::unique_ptr<TBackgroundLoad> load;
    int lineCount = 0;
    TLineList whole;
    whole.LoadFromBytes(Text());
    load = std::make_unique<TBackgroundLoad>(
        owner.Poster(), OpenFile(path),
        [&load, &lineCount] {
            if (load->Done()) {
                // Moving the load into a local keeps it alive for Take and destroys it at the end
                // of this block, while its own report is still running. The load must therefore
                // not touch its members after calling the report, and no further report may
                // follow, since `load` is null from here on.
                const std::unique_ptr<TBackgroundLoad> done = std::move(load);
                TLineList lines;
                done->Take(lines);
                lineCount = lines.Count();
            }
        },
        options);
    owner.RunAll();
    EXPECT_EQ(load, nullptr);
    EXPECT_EQ(lineCount, whole.Count());
}

} // namespace
