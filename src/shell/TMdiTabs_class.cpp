// The document tab strip under the toolbar.
#include "shell/TMdiTabs_class.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStatusTipEvent>

#include <cstdlib>

TMdiTabs::TMdiTabs(QWidget* owner) : QTabBar(owner)
{
    // One row, always 25 pixels; scroll arrows appear when the tabs do not fit.
    setFixedHeight(25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setUsesScrollButtons(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_Hover);
    // Hints follow the pointer without a button held.
    setMouseTracking(true);

    m_popupMenu = new QMenu(this);
    m_popupMenu->addAction(QStringLiteral("Seite schließen"), this, &TMdiTabs::CloseActiveTab);
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(QStringLiteral("nach links verschieben"), this, &TMdiTabs::MoveTabLeft);
    m_popupMenu->addAction(QStringLiteral("nach rechts verschieben"), this, &TMdiTabs::MoveTabRight);

    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_silent) {
            Change(index);
        }
    });
}

void TMdiTabs::SetColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    setAutoFillBackground(true);
}

void TMdiTabs::SetHint(const QString& value)
{
    if (value == statusTip()) {
        return;
    }
    setStatusTip(value);
    // The status bar shows a widget's tip only when the pointer enters it, and
    // the pointer is already inside: pass the new one on now.
    if (underMouse()) {
        ShowTip(value);
    }
}

void TMdiTabs::ShowTip(const QString& tip)
{
    if (tip == m_shownTip) {
        return;
    }
    m_shownTip = tip;
    QStatusTipEvent event(tip);
    QCoreApplication::sendEvent(this, &event);
}

void TMdiTabs::ShowTipAt(QPoint position)
{
    m_pointer = position;
    const TMdiTab* tab = Tab(tabAt(position));
    if (tab == nullptr || tab->MdiChild() == nullptr) {
        ShowTip(QString());
    } else if (m_useChildHints) {
        SetHint(tab->MdiChild()->Hint());
        ShowTip(tab->MdiChild()->Hint());
    }
}

TMdiTab* TMdiTabs::Tab(int index) const
{
    return tabData(index).value<TMdiTab*>();
}

int TMdiTabs::IndexOfTab(const TMdiTab* tab) const
{
    for (int i = 0; i < count(); ++i) {
        if (Tab(i) == tab) {
            return i;
        }
    }
    return -1;
}

QString TMdiTabs::TabLabel(const QString& name)
{
    // A tab draws "&x" as an access key for Alt+x, which belongs to the menus; a file name means its "&".
    QString label = name;
    return label.replace(u'&', QStringLiteral("&&"));
}

TMdiTab* TMdiTabs::FindTab(TTabedMdiChild* child) const
{
    for (int i = count() - 1; i >= 0; --i) {
        TMdiTab* tab = Tab(i);
        if (tab != nullptr && tab->MdiChild() == child) {
            return tab;
        }
    }
    return nullptr;
}

void TMdiTabs::ChildTabNameChange(TTabedMdiChild* sender, const QString& /*oldName*/, QString& newName)
{
    if (TMdiTab* tab = FindTab(sender)) {
        setTabText(IndexOfTab(tab), TabLabel(newName));
    }
}

void TMdiTabs::ChildHintChange(TTabedMdiChild* sender, const QString& /*oldHint*/, QString& newHint)
{
    if (TMdiTab* tab = FindTab(sender)) {
        tab->SetHint(newHint);
    }
}

void TMdiTabs::ChildDestroy(TTabedMdiChild* sender)
{
    TMdiTab* tab = FindTab(sender);
    if (tab == nullptr) {
        return;
    }
    {
        // The bar picks a neighbour as current by itself; the window the frame
        // activates next selects its own tab.
        const QScopedValueRollback silence(m_silent, true);
        removeTab(IndexOfTab(tab));
    }
    // The hint must not name a window that is gone: not now under the pointer, and
    // not when the pointer enters the strip again.
    const QString goneHint = tab->Hint();
    delete tab;
    if (statusTip() == goneHint && !AnyTabHinted(goneHint)) {
        setStatusTip(QString());
    }
    if (underMouse() && m_pointer.x() >= 0) {
        ShowTipAt(m_pointer);
    }
}

bool TMdiTabs::AnyTabHinted(const QString& hint) const
{
    for (int i = 0; i < count(); ++i) {
        if (const TMdiTab* tab = Tab(i); tab != nullptr && tab->Hint() == hint) {
            return true;
        }
    }
    return false;
}

void TMdiTabs::ChildActivate(TTabedMdiChild* sender)
{
    if (TMdiTab* tab = FindTab(sender)) {
        SelectSilently(IndexOfTab(tab));
    }
}

void TMdiTabs::CloseActiveTab()
{
    if (TMdiTab* tab = ActiveTab(); tab != nullptr && tab->MdiChild() != nullptr) {
        tab->MdiChild()->close();
    }
}

void TMdiTabs::MoveTabLeft()
{
    const int index = currentIndex();
    if (index > 0) {
        const QScopedValueRollback silence(m_silent, true);
        moveTab(index, index - 1);
    }
}

void TMdiTabs::MoveTabRight()
{
    const int index = currentIndex();
    if (index >= 0 && index < count() - 1) {
        const QScopedValueRollback silence(m_silent, true);
        moveTab(index, index + 1);
    }
}

void TMdiTabs::AddMdiChild(TTabedMdiChild* child)
{
    if (FindTab(child) != nullptr) {
        throw Exception(std::string(Messages::STabAlreadyExists));
    }
    auto* tab = new TMdiTab(this, child);
    {
        const QScopedValueRollback silence(m_silent, true);
        const int index = addTab(TabLabel(child->TabName()));
        setTabData(index, QVariant::fromValue(tab));
    }
    tab->SetHint(child->Hint());
    // Direct connections: the name and hint handlers run before the window stores the value.
    connect(child, &TTabedMdiChild::OnTabNameChange, this, &TMdiTabs::ChildTabNameChange, Qt::DirectConnection);
    connect(child, &TTabedMdiChild::OnChildDestroy, this, &TMdiTabs::ChildDestroy, Qt::DirectConnection);
    connect(child, &TTabedMdiChild::OnHintChange, this, &TMdiTabs::ChildHintChange, Qt::DirectConnection);
    connect(child, &TTabedMdiChild::OnChildActivate, this, &TMdiTabs::ChildActivate, Qt::DirectConnection);
    child->Activate();
}

void TMdiTabs::Change(int index)
{
    if (TMdiTab* tab = Tab(index); tab != nullptr && tab->MdiChild() != nullptr) {
        tab->MdiChild()->ShowAndActivate();
    }
}

void TMdiTabs::SelectSilently(int index)
{
    const QScopedValueRollback silence(m_silent, true);
    setCurrentIndex(index);
}

void TMdiTabs::mousePressEvent(QMouseEvent* event)
{
    // A left press selects the tab under the pointer here, and Change runs.
    QTabBar::mousePressEvent(event);
    const QPoint position = event->position().toPoint();
    const int index = tabAt(position);
    switch (event->button()) {
    case Qt::RightButton:
        // The popup that follows works on the active tab, so make it the one clicked.
        if (index >= 0) {
            SelectSilently(index);
            Change(index);
        }
        event->accept();
        break;
    case Qt::LeftButton:
        // A click on the tab that was active already changes nothing, yet its window may lie minimised.
        if (const TMdiTab* tab = Tab(index); tab != nullptr && tab->MdiChild() != nullptr && tab->MdiChild()->isMinimized()) {
            Change(index);
        }
        if (m_tabMoving) {
            m_dragPending = true;
            m_dragStart = position;
            event->accept();
        }
        break;
    case Qt::MiddleButton:
        // Taken, so that the release (which closes the tab's window) comes here too.
        event->accept();
        break;
    default:
        break;
    }
}

void TMdiTabs::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_dragPending && event->buttons().testFlag(Qt::LeftButton)) {
        const QPoint moved = position - m_dragStart;
        if (std::abs(moved.x()) >= kDragThreshold || std::abs(moved.y()) >= kDragThreshold) {
            m_dragPending = false;
            m_dragging = true;
        }
    }
    if (m_dragging) {
        setCursor(DragOver(position) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }
    if (const int hot = tabAt(position); hot != m_hotIndex) {
        m_hotIndex = hot;
        update();
    }
    ShowTipAt(position);
    event->accept();
}

void TMdiTabs::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        if (DragOver(position)) {
            DragDrop(position);
        }
        EndDrag();
    } else if (event->button() == Qt::LeftButton) {
        m_dragPending = false;
    } else if (event->button() == Qt::MiddleButton) {
        // Closes the window under the pointer, which need not be the active one.
        if (TMdiTab* tab = Tab(tabAt(event->position().toPoint())); tab != nullptr && tab->MdiChild() != nullptr) {
            tab->MdiChild()->close();
        }
        event->accept();
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

void TMdiTabs::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) < 0) {
        event->accept();
        emit EmptyAreaDoubleClicked();
        return;
    }
    QTabBar::mouseDoubleClickEvent(event);
}

void TMdiTabs::keyPressEvent(QKeyEvent* event)
{
    if (m_dragging && event->key() == Qt::Key_Escape) {
        EndDrag();
        event->accept();
        return;
    }
    QTabBar::keyPressEvent(event);
}

void TMdiTabs::contextMenuEvent(QContextMenuEvent* event)
{
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TMdiTabs::enterEvent(QEnterEvent* event)
{
    // Qt has just shown the strip's hint, which belongs to the tab under the pointer
    // last time; the pointer may be somewhere else now.
    m_shownTip = statusTip();
    QTabBar::enterEvent(event);
    ShowTipAt(event->position().toPoint());
}

void TMdiTabs::leaveEvent(QEvent* event)
{
    m_hotIndex = -1;
    m_pointer = QPoint(-1, -1);
    update();
    // Qt clears the status bar on leaving only when the strip has a hint of its own.
    ShowTip(QString());
    QTabBar::leaveEvent(event);
}

void TMdiTabs::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
    // Hot tracking: the style draws no hover state for tabs, so tint the tab
    // under the pointer unless it is the active one.
    const int hot = HotIndex();
    if (hot >= 0 && hot != currentIndex()) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(48);
        QPainter painter(this);
        painter.fillRect(tabRect(hot).adjusted(2, 2, -2, 0), tint);
    }
}

bool TMdiTabs::DragOver(QPoint position)
{
    return tabAt(position) >= 0;
}

void TMdiTabs::DragDrop(QPoint position)
{
    const int from = currentIndex();
    const int to = tabAt(position);
    if (from >= 0 && to >= 0 && from != to) {
        const QScopedValueRollback silence(m_silent, true);
        moveTab(from, to);
    }
}

void TMdiTabs::EndDrag()
{
    m_dragging = false;
    m_dragPending = false;
    unsetCursor();
}
