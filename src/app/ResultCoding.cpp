// Resolving the coding a search result is shown in, Automatisch included.
#include "app/ResultCoding.h"

#include "coding/CodingDetector.h"
#include "platform/Exceptions.h"
#include "view/TextCells.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

// What Automatisch reads of a binary form: its text, as far as the result holds it.
std::string LinesSample(const TGrepFileResult& file)
{
    std::string sample;
    for (const std::string& line : file.lines) {
        if (sample.size() >= kCodingSampleSize) {
            break;
        }
        sample += std::string_view(line).substr(0, kCodingSampleSize - sample.size());
        sample += '\n';
    }
    return sample;
}

// Whether valid UTF-8 text holds a character of several bytes; none when the text is no UTF-8.
std::optional<bool> Utf8MultiByte(std::string_view text)
{
    if (DetectCoding(text) == TCellCoding::ccUtf8) {
        return true;
    }
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? std::optional<bool>(false) : std::nullopt;
}

// Still a regular file: one replaced by a FIFO since the search could hold the list up.
bool RegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TCodingGuess Detect(const TGrepFileResult& file)
{
    std::string sample;
    if (file.convertedForm || !RegularFile(file.path)) {
        sample = LinesSample(file);
    } else {
        try {
            sample = ReadCodingSample(file.path);
        } catch (const Exception&) {
            // Gone or unreadable since the search: the lines it kept are all there is.
            sample = LinesSample(file);
        }
    }
    TCodingGuess guess = DetectTextCoding(sample);
    if (guess.Detected) {
        return guess;
    }
    std::optional<bool> multiByte = Utf8MultiByte(sample);
    for (std::size_t i = 0; multiByte && i < file.lines.size(); ++i) {
        const std::optional<bool> line = Utf8MultiByte(file.lines[i]);
        multiByte = line ? std::optional<bool>(*multiByte || *line) : std::nullopt;
    }
    return multiByte.value_or(false) ? TCodingGuess{kUtf8Coding, true} : guess;
}

} // namespace

TTextCoding ResultCoding(const TGrepFileResult& file, TCodingChoice choice)
{
    const TTextCoding coding = choice.automatic ? Detect(file).Coding : choice.coding;
    return coding.IsWide() ? kDefaultCoding : coding;
}
