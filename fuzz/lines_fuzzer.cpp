// libFuzzer entry: splitting bytes into lines agrees with a plain reference splitter.
#include "FuzzCheck.h"

#include "documents/LineList.h"
#include "platform/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// CR LF, a lone CR and a lone LF each end a line; a break as the last byte adds an empty line.
std::vector<std::string_view> ReferenceSplit(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            continue;
        }
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < bytes.size() || (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n'))) {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

void CheckAgainstReference(const TLineList& list, std::string_view bytes)
{
    const std::vector<std::string_view> expected = ReferenceSplit(bytes);
    FUZZ_CHECK(list.Count() == static_cast<int>(expected.size()));
    FUZZ_CHECK(list.Empty() == expected.empty());
    FUZZ_CHECK(list.ByteCount() == bytes.size());
    for (int i = 0; i < list.Count(); ++i) {
        const std::string_view line = list.Line(i);
        FUZZ_CHECK(line == expected[static_cast<std::size_t>(i)]);
        // Scanners read a line as a NUL-terminated string in place.
        FUZZ_CHECK(line.data()[line.size()] == '\0');
        FUZZ_CHECK(list.RangeState(i) == kNotScanned);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TLineList list;
    list.LoadFromBytes(bytes);
    CheckAgainstReference(list, bytes);

    // Loading again from a stream replaces the lines; the stream is read from its start
    // whatever its position.
    TMemoryStream stream(bytes);
    stream.Seek(0, TSeekOrigin::soEnd);
    list.LoadFromStream(stream);
    CheckAgainstReference(list, bytes);

    list.Clear();
    FUZZ_CHECK(list.Count() == 0 && list.ByteCount() == 0);
    return 0;
}
