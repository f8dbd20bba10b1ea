// The ten 16 x 16 pictures shared by the menus and the toolbar, by number.
#pragma once

#include <QIcon>

inline constexpr int kImageCount = 10;

// The picture with that number (0 to 9); an empty icon for any other number.
QIcon ImageListIcon(int index);

// The program's own picture, for the title bars of the main and the document windows.
QIcon ProgramIcon();
