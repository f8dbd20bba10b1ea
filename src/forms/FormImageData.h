// The image a form keeps in a binary property (a picture, a button's glyph, an icon): its file bytes and kind.
#pragma once

#include "forms/FormModel.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class TFormImageKind {
    ikNone,     // the property is absent or holds no image
    ikBmp,
    ikPng,
    ikJpeg,
    ikGif,
    ikIco,
    ikMetafile, // EMF or WMF: recognised, not drawn
    ikBroken    // data there but unusable; problem() says why
};

struct TFormImageData {
    TFormImageKind kind = TFormImageKind::ikNone;
    std::string bytes;   // the whole image file, as an image reader takes it; empty unless decodable
    std::string problem; // for ikBroken: a short German reason ("abgeschnitten", …)

    bool Drawable() const { return !bytes.empty(); }
};

// Above this many bytes of image a property counts as broken rather than being copied.
inline constexpr std::size_t kMaxFormImageBytes = 16u << 20;

// Picture.Data of a TImage: a short string with the graphic's class name, then the file, for most
// classes after a 4-byte size. The kind comes from the file's own signature; the name only has to
// be sound.
TFormImageData ReadPictureData(std::string_view hex);
// Glyph.Data of a button, and a Bitmap saved the same way: a 4-byte size, then the file. An image
// list's own stream (its Bitmap in the "IL" format) is no such file and reads as broken.
TFormImageData ReadGlyphData(std::string_view hex);
// Icon.Data of a form: the ICO file, with or without a 4-byte size before it.
TFormImageData ReadIconData(std::string_view hex);

// The image in the named binary property of the object, read by the rule for that property's name
// ("Picture.Data", "Glyph.Data", "Icon.Data", "Bitmap"); ikNone when absent or not binary.
TFormImageData FormImage(const TFormObject& object, std::string_view property);
