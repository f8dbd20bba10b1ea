// Reading a file on a thread of its own, with progress and cancelling: a plain file into
// lines, or a form file into its text form.
#pragma once

#include "documents/FormFileLines.h"
#include "documents/LineList.h"
#include "platform/BackgroundJob.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class TStream;

// The caller opens the file (so that opening fails where a load in one piece fails) and
// hands the stream over; a TBackgroundJob reads it in chunks and splits the lines as they
// come, or converts the form it holds. The worker owns the stream and what it reads until
// it hands the result over on the owner's thread; only the progress counter is shared.
// Cancelling and destroying return at once: the worker stops after the read under way and
// drops what it read on its own thread.
class TBackgroundLoad {
public:
    struct TOptions {
        std::size_t chunkBytes = std::size_t{4} << 20;
        // Called on the worker after each chunk has been read: lets a caller pace or hold
        // the reading.
        std::function<void(std::uint64_t bytesRead)> onChunkRead;
        // Reading stops once this many lines are complete (TLineList::SetMaxLines).
        int maxLines = TLineList::kMaxLines;
        // The stream holds a form file: convert it to its text form instead of splitting
        // it; progress is then the bytes the conversion has read.
        bool convertForm = false;
    };

    // report runs on the owner's thread (through post), queued after each chunk and once
    // when the load is done (Done() is true then, also after a failure); never once Cancel()
    // has been called or the load has gone. It may destroy the load.
    TBackgroundLoad(TPostToOwner post, std::unique_ptr<TStream> stream, std::function<void()> report,
                    TOptions options);
    TBackgroundLoad(TPostToOwner post, std::unique_ptr<TStream> stream, std::function<void()> report)
        : TBackgroundLoad(std::move(post), std::move(stream), std::move(report), TOptions())
    {
    }
    // Cancels; does not wait for the worker.
    ~TBackgroundLoad() = default;
    TBackgroundLoad(const TBackgroundLoad&) = delete;
    TBackgroundLoad& operator=(const TBackgroundLoad&) = delete;

    // Stops the worker after the read under way; nothing is reported or handed over after it.
    void Cancel();
    bool Done() const { return m_done; }
    // How far the worker has read; readable at any time on any thread.
    std::uint64_t BytesRead() const { return m_bytesRead->load(std::memory_order_relaxed); }
    std::uint64_t TotalBytes() const { return m_totalBytes; }
    // Once Done(): hands the lines over, or raises what reading raised.
    void Take(TLineList& lines);
    // Once Done() of a form's conversion: its text form, or what was converted before
    // the failure that it names; null before, for plain lines, or when cancelled.
    std::unique_ptr<TFormFileText> TakeForm() { return std::move(m_form); }

private:
    struct TResult;
    void Accept(TResult&& result);
    void Report() const;

    std::uint64_t m_totalBytes = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> m_bytesRead;
    std::function<void()> m_report;
    // Handed over by the worker on the owner's thread:
    TLineList m_lines;
    std::unique_ptr<TFormFileText> m_form;
    std::exception_ptr m_error;
    bool m_done = false;
    // Last: its worker's posts name the members above, and it drops them as it goes.
    TBackgroundJob m_job;
};
