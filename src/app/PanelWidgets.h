// The pieces the side panels are built of, made alike: the dock, the filter box, the tree and their keys.
#pragma once

#include <QKeyCombination>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QDockWidget;
class QLineEdit;
class QObject;
class QTreeView;
class QVBoxLayout;
class QWidget;

// A dock owned by `window` with a content widget laid out top to bottom, returned as its
// layout. The dock's show/hide entry gets the key and the status tip.
QVBoxLayout* CreatePanelDock(QWidget* window, QDockWidget*& dock, const QString& title, const char* objectName,
                             QKeyCombination key, const QString& hint);
// The "Filtern…" box with its clear button.
QLineEdit* CreateFilterBox(QWidget* parent, const QString& objectName, const QString& tip);
// A header-less, read-only tree over the model.
QTreeView* CreatePanelTree(QWidget* parent, const QString& objectName, QAbstractItemModel* model);

// Keys as in every panel: Enter in the tree runs onTreeEnter; in the filter box Enter runs
// onFilterEnter, and Down runs beforeDown (when given), makes the first row current if
// none is and moves into the tree. Showing the dock puts the focus into the filter box.
void WirePanelKeys(QObject* owner, QDockWidget* dock, QTreeView* tree, QLineEdit* filter,
                   std::function<void()> onTreeEnter, std::function<void()> onFilterEnter,
                   std::function<void()> beforeDown = {});
