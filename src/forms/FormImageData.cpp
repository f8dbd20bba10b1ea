// Reading images out of a form's binary properties without trusting any size or name in them.
#include "forms/FormImageData.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Decodes two hex digits per byte; nullopt for an odd count, a non-hex digit or too much data.
std::optional<std::string> HexBytes(std::string_view hex, std::string& problem)
{
    // Checked before decoding, so a huge property costs no copy; the slack covers a class name and a size.
    if (hex.size() / 2 > kMaxFormImageBytes + 64) {
        problem = "zu groß";
        return std::nullopt;
    }
    if (hex.size() % 2 != 0) {
        problem = "ungerade Zahl von Hexziffern";
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            problem = "keine Hexziffer";
            return std::nullopt;
        }
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}

TFormImageData Broken(std::string problem) { return {TFormImageKind::ikBroken, {}, std::move(problem)}; }

bool StartsWith(std::string_view data, std::string_view prefix) { return data.substr(0, prefix.size()) == prefix; }

// The kind a file's first bytes announce, ikNone when none we know.
TFormImageKind Signature(std::string_view file)
{
    using namespace std::string_view_literals;
    if (StartsWith(file, "BM"sv)) {
        return TFormImageKind::ikBmp;
    }
    if (StartsWith(file, "\x89PNG\r\n\x1a\n"sv)) {
        return TFormImageKind::ikPng;
    }
    if (StartsWith(file, "\xFF\xD8\xFF"sv)) {
        return TFormImageKind::ikJpeg;
    }
    if (StartsWith(file, "GIF87a"sv) || StartsWith(file, "GIF89a"sv)) {
        return TFormImageKind::ikGif;
    }
    // Reserved 0, type 1 (icon) or 2 (cursor), at least one image.
    if (file.size() >= 6 && StartsWith(file, "\0\0"sv) && (file[2] == 1 || file[2] == 2) && file[3] == 0 &&
        (file[4] != 0 || file[5] != 0)) {
        return TFormImageKind::ikIco;
    }
    if (StartsWith(file, "\xD7\xCD\xC6\x9A"sv) || (file.size() >= 44 && StartsWith(file, "\x01\0\0\0"sv) && file.substr(40, 4) == " EMF"sv)) {
        return TFormImageKind::ikMetafile;
    }
    // A WMF without its placeable header: type 1 or 2, header size 9 words.
    if (file.size() >= 18 && (StartsWith(file, "\x01\0\x09\0"sv) || StartsWith(file, "\x02\0\x09\0"sv))) {
        return TFormImageKind::ikMetafile;
    }
    return TFormImageKind::ikNone;
}

std::uint32_t LittleEndian32(std::string_view data)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(data[i]);
    }
    return value;
}

// A file that starts right here, its length all that is left.
TFormImageData Whole(std::string_view file, TFormImageKind kind)
{
    if (file.size() > kMaxFormImageBytes) {
        return Broken("zu groß");
    }
    TFormImageData image{kind, {}, {}};
    if (kind != TFormImageKind::ikMetafile) {
        image.bytes.assign(file);
    }
    return image;
}

// A 4-byte size and the file it counts. A size past the end is refused; bytes after the counted
// file are ignored, as the writer never puts any there.
TFormImageData Sized(std::string_view data)
{
    if (data.size() < 4) {
        return Broken("abgeschnitten");
    }
    const std::uint32_t size = LittleEndian32(data);
    const std::string_view rest = data.substr(4);
    if (size == 0) {
        return Broken("leer");
    }
    if (size > rest.size()) {
        return Broken("Größe über das Ende hinaus");
    }
    const std::string_view file = rest.substr(0, size);
    const TFormImageKind kind = Signature(file);
    if (kind == TFormImageKind::ikNone) {
        return Broken("unbekanntes Bildformat");
    }
    return Whole(file, kind);
}

// A 4-byte size before the file, or directly the file: graphic classes differ in which they write.
// The size is tried first, as its bytes may happen to spell a signature ("BM\0\0" is 19778).
TFormImageData FileMaybeSized(std::string_view data)
{
    if (data.empty()) {
        return Broken("leer");
    }
    TFormImageData sized = Sized(data);
    if (sized.kind != TFormImageKind::ikBroken) {
        return sized;
    }
    if (const TFormImageKind kind = Signature(data); kind != TFormImageKind::ikNone) {
        return Whole(data, kind);
    }
    return sized;
}

template <typename TReader> TFormImageData Decoded(std::string_view hex, TReader reader)
{
    if (hex.empty()) {
        return {};
    }
    std::string problem;
    const std::optional<std::string> bytes = HexBytes(hex, problem);
    if (!bytes) {
        return Broken(std::move(problem));
    }
    return reader(std::string_view(*bytes));
}

} // namespace

TFormImageData ReadPictureData(std::string_view hex)
{
    return Decoded(hex, [](std::string_view data) {
        if (data.empty()) {
            return Broken("leer");
        }
        const std::size_t length = static_cast<unsigned char>(data[0]);
        if (length == 0 || length > data.size() - 1) {
            return Broken("kein Klassenname");
        }
        for (const char c : data.substr(1, length)) {
            const bool identifier = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            if (!identifier) {
                return Broken("kein Klassenname");
            }
        }
        return FileMaybeSized(data.substr(1 + length));
    });
}

TFormImageData ReadGlyphData(std::string_view hex) { return Decoded(hex, Sized); }

TFormImageData ReadIconData(std::string_view hex) { return Decoded(hex, FileMaybeSized); }

TFormImageData FormImage(const TFormObject& object, std::string_view property)
{
    const TFormValue* value = object.Find(property);
    if (value == nullptr || value->kind != TFormValueKind::vkBinary) {
        return {};
    }
    if (SameText(property, "Picture.Data")) {
        return ReadPictureData(value->text);
    }
    if (SameText(property, "Icon.Data")) {
        return ReadIconData(value->text);
    }
    return ReadGlyphData(value->text);
}
