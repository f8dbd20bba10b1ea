// Arranging the document windows inside the frame: cascade and tile.
#pragma once

#include <Qt>

class QMdiArea;

// Stacks the windows one title bar apart, each as large as the frame allows with
// those offsets; the least recently active first, so the active one ends on top.
// Starts a new pile from the top left when the offsets would take more than a
// third of the frame's height. Minimised windows keep their place.
void CascadeWindows(QMdiArea& area);

// Horizontal puts the windows one above the other, each as wide as the frame;
// vertical puts them side by side. The most recently active window comes first,
// minimised windows keep their place.
void TileWindows(QMdiArea& area, Qt::Orientation orientation);
