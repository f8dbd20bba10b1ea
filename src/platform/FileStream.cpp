// A stream on a file (POSIX file descriptors).
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

void RaiseInOutError(int error)
{
    throw EInOutError(SystemReason(error), error);
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : m_fileName(fileName)
{
    if (mode == TFileMode::fmOpenRead) {
        // Non-blocking open so that a FIFO without a writer cannot hang us; reads block again after.
        m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {fileName, SystemReason(errno)}));
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        m_fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            throw EFCreateError(Messages::Format(Messages::SFCreateErrorEx, {fileName, SystemReason(errno)}));
        }
    }
}

TFileStream::~TFileStream()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    std::size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t got = ::read(m_fd, out + total, count - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseInOutError(errno);
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    std::size_t total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(m_fd, in + total, count - total);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        total += static_cast<std::size_t>(put);
    }
    return total;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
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

void TFileStream::Commit()
{
    const bool synced = ::fsync(m_fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!synced || !closed) {
        throw EFCreateError(Messages::Format(Messages::SFCreateErrorEx,
                                             {m_fileName, SystemReason(synced ? closeError : syncError)}));
    }
}
