// Resolving the CLI's --coding option.
#include "cli/CliCoding.h"

#include "coding/CodingDetector.h"
#include "platform/Exceptions.h"

// A named coding is looked up without touching the file; only "auto" reads a sample of it to
// detect one.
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
