// Reading a file into lines, or converting a form, on a worker thread.
#include "documents/BackgroundLoad.h"

#include "platform/Stream.h"

#include <algorithm>

namespace {

// Takes the form reader out of the conversion once the load is cancelled.
struct TCancelled {};

// Hands a stream's bytes to the form reader and tells after each read how far it got;
// the callback may throw to stop the conversion.
class TWatchedStream final : public TStream {
public:
    TWatchedStream(TStream& inner, std::function<void(std::uint64_t)> read)
        : m_inner(inner), m_read(std::move(read))
    {
    }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        const std::size_t got = m_inner.Read(buffer, count);
        m_read(static_cast<std::uint64_t>(std::max<std::int64_t>(m_inner.Position(), 0)));
        return got;
    }
    std::size_t Write(const void* /*buffer*/, std::size_t /*count*/) override { return 0; }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return m_inner.Seek(offset, origin); }
    std::int64_t Size() override { return m_inner.Size(); }

private:
    TStream& m_inner;
    std::function<void(std::uint64_t)> m_read;
};

} // namespace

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
        if (m_options.convertForm) {
            ConvertForm();
        } else {
            ReadLines();
        }
    } catch (...) {
        m_lines.Clear();
        m_form.reset();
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

void TBackgroundLoad::ReadLines()
{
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
}

void TBackgroundLoad::ConvertForm()
{
    // The reader takes a few bytes at a time: report once per chunk read, as the lines do.
    std::uint64_t reported = 0;
    TWatchedStream watched(*m_stream, [this, &reported](std::uint64_t position) {
        if (m_cancelled.load(std::memory_order_relaxed)) {
            throw TCancelled();
        }
        if (position >= reported + m_options.chunkBytes) {
            reported = position;
            m_bytesRead.store(position, std::memory_order_relaxed);
            Notify();
            if (m_options.onChunkRead) {
                m_options.onChunkRead(position);
            }
        }
    });
    auto converted = std::make_unique<TFormFileText>();
    ConvertFormStream(watched, *converted);
    if (m_cancelled.load(std::memory_order_relaxed)) {
        return; // the failure it records is the cancelling
    }
    m_bytesRead.store(m_totalBytes, std::memory_order_relaxed);
    m_form = std::move(converted);
}
