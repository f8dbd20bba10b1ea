// libFuzzer entry: any bytes as binary property data give a sound result from every image reader,
// and a drawable result starts with the signature of its kind and fits in the data.
#include "FuzzCheck.h"

#include "forms/FormImageData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(const TFormImageData& image, std::size_t dataBytes)
{
    FUZZ_CHECK(image.bytes.size() <= dataBytes);
    FUZZ_CHECK(image.bytes.size() <= kMaxFormImageBytes);
    FUZZ_CHECK((image.kind == TFormImageKind::ikBroken) == !image.problem.empty());
    if (image.kind == TFormImageKind::ikBmp) {
        FUZZ_CHECK(image.bytes.substr(0, 2) == "BM");
    }
    if (image.kind == TFormImageKind::ikNone || image.kind == TFormImageKind::ikBroken || image.kind == TFormImageKind::ikMetafile) {
        FUZZ_CHECK(image.bytes.empty());
    } else {
        FUZZ_CHECK(image.Drawable());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The raw input as hex digits (what the form model holds), and as the bytes those digits spell.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * size);
    for (const std::uint8_t byte : std::basic_string_view<std::uint8_t>(data, size)) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    for (const std::string_view digits : {text, std::string_view(hex)}) {
        Check(ReadPictureData(digits), digits.size() / 2);
        Check(ReadGlyphData(digits), digits.size() / 2);
        Check(ReadIconData(digits), digits.size() / 2);
    }
    return 0;
}
