// The document window in front of the frame, followed once for every part that shows something of it.
#pragma once

#include "search/BufferCoord.h"

#include <QObject>
#include <QPointer>

class QMdiArea;
class TMDIChild;

// Follows the frame's active document window and passes on what that window
// reports, so a panel or a status field connects here once instead of being
// connected to each window as it comes to the front. Only the active window's
// reports come through; Changed says when another one (or none) is in front.
class TActiveDocument : public QObject {
    Q_OBJECT
public:
    explicit TActiveDocument(QMdiArea* area, QObject* parent = nullptr);

    // The window in front (the last active one while the frame is inactive), or nullptr.
    TMDIChild* Window() const;

signals:
    // Another window came to the front, the last one closed, or the front window was
    // activated again; Window() tells which is in front now.
    void Changed(TMDIChild* window);
    // The active window's view: its caret or selection moved, or it gained or lost the focus.
    void CaretMoved();
    void SelectionChanged();
    void FocusChanged();
    // The active window shows a new text (load, reload, another coding, a load that ended).
    void DocumentShown();
    // Its background load read more, or ended.
    void LoadProgress(qint64 bytesRead, qint64 totalBytes);
    void LoadFinished();
    // Ctrl+click in its view.
    void DeclarationClicked(TBufferCoord coord);

private:
    // Connects to the window in front, dropping the one before.
    void FollowFront();

    QMdiArea* m_area;
    // As a plain object: the window may be half destroyed when it is let go.
    QPointer<QObject> m_followed;
};
