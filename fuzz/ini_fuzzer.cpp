// libFuzzer entry: INI text read and written back is stable, and written values read back unchanged.
#include "FuzzCheck.h"

#include "platform/MemIniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string AsciiFlipCase(std::string_view text)
{
    std::string flipped(text);
    for (char& c : flipped) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return flipped;
}

// What one line of an INI file can carry: no line break, nothing blank at either end
// (blanks around names and values are not kept). Any section name fits between its brackets.
std::string Storable(std::string text)
{
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    while (!text.empty() && IsBlank(text.front())) {
        text.erase(text.begin());
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.pop_back();
    }
    return text;
}

// A key line must not read as a comment or a section header, and "=" ends the name.
std::string StorableKey(std::string text)
{
    std::erase(text, '=');
    text = Storable(std::move(text));
    while (!text.empty() && (text.front() == ';' || text.front() == '[')) {
        text = Storable(text.substr(1));
    }
    return text;
}

using TKey = std::pair<std::string, std::string>; // section and key, lower case

} // namespace

// Input: INI text, then a list of writes (string or integer) to apply on top of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    TMemIniFile ini("");
    ini.SetText(provider.ConsumeRandomLengthString(2048));

    // Reading text and writing it back gives the normal form, which reads back as itself.
    const std::string normal = ini.Text();
    TMemIniFile reread("");
    reread.SetText(normal);
    FUZZ_CHECK(reread.Text() == normal);

    struct TWritten {
        std::string section;
        std::string key;
        std::string value;
    };
    std::map<TKey, TWritten> written;
    while (provider.remaining_bytes() > 0) {
        TWritten entry;
        entry.section = Storable(provider.ConsumeRandomLengthString(32));
        entry.key = StorableKey(provider.ConsumeRandomLengthString(32));
        if (provider.ConsumeBool()) {
            const int number = provider.ConsumeIntegral<int>();
            ini.WriteInteger(entry.section, entry.key, number);
            entry.value = std::to_string(number);
        } else {
            entry.value = Storable(provider.ConsumeRandomLengthString(64));
            ini.WriteString(entry.section, entry.key, entry.value);
        }
        written[{AsciiLower(entry.section), AsciiLower(entry.key)}] = entry;
    }

    TMemIniFile readBack("");
    readBack.SetText(ini.Text());
    FUZZ_CHECK(readBack.Text() == ini.Text());
    for (const auto& [lowered, entry] : written) {
        for (const TMemIniFile* file : {&ini, &readBack}) {
            FUZZ_CHECK(file->ValueExists(entry.section, entry.key));
            FUZZ_CHECK(file->ReadString(entry.section, entry.key, "\n") == entry.value);
            FUZZ_CHECK(file->ReadString(AsciiFlipCase(entry.section), AsciiFlipCase(entry.key), "\n") == entry.value);
            int number = 0;
            if (TMemIniFile::TryParseInteger(entry.value, number)) {
                FUZZ_CHECK(file->ReadInteger(entry.section, entry.key, 0) == number);
            }
        }
    }
    return 0;
}
