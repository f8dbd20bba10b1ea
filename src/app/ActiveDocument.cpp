// The active document window, followed for the parts: its reports passed on from one place.
#include "app/ActiveDocument.h"

#include "shell/ChildWin.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Relays the reports of whichever document window is current in the MDI area. FollowFront runs on
// every activation, moves the signal connections from the previously followed window to the new
// one, then announces the result through Changed.
TActiveDocument::TActiveDocument(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area)
{
    connect(m_area, &QMdiArea::subWindowActivated, this, &TActiveDocument::FollowFront);
}

// A subwindow of any other class casts to nullptr and so counts as no document.
TMDIChild* TActiveDocument::Window() const { return qobject_cast<TMDIChild*>(m_area->currentSubWindow()); }

void TActiveDocument::FollowFront()
{
    TMDIChild* front = Window();
    // Activating the same window again must not connect it twice, or its reports would arrive
    // doubled. A destroyed window has already reset m_followed to null.
    if (static_cast<QObject*>(front) != m_followed) {
        if (m_followed != nullptr) {
            disconnect(m_followed, nullptr, this, nullptr);
        }
        m_followed = front;
        if (front != nullptr) {
            connect(front, &TMDIChild::CaretMoved, this, &TActiveDocument::CaretMoved);
            connect(front, &TMDIChild::SelectionChanged, this, &TActiveDocument::SelectionChanged);
            connect(front, &TMDIChild::FocusChanged, this, &TActiveDocument::FocusChanged);
            connect(front, &TMDIChild::DocumentShown, this, &TActiveDocument::DocumentShown);
            connect(front, &TMDIChild::LoadProgress, this, &TActiveDocument::LoadProgress);
            connect(front, &TMDIChild::LoadFinished, this, &TActiveDocument::LoadFinished);
            connect(front, &TMDIChild::DeclarationClicked, this, &TActiveDocument::DeclarationClicked);
            // Queued: the frame has dropped the window from its list by then.
            connect(front, &QObject::destroyed, this, &TActiveDocument::FollowFront, Qt::QueuedConnection);
        }
    }
    // Emitted even when the window is the same.
    emit Changed(front);
}
