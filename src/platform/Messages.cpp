// The %s formatter for the platform's message texts.
#include "platform/Messages.h"

#include "platform/Win1252.h"

namespace Messages {

// Fills message patterns in one left-to-right pass and makes raw 8-bit text fit to stand in a
// message. Argument text is appended without being scanned again, so a "%s" inside a file name
// stays as it is; surplus arguments are ignored.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                if (next != args.end()) {
                    out += *next++;
                }
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // A '%' before any other character, or at the very end, also lands here: "100%" stays
        // "100%".
        out += pattern[i];
    }
    return out;
}

std::string Printable(std::string_view bytes)
{
    std::string out;
    for (std::size_t nul = bytes.find('\0'); nul != std::string_view::npos; nul = bytes.find('\0')) {
        out += Win1252::ToUtf8(bytes.substr(0, nul));
        out += "\\0";
        bytes.remove_prefix(nul + 1);
    }
    out += Win1252::ToUtf8(bytes);
    return out;
}

} // namespace Messages
