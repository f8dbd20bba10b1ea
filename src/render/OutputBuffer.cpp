// Output gathered in one buffer and handed on in large pieces.
#include "render/OutputBuffer.h"

#include <utility>

namespace {

// Room for a piece a little over the flush size, so that filling up to it rarely reallocates.
constexpr std::size_t kInitialCapacity = TOutputBuffer::kFlushSize + 64 * 1024;

} // namespace

TOutputBuffer::TOutputBuffer(TOutputSink sink)
    : m_sink(std::move(sink)), m_data(new char[kInitialCapacity]), m_capacity(kInitialCapacity)
{
}

void TOutputBuffer::Flush()
{
    if (m_used > 0) {
        m_sink(std::string_view(m_data.get(), m_used));
        m_used = 0;
    }
}

void TOutputBuffer::MakeRoom(std::size_t bytes)
{
    Flush();
    if (m_capacity < bytes) {
        m_data.reset(new char[bytes]);
        m_capacity = bytes;
    }
}
