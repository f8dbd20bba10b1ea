// Reading a file on a thread of its own, with progress and cancelling: a plain file into
// lines, or a form file into its text form.
#pragma once

#include "documents/FormFileLines.h"
#include "documents/LineList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TStream;

// The caller opens the file (so that opening fails where a load in one piece
// fails) and hands the stream over; a worker thread reads it in chunks and splits
// the lines as they come, or converts the form it holds. Nothing is shared with the
// caller but the counters and, once Done(), the result.
class TBackgroundLoad {
public:
    struct TOptions {
        std::size_t chunkBytes = std::size_t{4} << 20;
        // Called on the worker after each chunk has been reported, outside any
        // lock: lets a caller pace or hold the reading.
        std::function<void(std::uint64_t bytesRead)> onChunkRead;
        // Reading stops once this many lines are complete (TLineList::SetMaxLines).
        int maxLines = TLineList::kMaxLines;
        // The stream holds a form file: convert it to its text form instead of splitting
        // it; progress is then the bytes the conversion has read.
        bool convertForm = false;
    };

    // notify is called on the worker after each chunk and once when done; never
    // again once Cancel() has returned. It runs under the lock Cancel() takes, so it
    // must not block, least of all wait for the thread that cancels. An exception
    // from a chunk's report ends the load with that error (Take raises it); one from
    // the report that the load is done is dropped, as the result stands by then.
    TBackgroundLoad(std::unique_ptr<TStream> stream, std::function<void()> notify, TOptions options);
    TBackgroundLoad(std::unique_ptr<TStream> stream, std::function<void()> notify)
        : TBackgroundLoad(std::move(stream), std::move(notify), TOptions())
    {
    }
    // Cancels, then waits for the worker, which stops after the chunk under way.
    ~TBackgroundLoad();
    TBackgroundLoad(const TBackgroundLoad&) = delete;
    TBackgroundLoad& operator=(const TBackgroundLoad&) = delete;

    void Cancel();
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    std::uint64_t BytesRead() const { return m_bytesRead.load(std::memory_order_relaxed); }
    std::uint64_t TotalBytes() const { return m_totalBytes; }
    // Once Done(): hands the lines over, or raises what reading raised.
    void Take(TLineList& lines);
    // Once Done() of a form's conversion: its text form, or what was converted before
    // the failure that it names; null before or when cancelled.
    std::unique_ptr<TFormFileText> TakeForm() { return Done() ? std::move(m_form) : nullptr; }

private:
    void Run();
    void ReadLines();
    void ConvertForm();
    void Notify();

    std::unique_ptr<TStream> m_stream;
    TOptions m_options;
    std::uint64_t m_totalBytes = 0;
    TLineList m_lines;                   // the worker's until m_done
    std::unique_ptr<TFormFileText> m_form; // the worker's until m_done
    std::exception_ptr m_error;          // the worker's until m_done
    std::atomic<std::uint64_t> m_bytesRead{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_done{false};
    std::mutex m_notifyMutex;
    std::function<void()> m_notify;      // guarded by m_notifyMutex
    std::thread m_worker;                // last: starts when everything else is ready
};
