// Painting a laid-out form with the desktop's style: the window, then each control as what it stands for.
#pragma once

#include "forms/FormLayout.h"
#include "forms/FormModel.h"

#include <QString>

class QPainter;
class QStyle;

struct TFormPaintOptions {
    // Controls with Visible = False: drawn faded and dashed, or left out with their children.
    bool showHidden = true;
    // Index in TFormLayout::controls of the control framed as selected; -1 for none.
    int selected = -1;
};

// Draws the layout in its own pixels (the caller scales the painter to zoom). Each control is
// clipped to its rectangle within its parent's; inactive pages and what they hold are left out.
// The style and the application's palette decide how controls look.
void PaintFormLayout(QPainter& painter, QStyle& style, const TFormTree& tree, const TFormLayout& layout,
                     const TFormPaintOptions& options);

// The pixel size of the picture's default UI font at zoom 1 (8 points at 96 dpi).
inline constexpr int kFormFontPixels = 11;

// What the status bar says of a control: "Klasse Name (L, T, B×H)", position within its parent.
QString DescribeControl(const TFormTree& tree, const TFormLayout& layout, int control);
