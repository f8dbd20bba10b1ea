// A stream on a file, opened for reading or created for writing.
#pragma once

#include "platform/HandleStream.h"

#include <string>

enum class TFileMode { fmOpenRead, fmCreate };

// Owns its descriptor: opened here, closed by the destructor or Commit.
class TFileStream : public THandleStream {
public:
    // Opening failures raise EFOpenError (read) or EFCreateError (create) with the
    // path and the system's reason in the message.
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;

    // Flushes to the disk and closes; raises EFCreateError when that fails.
    void Commit();

private:
    std::string m_fileName;
};
