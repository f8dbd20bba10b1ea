// libFuzzer entry: two forms (text or binary, split at the first "\n--\n", else in the middle)
// compare without a crash; a form equals itself; the changes read as single lines; noise only adds.
#include "FuzzCheck.h"

#include "forms/FormDiff.h"
#include "forms/FormFile.h"
#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<TFormTree> Read(std::string_view bytes)
{
    try {
        bool binary = false;
        return ReadFormTree(bytes, binary);
    } catch (const Exception&) {
        return std::nullopt; // a damaged binary form is refused before any comparing
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n--\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view first = split == std::string_view::npos ? input.substr(0, size / 2) : input.substr(0, split);
    const std::string_view second =
        split == std::string_view::npos ? input.substr(size / 2) : input.substr(split + kSeparator.size());
    const std::optional<TFormTree> a = Read(first);
    const std::optional<TFormTree> b = Read(second);
    if (!a || !b) {
        return 0;
    }
    FUZZ_CHECK(DiffForms(*a, *a, {true}).empty());
    const std::vector<TFormChange> shown = DiffForms(*a, *b);
    const std::vector<TFormChange> all = DiffForms(*a, *b, {true});
    FUZZ_CHECK(shown.size() <= all.size());
    // Equal both ways or neither.
    FUZZ_CHECK(all.empty() == DiffForms(*b, *a, {true}).empty());
    for (const TFormChange& change : all) {
        const std::string line = FormChangeLine(change);
        FUZZ_CHECK(line.size() > 2 && line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
    }
    return 0;
}
