// The structure panel's pictures, drawn with QPainter so they need no files.
#include "app/SymbolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

using enum TCodeSymbolKind;

// Turns a symbol kind and a visibility into a small icon painted at run time. Icon packs both
// values into one key and looks it up in its hash. On a miss Draw paints the picture in two sizes,
// with letter, colour and shape from LookOf and the corner mark from VisibilityColour. The
// finished icon is stored under the key, so asking for the same pair again paints nothing.
struct TKindLook {
    char letter;
    QRgb colour;
    bool round; // routines are round, types and data square
};

// Letters repeat between kinds, so colour and shape must keep them apart: 'P' is a blue square for
// a property but a round red tile for a procedure.
TKindLook LookOf(TCodeSymbolKind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added kind.
    switch (kind) {
    case skUnit: case skProgram: case skLibrary: case skPackage: case skUses: case skUsedUnit:
        return {'U', qRgb(0x60, 0x60, 0x60), false};
    case skInclude:
        return {'I', qRgb(0x90, 0x90, 0x90), false};
    case skInterfaceSection: case skImplementationSection: case skInitialization: case skFinalization:
    case skMainBlock:
        return {'S', qRgb(0x70, 0x70, 0x90), false};
    case skClass: case skObject: case skClassHelper:
        return {'C', qRgb(0x2e, 0x7d, 0x32), false};
    case skRecord: case skRecordHelper:
        return {'R', qRgb(0x00, 0x83, 0x8f), false};
    case skInterfaceType:
        return {'I', qRgb(0x6a, 0x1b, 0x9a), false};
    case skEnum: case skEnumValue: case skSet:
        return {'E', qRgb(0xb2, 0x6a, 0x00), false};
    case skPointer: case skProcType: case skClassRef: case skTypeAlias:
        return {'T', qRgb(0x45, 0x5a, 0x64), false};
    case skField:
        return {'F', qRgb(0x15, 0x65, 0xc0), false};
    case skProperty:
        return {'P', qRgb(0x43, 0x4c, 0xb0), false};
    case skProcedure: case skOperator:
        return {'P', qRgb(0xad, 0x14, 0x57), true};
    case skFunction:
        return {'F', qRgb(0xad, 0x14, 0x57), true};
    case skConstructor: case skDestructor:
        return {'K', qRgb(0xc6, 0x28, 0x28), true};
    case skConstSection: case skConst: case skResourceStringSection: case skResourceString:
        return {'K', qRgb(0x55, 0x8b, 0x2f), false};
    case skVarSection: case skVar: case skThreadVarSection: case skThreadVar:
        return {'V', qRgb(0x15, 0x65, 0xc0), false};
    case skComponent:
        return {'O', qRgb(0xef, 0x6c, 0x00), false};
    // These kinds leave the switch and share the grey question mark with any value not listed.
    case skLabel: case skVisibility: case skParameter:
        break;
    }
    return {'?', qRgb(0x80, 0x80, 0x80), false};
}

// Returns 0 for "no mark". That cannot clash with a real colour, because qRgb sets the alpha byte
// to 255 and so never gives 0, even for black.
QRgb VisibilityColour(TCodeVisibility visibility)
{
    switch (visibility) {
    case TCodeVisibility::cvPrivate:
    case TCodeVisibility::cvStrictPrivate:
        return qRgb(0xe5, 0x39, 0x35);
    case TCodeVisibility::cvProtected:
    case TCodeVisibility::cvStrictProtected:
        return qRgb(0xfb, 0xc0, 0x2d);
    case TCodeVisibility::cvPublic:
        return qRgb(0x43, 0xa0, 0x47);
    case TCodeVisibility::cvPublished:
    case TCodeVisibility::cvAutomated:
        return qRgb(0x1e, 0x88, 0xe5);
    case TCodeVisibility::cvNone:
        break;
    }
    return 0;
}

QPixmap Draw(TCodeSymbolKind kind, TCodeVisibility visibility, int size)
{
    const TKindLook look = LookOf(kind);
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; without this the corners outside the tile would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the one pixel wide outline inside the pixmap: at size 16 the tile
    // runs from 0.5 to 15.5.
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    painter.setPen(QColor(look.colour).darker(130));
    painter.setBrush(QColor(look.colour));
    if (look.round) {
        painter.drawEllipse(tile);
    } else {
        painter.drawRoundedRect(tile, size / 5.0, size / 5.0);
    }
    QFont font = QApplication::font();
    font.setBold(true);
    // Set in pixels, so the letter keeps its share of the tile whatever the screen's resolution:
    // 11 at size 16, 22 at size 32.
    font.setPixelSize(size * 11 / 16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(QLatin1Char(look.letter)));
    if (const QRgb mark = VisibilityColour(visibility); mark != 0) {
        // At size 16 the mark is 7 across and spans 8.5 to 15.5 both ways, which is the lower
        // right corner. It is painted last and so lies over the tile and the letter.
        const qreal d = size * 7.0 / 16.0;
        painter.setPen(QPen(Qt::white, size / 16.0));
        painter.setBrush(QColor(mark));
        painter.drawEllipse(QRectF(size - d - 0.5, size - d - 0.5, d, d));
    }
    return pixmap;
}

} // namespace

QIcon TSymbolIcons::Icon(TCodeSymbolKind kind, TCodeVisibility visibility)
{
    // The factor 16 leaves room for visibilities 0 to 15, so two pairs never share a key; kind 3
    // with visibility 2 gives 50. A larger visibility value would need a larger factor.
    const int key = static_cast<int>(kind) * 16 + static_cast<int>(visibility);
    auto found = m_made.find(key);
    if (found == m_made.end()) {
        QIcon icon;
        // With both sizes present, QIcon can use the larger one on a high resolution screen
        // instead of stretching the small one.
        for (const int size : {16, 32}) {
            icon.addPixmap(Draw(kind, visibility, size));
        }
        found = m_made.insert(key, icon);
    }
    return *found;
}

QIcon TSymbolIcons::Group() { return QApplication::style()->standardIcon(QStyle::SP_DirIcon); }
