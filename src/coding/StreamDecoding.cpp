// Converting a stream cut at line breaks.
#include "coding/StreamDecoding.h"

#include "coding/CodingConverter.h"
#include "platform/Stream.h"

#include <algorithm>
#include <string>

namespace {

// The end of the last whole line in `bytes` (one past its CR or LF), or 0; the break
// is looked for from `from` on, the bytes before it having none. A line
// break is never part of another character in the code pages we read; in UTF-16 it
// is a whole unit at an even offset. A CR LF pair may be cut between its two: each
// converts alone to the same bytes.
std::size_t LastLineEnd(std::string_view bytes, std::size_t from, TTextCoding coding)
{
    if (!coding.IsWide()) {
        const std::size_t at = bytes.substr(from).find_last_of("\r\n");
        return at == std::string_view::npos ? 0 : from + at + 1;
    }
    const bool littleEndian = coding.Id() == TCodingId::ciUtf16Le;
    const std::size_t first = (from & ~std::size_t{1}) + 2;
    for (std::size_t at = bytes.size() & ~std::size_t{1}; at >= first; at -= 2) {
        const char low = littleEndian ? bytes[at - 2] : bytes[at - 1];
        const char high = littleEndian ? bytes[at - 1] : bytes[at - 2];
        if (high == '\0' && (low == '\n' || low == '\r')) {
            return at;
        }
    }
    return 0;
}

} // namespace

void DecodeStream(TStream& stream, TCodingConverter& converter, const std::function<void(std::string_view)>& write,
                  std::size_t pieceSize)
{
    const std::size_t readSize = std::max<std::size_t>(pieceSize, 1);
    std::string pending;
    bool textStart = true;
    while (true) {
        const std::size_t kept = pending.size();
        pending.resize(kept + readSize);
        const std::size_t got = stream.Read(pending.data() + kept, readSize);
        pending.resize(kept + got);
        const std::size_t end = got == 0 ? pending.size() : LastLineEnd(pending, kept, converter.Coding());
        if (end > 0) {
            write(converter.ToUtf8(std::string_view(pending).substr(0, end), textStart));
            textStart = false;
            pending.erase(0, end);
        }
        if (got == 0) {
            return;
        }
    }
}
