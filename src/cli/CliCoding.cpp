// Resolving the CLI's --coding option.
#include "cli/CliCoding.h"

#include "coding/CodingDetector.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

// Turns the coding option into a coding, either by looking up its name or, for "auto", by running
// detection on a sample from the file's start.
std::string ReadCodingSample(const std::string& fileName)
{
    TFileStream input(fileName, TFileMode::fmOpenRead);
    std::string head(kCodingSampleSize, '\0');
    std::size_t filled = 0;
    // One read may return less than was asked for, so reading goes on until the sample is full or
    // a read gives 0.
    while (filled < head.size()) {
        const std::size_t got = input.Read(head.data() + filled, head.size() - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    // A file shorter than the sample would otherwise hand its zero padding to the detection.
    head.resize(filled);
    return head;
}

TTextCoding CliCoding(const std::string& name, const std::string& fileName)
{
    if (name == "auto") {
        return DetectTextCoding(ReadCodingSample(fileName)).Coding;
    }
    if (const auto named = CodingFromName(name)) {
        return *named;
    }
    throw Exception("Unbekannte Kodierung: " + name);
}
