// Small drawn pictures for the entries of a unit's structure, by kind and visibility.
#pragma once

#include "code/CodeSymbol.h"

#include <QIcon>

#include <QHash>

// A 16 x 16 picture: a coloured tile with the kind's letter (round for routines), and
// a corner mark for the visibility of a member (red private, yellow protected, green
// public, blue published). Each is drawn once per owner and kept, so the pictures go
// with their model and never outlive the application object; GUI thread only.
class TSymbolIcons {
public:
    QIcon Icon(TCodeSymbolKind kind, TCodeVisibility visibility);
    // A group of the view by kind: a folder.
    static QIcon Group();

private:
    QHash<int, QIcon> m_made;
};
