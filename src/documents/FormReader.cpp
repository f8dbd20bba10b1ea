// Buffered little-endian reading of a binary form stream.
#include "documents/FormReader.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#include <string>

// Serves the bytes of a form stream from one buffer, in which m_pos to m_end is the part not yet
// consumed. When the two meet, Refill fetches the next block and raises if nothing comes. The
// stream itself stands ahead of the consumer by that unread part until the destructor seeks back,
// so other code should use the stream only after the reader is gone.
TFormReader::TFormReader(TStream& stream) : m_stream(stream) {}

TFormReader::~TFormReader()
{
    // Hand the read-ahead back so the stream stands after what was converted.
    if (m_pos != m_end) {
        try {
            m_stream.Seek(-static_cast<std::int64_t>(m_end - m_pos), TSeekOrigin::soCurrent);
        } catch (...) {
            // A stream that cannot seek back keeps its position; nothing reads it after us.
        }
    }
}

void TFormReader::Refill()
{
    m_pos = 0;
    m_end = m_stream.Read(m_buffer.data(), m_buffer.size());
    if (m_end == 0) {
        throw EReadError(std::string(Messages::SReadError));
    }
}

void TFormReader::Read(void* dest, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(dest);
    while (count > 0) {
        if (m_pos == m_end) {
            Refill();
        }
        const std::size_t n = std::min(count, m_end - m_pos);
        std::memcpy(out, m_buffer.data() + m_pos, n);
        m_pos += n;
        out += n;
        count -= n;
    }
}

std::span<const std::uint8_t> TFormReader::Chunk(std::size_t maxCount)
{
    if (m_pos == m_end) {
        Refill();
    }
    const std::size_t n = std::min(maxCount, m_end - m_pos);
    // Points into the buffer itself, so it must be used up before a later read refills it.
    const std::span<const std::uint8_t> chunk(m_buffer.data() + m_pos, n);
    m_pos += n;
    return chunk;
}

std::uint64_t TFormReader::ReadUnsigned(std::size_t size)
{
    std::array<std::uint8_t, 8> bytes{};
    // A number split by the buffer's end, say four bytes with one left, goes through Read, which
    // joins the pieces.
    if (m_end - m_pos >= size) {
        std::memcpy(bytes.data(), m_buffer.data() + m_pos, size);
        m_pos += size;
    } else {
        Read(bytes.data(), size);
    }
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::string_view TFormReader::ReadShortString()
{
    const std::size_t length = ReadByte();
    Read(m_shortString.data(), length);
    return {m_shortString.data(), length};
}
