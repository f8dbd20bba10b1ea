// Finding and counting line ends in a long text: CR, LF and CR LF, as the document splits lines.
#include "grep/LineBreaks.h"

#include "documents/LineEnds.h"

#include <cstdint>
#include <cstring>

namespace LineBreaks {

// Works on byte offsets into a text the caller holds, keeping no state between calls. LineStart
// and LineEnd bound the line around an offset, and Next steps from the end found to the following
// line. The scans look for LF first and then for a CR only in the stretch that LF leaves open.
std::size_t Count(std::string_view text)
{
    bool crBefore = false;
    return static_cast<std::size_t>(CountLineBreaks(text.data(), text.size(), crBefore));
}

std::size_t LineStart(std::string_view text, std::size_t at)
{
    const void* lf = ::memrchr(text.data(), '\n', at);
    const std::size_t from = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1 : 0;
    // Only a CR after the last LF can move the start further: in "a\rb\nc" with at 5, from is 4
    // and the CR at 1 is not looked at.
    const void* cr = from < at ? ::memrchr(text.data() + from, '\r', at - from) : nullptr;
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1 : from;
}

std::size_t LineEnd(std::string_view text, std::size_t at, bool hasCR)
{
    if (at >= text.size()) {
        return text.size();
    }
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    if (!hasCR || end == at) {
        return end;
    }
    // A CR before the LF ends the line earlier, so "ab\r\n" gives 2, not 3, and Next goes on from
    // there to 4.
    const void* cr = std::memchr(text.data() + at, '\r', end - at);
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : end;
}

std::size_t Next(std::string_view text, std::size_t at)
{
    if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        return at + 2;
    }
    return at + 1;
}

std::size_t CompleteLines(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    // A CR as the last byte may be the first half of CR LF.
    const std::size_t limit = text.size() - 1;
    const void* lf = ::memrchr(text.data(), '\n', text.size());
    const std::size_t from = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1 : 0;
    // Stopping at limit leaves a final CR undecided: "a\rb\r" gives 2.
    const void* cr = from < limit ? ::memrchr(text.data() + from, '\r', limit - from) : nullptr;
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1 : from;
}

} // namespace LineBreaks
