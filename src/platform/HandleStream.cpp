// A stream on a file descriptor (POSIX).
#include "platform/HandleStream.h"

#include "platform/Exceptions.h"
#include "platform/SystemReason.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Turns an errno value into EInOutError. Read and Seek fail through here, while Write reports a
// failure only by returning fewer bytes than asked.
void RaiseInOutError(int error)
{
    throw EInOutError(SystemReason(error), error);
}

} // namespace

std::size_t THandleStream::Read(void* buffer, std::size_t count)
{
    std::size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        // One call may deliver less than asked, as pipes often do, so the loop asks for the rest:
        // after 3 of 10 bytes it requests 7 at offset 3.
        const ssize_t got = ::read(m_fd, out + total, count - total);
        if (got < 0) {
            // A signal interrupted the call before any byte was transferred; this is no failure,
            // so it is tried again.
            if (errno == EINTR) {
                continue;
            }
            RaiseInOutError(errno);
        }
        // Zero means the end of the data, so a result below count tells the caller that the end
        // was reached.
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::size_t THandleStream::Write(const void* buffer, std::size_t count)
{
    std::size_t total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(m_fd, in + total, count - total);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Nothing is thrown here: the caller has to compare the result with count to notice a
            // full disk or a closed pipe.
            break;
        }
        total += static_cast<std::size_t>(put);
    }
    return total;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int whence = SEEK_SET;
    if (origin == TSeekOrigin::soCurrent) {
        whence = SEEK_CUR;
    } else if (origin == TSeekOrigin::soEnd) {
        whence = SEEK_END;
    }
    const off_t result = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (result < 0 && errno == ESPIPE) {
        return 0; // a pipe or socket: no position, no known size
    }
    if (result < 0) {
        RaiseInOutError(errno);
    }
    return static_cast<std::int64_t>(result);
}
