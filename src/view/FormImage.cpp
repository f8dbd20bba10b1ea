// Decoding and placing form images with Qt's image readers.
#include "view/FormImage.h"

#include <QByteArray>

#include <algorithm>

QImage DecodeFormImage(const TFormImageData& data)
{
    if (!data.Drawable()) {
        return {};
    }
    const char* format = nullptr;
    switch (data.kind) {
    case TFormImageKind::ikBmp:
        format = "BMP";
        break;
    case TFormImageKind::ikPng:
        format = "PNG";
        break;
    case TFormImageKind::ikJpeg:
        format = "JPG";
        break;
    case TFormImageKind::ikGif:
        format = "GIF";
        break;
    case TFormImageKind::ikIco:
        format = "ICO";
        break;
    case TFormImageKind::ikNone:
    case TFormImageKind::ikMetafile:
    case TFormImageKind::ikBroken:
        return {};
    }
    // fromRawData: the bytes outlive the call and the image is detached from them by decoding.
    const QByteArray bytes = QByteArray::fromRawData(data.bytes.data(), static_cast<qsizetype>(data.bytes.size()));
    return QImage::fromData(bytes, format);
}

QImage ButtonGlyph(const QImage& strip, TFormImageKind kind, int numGlyphs)
{
    if (strip.isNull()) {
        return {};
    }
    const int count = numGlyphs >= 1 && numGlyphs <= strip.width() ? numGlyphs : 1;
    QImage glyph = strip.copy(0, 0, strip.width() / count, strip.height()).convertToFormat(QImage::Format_ARGB32);
    if (kind == TFormImageKind::ikBmp) {
        // A BMP has no alpha; the VCL takes the bottom-left pixel's colour as the transparent one.
        const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
        for (int y = 0; y < glyph.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
            std::replace(line, line + glyph.width(), transparent, qRgba(0, 0, 0, 0));
        }
    }
    return glyph;
}

QRectF ImagePlacement(const QRectF& box, const QSizeF& picture, bool stretch, bool proportional, bool center)
{
    double w = picture.width();
    double h = picture.height();
    // Proportional shrinks a picture too big for the box; with Stretch it also grows a small one.
    if (stretch || (proportional && (w > box.width() || h > box.height()))) {
        if (proportional && w > 0 && h > 0) {
            const double scale = std::min(box.width() / w, box.height() / h);
            w *= scale;
            h *= scale;
        } else {
            w = box.width();
            h = box.height();
        }
    }
    QRectF placed(box.x(), box.y(), w, h);
    if (center) {
        placed.moveCenter(box.center());
    }
    return placed;
}
