// Reading a file into lines, or converting a form, on a background job.
#include "documents/BackgroundLoad.h"

#include "platform/Stream.h"

#include <algorithm>
#include <utility>

// What the worker read, handed over whole.
struct TBackgroundLoad::TResult {
    TLineList lines;
    std::unique_ptr<TFormFileText> form;
};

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

// The worker's side: everything here belongs to the worker's thread but the counter.
class TLoadWorker {
public:
    TLoadWorker(TStream& stream, const TBackgroundLoad::TOptions& options, std::uint64_t totalBytes,
                std::atomic<std::uint64_t>& bytesRead, const TJobContext& context, std::function<void()> chunkRead)
        : m_stream(stream), m_options(options), m_totalBytes(totalBytes), m_bytesRead(bytesRead), m_context(context),
          m_chunkRead(std::move(chunkRead))
    {
    }

    // False when the load was cancelled: what was read is dropped here.
    bool ReadLines(TLineList& lines)
    {
        lines.SetMaxLines(m_options.maxLines);
        const auto size = static_cast<std::size_t>(m_totalBytes);
        std::size_t got = 0;
        if (size > 0) {
            char* data = lines.BeginLoad(size);
            while (got < size && !lines.Full() && !m_context.StopRequested()) {
                const std::size_t read = m_stream.Read(data + got, std::min(m_options.chunkBytes, size - got));
                if (read == 0) {
                    break; // the file shrank since its size was taken: keep what was read
                }
                got += read;
                lines.SplitLoaded(got);
                ChunkRead(got);
            }
        }
        if (m_context.StopRequested()) {
            lines.Clear();
            return false;
        }
        lines.EndLoad(got);
        return true;
    }

    std::unique_ptr<TFormFileText> ConvertForm()
    {
        // The reader takes a few bytes at a time: report once per chunk read, as the lines do.
        std::uint64_t reported = 0;
        TWatchedStream watched(m_stream, [this, &reported](std::uint64_t position) {
            if (m_context.StopRequested()) {
                throw TCancelled();
            }
            if (position >= reported + m_options.chunkBytes) {
                reported = position;
                ChunkRead(position);
            }
        });
        auto converted = std::make_unique<TFormFileText>();
        ConvertFormStream(watched, *converted);
        if (m_context.StopRequested()) {
            return nullptr; // the failure it records is the cancelling
        }
        m_bytesRead.store(m_totalBytes, std::memory_order_relaxed);
        return converted;
    }

private:
    void ChunkRead(std::uint64_t bytesRead)
    {
        m_bytesRead.store(bytesRead, std::memory_order_relaxed);
        m_chunkRead();
        if (m_options.onChunkRead) {
            m_options.onChunkRead(bytesRead);
        }
    }

    TStream& m_stream;
    const TBackgroundLoad::TOptions& m_options;
    std::uint64_t m_totalBytes;
    std::atomic<std::uint64_t>& m_bytesRead;
    const TJobContext& m_context;
    std::function<void()> m_chunkRead;
};

} // namespace

TBackgroundLoad::TBackgroundLoad(TPostToOwner post, std::unique_ptr<TStream> stream, std::function<void()> report,
                                 TOptions options)
    : m_bytesRead(std::make_shared<std::atomic<std::uint64_t>>(0)), m_report(std::move(report)),
      m_job(std::move(post))
{
    options.chunkBytes = std::max<std::size_t>(options.chunkBytes, 1);
    stream->SetPosition(0);
    m_totalBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(stream->Size(), 0));
    // The work holds the stream (shared only because a job's work is copyable); `this` is
    // named only in posted calls, which run while the load is there.
    m_job.Start(
        [this, stream = std::shared_ptr<TStream>(std::move(stream)), options = std::move(options),
         total = m_totalBytes, bytesRead = m_bytesRead](const TJobContext& context) {
            TLoadWorker worker(*stream, options, total, *bytesRead, context, [this, &context] {
                context.Post([this] { Report(); });
            });
            auto result = std::make_shared<TResult>();
            if (options.convertForm) {
                result->form = worker.ConvertForm();
            } else if (!worker.ReadLines(result->lines)) {
                return;
            }
            if (context.StopRequested()) {
                return; // dropped here rather than on the owner's thread
            }
            context.Post([this, result] { Accept(std::move(*result)); });
        },
        [this] {
            m_done = true;
            Report();
        },
        [this](std::exception_ptr error) {
            m_error = std::move(error);
            m_done = true;
            Report();
        });
}

void TBackgroundLoad::Cancel() { m_job.Stop(); }

void TBackgroundLoad::Take(TLineList& lines)
{
    if (!m_done) {
        return;
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    lines = std::move(m_lines);
}

void TBackgroundLoad::Accept(TResult&& result)
{
    m_lines = std::move(result.lines);
    m_form = std::move(result.form);
}

void TBackgroundLoad::Report() const
{
    // A copy: the report may destroy the load, and with it m_report.
    const std::function<void()> report = m_report;
    if (report) {
        report();
    }
}
