// Helpers every stream shares.
#include "platform/Stream.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <array>
#include <string>

// Builds size, all-or-error writing and copying on the virtual Seek, Read and Write. Size works by
// moving to the end, so it has to put the position back before returning.
std::int64_t TStream::Size()
{
    const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count) {
        throw EStreamError(std::string(Messages::SWriteError));
    }
}

std::int64_t TStream::CopyRest(TStream& source)
{
    std::array<char, 65536> chunk{};
    std::int64_t total = 0;
    for (;;) {
        // A short read does not end the copy; only a count of 0 does.
        const std::size_t got = source.Read(chunk.data(), chunk.size());
        if (got == 0) {
            return total;
        }
        WriteBuffer(chunk.data(), got);
        total += static_cast<std::int64_t>(got);
    }
}
