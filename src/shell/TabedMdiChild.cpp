// The base class of the document windows: tab name, hint and the notifications the strip hears.
#include "shell/TabedMdiChild.h"

#include <QMdiArea>
#include <QMenu>

TTabedMdiChild::TTabedMdiChild(QWidget* parent) : QMdiSubWindow(parent)
{
    // The window's own menu would bind Ctrl+W and Ctrl+F4 while the focus is inside
    // it, beside the frame's close command, and Qt runs neither of two bindings.
    // The frame's command owns the keys; the menu only offers its entries.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            action->setShortcuts({});
        }
    }
    // The frame marks its active window with WindowActive; every way a window can
    // become active (click, Ctrl+Tab, closing another, arranging) passes here.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (oldState.testFlag(Qt::WindowMinimized) != newState.testFlag(Qt::WindowMinimized)) {
                    ShowCaptionFor(newState);
                }
                if (!oldState.testFlag(Qt::WindowActive) && newState.testFlag(Qt::WindowActive)) {
                    Activate();
                }
            });
}

void TTabedMdiChild::ShowCaptionFor(Qt::WindowStates state)
{
    // A minimised window has room for a few letters only: of a full path they would
    // be the same folder for every window, so it shows its tab's name meanwhile.
    if (state.testFlag(Qt::WindowMinimized)) {
        if (m_tabName.isEmpty()) {
            return;
        }
        m_fullCaption = windowTitle();
        setWindowTitle(m_tabName);
    } else if (!m_fullCaption.isNull()) {
        setWindowTitle(m_fullCaption);
        m_fullCaption.clear();
    }
}

TTabedMdiChild::~TTabedMdiChild() { emit OnChildDestroy(this); }

void TTabedMdiChild::SetTabName(QString value)
{
    if (value == m_tabName) {
        return;
    }
    emit OnTabNameChange(this, m_tabName, value);
    m_tabName = value;
}

void TTabedMdiChild::SetHint(QString value)
{
    const QString current = statusTip();
    if (value == current) {
        return;
    }
    emit OnHintChange(this, current, value);
    setStatusTip(value);
}

void TTabedMdiChild::Activate()
{
    emit Activated();
    emit OnChildActivate(this);
}

void TTabedMdiChild::ShowAndActivate()
{
    if (isHidden()) {
        show();
    }
    if (isMinimized()) {
        showNormal();
    }
    raise();
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
    }
}

