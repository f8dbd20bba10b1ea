// quellora-cli coding FILE and decode --coding NAME|auto FILE: a file's coding, and its text as UTF-8.
#include "cli/CliCoding.h"
#include "cli/Commands.h"

#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

#include <cstdio>
#include <iostream>

namespace {

constexpr std::size_t kReadSize = 256 * 1024;

// The end of the last whole line in `bytes` (one past its line feed), or 0. A
// line feed is never part of another character in the code pages we read;
// in UTF-16 it is a whole unit at an even offset.
std::size_t LastLineEnd(std::string_view bytes, TTextCoding coding)
{
    if (!coding.IsWide()) {
        const std::size_t at = bytes.rfind('\n');
        return at == std::string_view::npos ? 0 : at + 1;
    }
    const bool littleEndian = coding.Id() == TCodingId::ciUtf16Le;
    for (std::size_t at = bytes.size() & ~std::size_t{1}; at >= 2; at -= 2) {
        const char first = bytes[at - 2];
        const char second = bytes[at - 1];
        if (littleEndian ? (first == '\n' && second == '\0') : (first == '\0' && second == '\n')) {
            return at;
        }
    }
    return 0;
}


} // namespace

int RunCodingCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("coding");
    }
    const TCodingGuess guess = DetectTextCoding(ReadCodingSample(args[0]));
    std::cout << guess.Coding.Name() << ' ' << (guess.Detected ? "erkannt" : "Vorgabe") << '\n';
    return 0;
}

int RunDecodeCommand(const TCliArgs& args)
{
    if (args.size() != 3 || args[0] != "--coding") {
        return CommandUsage("decode");
    }
    const std::string& fileName = args[2];
    const TTextCoding coding = CliCoding(args[1], fileName);
    TCodingConverter converter{coding};
    TFileStream input(fileName, TFileMode::fmOpenRead);
    // Whole lines go to the converter, so no character is cut between two reads;
    // memory stays at a read plus the longest line.
    std::string pending;
    bool textStart = true;
    while (true) {
        const std::size_t kept = pending.size();
        pending.resize(kept + kReadSize);
        const std::size_t got = input.Read(pending.data() + kept, kReadSize);
        pending.resize(kept + got);
        const std::size_t end = got == 0 ? pending.size() : LastLineEnd(pending, coding);
        if (end > 0) {
            WriteStdout(converter.ToUtf8(std::string_view(pending).substr(0, end), textStart));
            textStart = false;
            pending.erase(0, end);
        }
        if (got == 0) {
            return 0;
        }
    }
}
