// Turning a form's image bytes into pixels the way the VCL shows them: decoding, glyph cells, placement.
#pragma once

#include "forms/FormImageData.h"

#include <QImage>
#include <QRectF>

// The decoded image, or a null image when the data is not drawable or Qt's readers refuse it.
QImage DecodeFormImage(const TFormImageData& data);

// A button glyph: the first of numGlyphs cells side by side, and for a BMP the colour of its
// bottom-left pixel made transparent. A count below 1 or above the width counts as 1.
QImage ButtonGlyph(const QImage& strip, TFormImageKind kind, int numGlyphs);

// Where a TImage draws a picture of the given size in its box, by its Stretch, Proportional and
// Center properties.
QRectF ImagePlacement(const QRectF& box, const QSizeF& picture, bool stretch, bool proportional, bool center);
