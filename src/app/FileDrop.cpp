// Files dropped from a file manager open like files from the open dialog.
#include "app/FileDrop.h"

#include "shell/NativePath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// Puts one event filter on several widgets, so that they take file drops without subclasses of
// their own. Drag and drop events are tested with LocalFiles, and a drop that carries local files
// is passed to the stored function, which must not be empty. Other events go on to the widget.
TFileDropTarget::TFileDropTarget(QObject* parent, const QList<QWidget*>& targets, TOpenFiles openFiles)
    : QObject(parent), m_openFiles(std::move(openFiles))
{
    for (QWidget* target : targets) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

QStringList TFileDropTarget::LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(NativePath::FromFileUrl(url));
        }
    }
    return paths;
}

bool TFileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFiles(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        // True ends the handling here, for a refused drag too; otherwise the widget's own handler
        // could change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_openFiles(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
