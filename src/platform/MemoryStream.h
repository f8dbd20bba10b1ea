// A stream held in memory; it grows as it is written.
#pragma once

#include "platform/ByteBuffer.h"
#include "platform/MemoryMapping.h"
#include "platform/Stream.h"

#include <string_view>

// The bytes live in one memory mapping grown by remapping, so a stream that grows
// to hundreds of megabytes is never copied on the way and holds no more resident
// memory than its size.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string_view bytes);

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(m_size); }

    // Valid until the next write or Clear; never a null pointer, even when empty.
    std::string_view Data() const
    {
        return m_mapping.Data() != nullptr ? std::string_view(m_mapping.Data(), m_size) : std::string_view("");
    }
    void Clear();

private:
    void Reserve(std::size_t capacity);

    TMemoryMapping m_mapping;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};
