// The window list of "Fenster": numbered entries that bring their window to the front.
#include "app/WindowListMenu.h"

#include "shell/TabedMdiChild.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

// Rebuilds the window entries of a menu each time it is about to show, so titles, order and the
// check mark are current without tracking the windows in between. The object is a child of the
// menu and goes with it. Fill deletes its earlier entries, then adds one action for each subwindow
// in creation order.
TWindowListMenu::TWindowListMenu(QMenu* menu, QMdiArea* area) : QObject(menu), m_menu(menu), m_area(area)
{
    connect(menu, &QMenu::aboutToShow, this, &TWindowListMenu::Fill);
}

void TWindowListMenu::Fill()
{
    // Deleting an action also takes it out of the menu. The list must be cleared next, or the
    // following opening would delete the same pointers again.
    qDeleteAll(m_entries);
    m_entries.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < windows.size(); ++i) {
        const auto* child = qobject_cast<const TTabedMdiChild*>(windows[i]);
        QString name = child != nullptr ? child->TabName() : windows[i]->windowTitle();
        // A single ampersand would mark a shortcut letter and vanish from the name. This comes
        // before the number is added, whose own ampersand must stay single.
        name.replace(u'&', QStringLiteral("&&"));
        // The first nine can be picked with their number.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        auto* entry = new QAction(number + u' ' + name, m_menu);
        entry->setCheckable(true);
        entry->setChecked(windows[i] == m_area->currentSubWindow());
        entry->setStatusTip(windows[i]->statusTip());
        // The guarded pointer turns null if the window is destroyed before the entry is chosen;
        // then neither branch runs.
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(windows[i])] {
            if (auto* tabbed = qobject_cast<TTabedMdiChild*>(window.data())) {
                tabbed->ShowAndActivate();
            } else if (window != nullptr) {
                m_area->setActiveSubWindow(window);
            }
        });
        m_menu->addAction(entry);
        m_entries.append(entry);
    }
}
