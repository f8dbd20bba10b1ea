// A stream held in memory; it grows as it is written.
#pragma once

#include "platform/Stream.h"

#include <string>
#include <string_view>

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : m_data(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(m_data.size()); }

    std::string_view Data() const { return m_data; }
    // Hands the bytes over and leaves the stream empty at position 0.
    std::string TakeData();
    void Clear();

private:
    std::string m_data;
    std::size_t m_position = 0;
};
