// A stream on a file descriptor someone else opened and closes.
#pragma once

#include "platform/Stream.h"

// Reads, writes and seeks through the descriptor; a read error raises EInOutError
// with the system's reason, a pipe has position and size 0. The descriptor stays open.
class THandleStream : public TStream {
public:
    explicit THandleStream(int fd) : m_fd(fd) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    int Handle() const { return m_fd; }

protected:
    int m_fd;
};
