// The document tab strip under the toolbar.
#pragma once

#include "shell/MdiTab.h"
#include "shell/TabedMdiChild.h"

#include <QPoint>
#include <QString>
#include <QTabBar>

class QMenu;

// The strip of tabs under the toolbar: one tab per registered document window,
// kept in step with the window activation in both directions.
class TMdiTabs : public QTabBar {
    Q_OBJECT
public:
    explicit TMdiTabs(QWidget* owner = nullptr);

    bool UseChildHints() const { return m_useChildHints; }
    void SetUseChildHints(bool value) { m_useChildHints = value; }
    bool TabMoving() const { return m_tabMoving; }
    void SetTabMoving(bool value) { m_tabMoving = value; }
    void SetColor(const QColor& color);

    // The strip's own hint, shown in the status bar while the pointer is over it.
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& value);

    QMenu* PopupMenu() const { return m_popupMenu; }

    TMdiTab* Tab(int index) const;
    int IndexOfTab(const TMdiTab* tab) const;
    TMdiTab* ActiveTab() const { return Tab(currentIndex()); }
    // The tab under the pointer, drawn highlighted; -1 for none.
    int HotIndex() const { return m_hotIndex < count() ? m_hotIndex : -1; }

    // Searches from the last tab to the first; nullptr when the window has none.
    TMdiTab* FindTab(TTabedMdiChild* child) const;
    // The text a tab shows for a window's name, with every "&" shown as itself.
    static QString TabLabel(const QString& name);
    // The window's notifications, connected by AddMdiChild.
    void ChildTabNameChange(TTabedMdiChild* sender, const QString& oldName, QString& newName);
    void ChildDestroy(TTabedMdiChild* sender);
    // Selects the window's tab without showing any window.
    void ChildActivate(TTabedMdiChild* sender);
    void ChildHintChange(TTabedMdiChild* sender, const QString& oldHint, QString& newHint);
    void CloseActiveTab();
    void MoveTabLeft();
    void MoveTabRight();
    // Adds the window's tab at the end, connects to its notifications and makes the
    // tab active. Raises "Tab already existent." for a window that already has a tab.
    void AddMdiChild(TTabedMdiChild* child);

signals:
    // A double click on the strip beside the tabs.
    void EmptyAreaDoubleClicked();

protected:
    // The user selected another tab: bring its window to the front.
    void Change(int index);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The drag of a tab to a new place; only a drop over a tab is accepted.
    bool DragOver(QPoint position);
    void DragDrop(QPoint position);

private:
    static constexpr int kDragThreshold = 10;

    void SelectSilently(int index);
    void EndDrag();
    // The status bar shows the path of the tab under the pointer, and nothing beside the tabs.
    void ShowTipAt(QPoint position);
    void ShowTip(const QString& tip);
    // Whether a tab (a window opened twice has two) still carries the hint.
    bool AnyTabHinted(const QString& hint) const;

    bool m_useChildHints = true;
    bool m_tabMoving = true;
    // Set while the program itself changes the current tab, so that no window is shown.
    bool m_silent = false;
    bool m_dragPending = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    int m_hotIndex = -1;
    // Where the pointer was last seen over the strip, and what the status bar was given for it.
    QPoint m_pointer{-1, -1};
    QString m_shownTip;
    QMenu* m_popupMenu = nullptr;
};
