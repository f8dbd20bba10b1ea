// Buffered little-endian reading of a binary form stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class TStream;

// Reads the stream from its current position through one 4096-byte buffer. Every
// read that finds the stream ended raises EReadError "Stream-Lesefehler", so no
// caller has to check for the end. Lengths announced by the stream are never
// trusted for allocation: callers pull big payloads through Chunk() or Read().
class TFormReader {
public:
    static constexpr std::size_t kBufferSize = 4096;

    explicit TFormReader(TStream& stream);
    // Leaves the stream positioned just after the last byte consumed.
    ~TFormReader();
    TFormReader(const TFormReader&) = delete;
    TFormReader& operator=(const TFormReader&) = delete;

    std::uint8_t ReadByte()
    {
        if (m_pos == m_end) {
            Refill();
        }
        return m_buffer[m_pos++];
    }

    std::uint8_t PeekByte()
    {
        if (m_pos == m_end) {
            Refill();
        }
        return m_buffer[m_pos];
    }

    // Fills dest with exactly count bytes.
    void Read(void* dest, std::size_t count);

    // The buffered bytes ahead, at least one and at most maxCount, consumed by the call.
    std::span<const std::uint8_t> Chunk(std::size_t maxCount);

    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUnsigned(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUnsigned(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadUnsigned(8)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadUnsigned(4)); }
    std::uint64_t ReadUInt64() { return ReadUnsigned(8); }

    // A length byte and that many characters; the view lasts until the next
    // ReadShortString call.
    std::string_view ReadShortString();

private:
    std::uint64_t ReadUnsigned(std::size_t size);
    void Refill();

    TStream& m_stream;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::array<std::uint8_t, kBufferSize> m_buffer{};
    std::array<char, 255> m_shortString{};
};
