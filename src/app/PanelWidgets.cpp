// The side panels' common widgets and keys.
#include "app/PanelWidgets.h"

#include "app/KeyForwarder.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

// Builds the parts a side panel needs and connects their keys. CreatePanelDock hands the dock back
// through its reference parameter and returns the layout of the content widget, so a caller adds
// its widgets there and finds their parent with parentWidget(). WirePanelKeys comes last, since it
// needs the dock, the tree and the filter box to exist. Qt's parent objects own the widgets made
// here.
QVBoxLayout* CreatePanelDock(QWidget* window, QDockWidget*& dock, const QString& title, const char* objectName,
                             QKeyCombination key, const QString& hint)
{
    dock = new QDockWidget(title, window);
    dock->setObjectName(QString::fromLatin1(objectName));
    QAction* toggle = dock->toggleViewAction();
    toggle->setShortcut(key);
    toggle->setStatusTip(hint);
    auto* content = new QWidget(dock);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    dock->setWidget(content);
    return layout;
}

QLineEdit* CreateFilterBox(QWidget* parent, const QString& objectName, const QString& tip)
{
    auto* filter = new QLineEdit(parent);
    filter->setObjectName(objectName);
    filter->setPlaceholderText(QStringLiteral("Filtern…"));
    filter->setClearButtonEnabled(true);
    filter->setToolTip(tip);
    return filter;
}

QTreeView* CreatePanelTree(QWidget* parent, const QString& objectName, QAbstractItemModel* model)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(objectName);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    // Lets the view take one row's height for all instead of measuring each.
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

void WirePanelKeys(QObject* owner, QDockWidget* dock, QTreeView* tree, QLineEdit* filter,
                   std::function<void()> onTreeEnter, std::function<void()> onFilterEnter,
                   std::function<void()> beforeDown)
{
    // Qt emits triggered when the user picks the entry or its shortcut, not when code calls show()
    // on the dock, so opening a project does not pull the focus into the filter box.
    QObject::connect(dock->toggleViewAction(), &QAction::triggered, owner, [filter](bool shown) {
        if (shown) {
            filter->setFocus();
        }
    });
    tree->installEventFilter(new TKeyForwarder(owner, [onTreeEnter = std::move(onTreeEnter)](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onTreeEnter();
            return true;
        }
        return false;
    }));
    filter->installEventFilter(new TKeyForwarder(
        owner, [tree, onFilterEnter = std::move(onFilterEnter), beforeDown = std::move(beforeDown)](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                onFilterEnter();
                return true;
            }
            if (key == Qt::Key_Down) {
                // An empty std::function throws when called, so the default argument needs this
                // test. The hook runs before the model is asked for its rows, because it may
                // change which ones there are.
                if (beforeDown) {
                    beforeDown();
                }
                QAbstractItemModel* model = tree->model();
                if (!tree->currentIndex().isValid() && model->rowCount() > 0) {
                    tree->setCurrentIndex(model->index(0, 0));
                }
                tree->setFocus();
                return true;
            }
            return false;
        }));
}
