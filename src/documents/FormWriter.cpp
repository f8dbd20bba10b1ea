// Buffered writing of the text form.
#include "documents/FormWriter.h"

#include "platform/Stream.h"

#include <algorithm>

// Gathers text in a fixed buffer and hands it to the stream whenever the buffer is full or Flush
// is called. The destructor flushes what is left but swallows errors. A caller that must learn of
// a failed last write therefore calls Flush itself first.
TFormWriter::TFormWriter(TStream& stream) : m_stream(stream) {}

TFormWriter::~TFormWriter()
{
    try {
        Flush();
    } catch (...) {
        // Only reached while another error is already on its way out.
    }
}

void TFormWriter::Flush()
{
    if (m_used == 0) {
        return;
    }
    const std::size_t used = m_used;
    // Reset before the write, so if that raises, the destructor does not send the same block
    // again.
    m_used = 0;
    m_stream.WriteBuffer(m_buffer.data(), used);
}

void TFormWriter::WriteSlow(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == kBufferSize) {
            Flush();
        }
        const std::size_t n = std::min(text.size(), kBufferSize - m_used);
        std::memcpy(m_buffer.data() + m_used, text.data(), n);
        m_used += n;
        text.remove_prefix(n);
    }
}

void TFormWriter::Indent(int level)
{
    static constexpr std::string_view kBlanks =
        "                                                                ";
    // Two blanks per level; a negative level counts as zero.
    std::size_t count = static_cast<std::size_t>(std::max(level, 0)) * 2;
    while (count > 0) {
        const std::size_t n = std::min(count, kBlanks.size());
        Write(kBlanks.substr(0, n));
        count -= n;
    }
}
