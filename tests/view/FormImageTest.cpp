// Images in the form picture: a TImage's picture placed by Stretch/Center/Proportional, a button's
// first glyph with its transparent colour, and broken data crossed out instead of drawn.
#include "view/FormImage.h"
#include "view/FormPainter.h"

#include "forms/FormFile.h"
#include "forms/FormLayout.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// Small forms are built as text with picture data in hexadecimal, then read, laid out and painted
// into an image whose pixels are checked for exact colours. The helpers build on each other: an
// image becomes BMP bytes, these get their size and class name in front, and the result goes into
// a form's property. The last test skips the painting and checks the placement arithmetic alone.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kMagenta = 0xffff00ff;
// Differs from kRed, so a search for one colour cannot mistake a red picture for the cross.
constexpr QRgb kBroken = 0xffc80000;

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }

QByteArray BmpFile(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

// Gives the size as four bytes, lowest first: 310 is 0x136 and becomes 36 01 00 00.
QByteArray Size32(qsizetype size)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(size >> (8 * i) & 0xFF);
    }
    return bytes;
}

// The leading byte 7 is the length of the name "TBitmap"; then come the size of the BMP and the
// BMP itself.
std::string PictureData(const QByteArray& bmp) { return Hex(QByteArray("\x07TBitmap") + Size32(bmp.size()) + bmp); }

QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The properties are inserted as they are, so each needs its own indentation and a line break at
// its end.
std::string ImageForm(const std::string& properties)
{
    return "object Form1: TForm\n  ClientWidth = 200\n  ClientHeight = 150\n"
           "  object Image1: TImage\n    Left = 10\n    Top = 10\n    Width = 40\n    Height = 40\n" +
           properties + "  end\nend\n";
}

struct TPicture {
    QImage pixels;
    QRect control; // the first control below the form, in the picture's pixels
};

TPicture Render(const std::string& text)
{
    const TFormFile file = ReadFormFile(text, "Form1.dfm");
    const TFormLayout layout = LayOutForm(file);
    // Entry 0 of the layout is the form and entry 1 its first control; at() throws if the text
    // gave no such control.
    const TFormRect& form = layout.controls.at(0).bounds;
    QImage pixels(static_cast<int>(form.w), static_cast<int>(form.h), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without the fill a colour search could hit by chance.
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    PaintFormLayout(painter, *QApplication::style(), file.tree, layout, {});
    painter.end();
    const TFormRect& r = layout.controls.at(1).bounds;
    return {pixels, QRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h))};
}

// Looks for the exact colour, so a blended or smoothed pixel does not count. The area must lie
// within the image.
bool Holds(const QImage& image, const QRect& area, QRgb colour)
{
    // The bottom and right of a QRect are its last row and column, hence the inclusive comparison.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(FormImage, PictureIsPlacedAsTheImageSaysAndDrawsItsPixels)
{
    struct TCase {
        const char* what;
        std::string properties;
        QPoint inside;  // from the control's top left: a red pixel
        QPoint outside; // not red
    };
    const std::string red = "    Picture.Data = {" + PictureData(BmpFile(Solid(8, 8, kRed))) + "}\n";
    // The picture is 8 pixels wide and the box 40. Unplaced it covers 0 to 7; centred it starts at
    // (40 - 8) / 2 = 16 and covers 16 to 23, so 20 is inside and 2 is not. Stretched it fills the
    // whole box, so the outside point is (-1, -1), which still lies on the form because the
    // control starts at 10, 10.
    const TCase cases[] = {
        {"natural size at the top left", red, {1, 1}, {20, 20}},
        {"centred", red + "    Center = True\n", {20, 20}, {2, 2}},
        {"stretched over the box", red + "    Stretch = True\n", {38, 38}, {-1, -1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TPicture picture = Render(ImageForm(c.properties));
        EXPECT_EQ(picture.pixels.pixel(picture.control.topLeft() + c.inside), kRed);
        EXPECT_NE(picture.pixels.pixel(picture.control.topLeft() + c.outside), kRed);
        EXPECT_FALSE(Holds(picture.pixels, picture.control, kBroken));
    }
}

TEST(FormImage, BrokenPictureIsCrossedOut)
{
    const QByteArray bmp = BmpFile(Solid(8, 8, kRed));
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"size past the end", Hex(QByteArray("\x07TBitmap") + Size32(bmp.size() + 1) + bmp)},
        {"a BMP header over junk", PictureData(QByteArray("BM") + QByteArray(60, '\x7F'))},
        {"no class name", "FF00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPicture picture = Render(ImageForm("    Picture.Data = {" + c.data + "}\n"));
        // The diagonal of the square box runs through (k, k).
        EXPECT_EQ(picture.pixels.pixel(picture.control.topLeft() + QPoint(20, 20)), kBroken);
        EXPECT_FALSE(Holds(picture.pixels, picture.control, kRed));
    }
    // An image without a picture is drawn as a placeholder, not as broken.
    const TPicture empty = Render(ImageForm(""));
    EXPECT_FALSE(Holds(empty.pixels, empty.control, kBroken));
}

TEST(FormImage, ButtonShowsItsFirstGlyphWithoutTheTransparentColour)
{
    // Two 8×8 cells: green framed in magenta (the bottom-left colour), then blue.
    QImage strip = Solid(16, 8, kBlue);
    {
        QPainter painter(&strip);
        // Covers the left cell only, so columns 8 to 15 stay blue for the second glyph.
        painter.fillRect(0, 0, 8, 8, QColor(kMagenta));
        painter.fillRect(2, 2, 4, 4, QColor(kGreen));
    }
    const QByteArray bmp = BmpFile(strip);
    const std::string form = "object Form1: TForm\n  ClientWidth = 200\n  ClientHeight = 150\n"
                             "  object SpeedButton1: TSpeedButton\n    Left = 10\n    Top = 10\n    Width = 40\n"
                             "    Height = 30\n    NumGlyphs = 2\n    Glyph.Data = {" +
                             Hex(Size32(bmp.size()) + bmp) + "}\n  end\nend\n";
    const TPicture picture = Render(form);
    EXPECT_TRUE(Holds(picture.pixels, picture.control, kGreen));
    // Blue would mean the second cell was drawn too, magenta that the transparent colour was
    // painted.
    EXPECT_FALSE(Holds(picture.pixels, picture.control, kBlue));
    EXPECT_FALSE(Holds(picture.pixels, picture.control, kMagenta));

    // The size bytes 0A000000 announce ten bytes, but only two follow.
    const TPicture broken = Render("object Form1: TForm\n  object BitBtn1: TBitBtn\n    Left = 10\n    Top = 10\n"
                                   "    Glyph.Data = {0A000000424D}\n  end\nend\n");
    EXPECT_TRUE(Holds(broken.pixels, broken.control, kBroken));
}

TEST(FormImage, PlacementFollowsStretchProportionalAndCenter)
{
    const QRectF box(10, 20, 100, 50);
    const struct {
        const char* what;
        QSizeF picture;
        bool stretch, proportional, center;
        QRectF expected;
    } cases[] = {
        {"as it is", {30, 30}, false, false, false, {10, 20, 30, 30}},
        {"too big, clipped", {300, 300}, false, false, false, {10, 20, 300, 300}},
        {"centred", {30, 30}, false, false, true, {45, 30, 30, 30}},
        {"stretched", {30, 30}, true, false, false, {10, 20, 100, 50}},
        {"proportional leaves a small one", {30, 30}, false, true, false, {10, 20, 30, 30}},
        {"proportional shrinks a big one", {200, 200}, false, true, false, {10, 20, 50, 50}},
        {"stretched proportionally, centred", {30, 30}, true, true, true, {35, 20, 50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QRectF compares approximately, so rounding in a ratio such as 50 / 30 does no harm.
        EXPECT_EQ(ImagePlacement(box, c.picture, c.stretch, c.proportional, c.center), c.expected);
    }
}

} // namespace
