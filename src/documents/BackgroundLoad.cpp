// Reading a plain file into lines on a worker thread.
#include "documents/BackgroundLoad.h"

#include "platform/Stream.h"

#include <algorithm>

TBackgroundLoad::TBackgroundLoad(std::unique_ptr<TStream> stream, std::function<void()> notify, TOptions options)
    : m_stream(std::move(stream)), m_options(std::move(options)), m_notify(std::move(notify))
{
    m_options.chunkBytes = std::max<std::size_t>(m_options.chunkBytes, 1);
    m_lines.SetMaxLines(m_options.maxLines);
    m_stream->SetPosition(0);
    m_totalBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(m_stream->Size(), 0));
    m_worker = std::thread([this] { Run(); });
}

TBackgroundLoad::~TBackgroundLoad()
{
    Cancel();
    m_worker.join();
}

void TBackgroundLoad::Cancel()
{
    m_cancelled.store(true, std::memory_order_relaxed);
    const std::lock_guard lock(m_notifyMutex);
    m_notify = nullptr;
}

void TBackgroundLoad::Take(TLineList& lines)
{
    if (!Done()) {
        return;
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    lines = std::move(m_lines);
}

void TBackgroundLoad::Notify()
{
    const std::lock_guard lock(m_notifyMutex);
    if (m_notify) {
        m_notify();
    }
}

void TBackgroundLoad::Run()
{
    try {
        const auto size = static_cast<std::size_t>(m_totalBytes);
        std::size_t got = 0;
        if (size > 0) {
            char* data = m_lines.BeginLoad(size);
            while (got < size && !m_lines.Full() && !m_cancelled.load(std::memory_order_relaxed)) {
                const std::size_t read = m_stream->Read(data + got, std::min(m_options.chunkBytes, size - got));
                if (read == 0) {
                    break; // the file shrank since its size was taken: keep what was read
                }
                got += read;
                m_lines.SplitLoaded(got);
                m_bytesRead.store(got, std::memory_order_relaxed);
                Notify();
                if (m_options.onChunkRead) {
                    m_options.onChunkRead(got);
                }
            }
        }
        if (m_cancelled.load(std::memory_order_relaxed)) {
            m_lines.Clear();
        } else {
            m_lines.EndLoad(got);
        }
    } catch (...) {
        m_lines.Clear();
        m_error = std::current_exception();
    }
    m_stream.reset();
    m_done.store(true, std::memory_order_release);
    try {
        Notify();
    } catch (...) {
        // Nothing is left to fail, and an exception must not leave the thread.
    }
}
