// The list of document windows at the end of "Fenster", the active one checked.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

// Adds its entries after the menu's own each time the menu opens, replacing those of the last opening.
class TWindowListMenu : public QObject {
    Q_OBJECT
public:
    TWindowListMenu(QMenu* menu, QMdiArea* area);

private:
    void Fill();

    QMenu* m_menu;
    QMdiArea* m_area;
    QList<QAction*> m_entries;
};
