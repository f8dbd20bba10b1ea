// A stream on a file, opened for reading or created for writing.
#pragma once

#include "platform/Stream.h"

#include <string>

enum class TFileMode { fmOpenRead, fmCreate };

class TFileStream : public TStream {
public:
    // Opening failures raise EFOpenError (read) or EFCreateError (create) with the
    // path and the system's reason in the message.
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    // Flushes to the disk and closes; raises EFCreateError when that fails.
    void Commit();

private:
    std::string m_fileName;
    int m_fd = -1;
};
