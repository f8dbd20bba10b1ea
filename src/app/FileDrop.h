// Files dropped from a file manager onto the main window, the frame or the tab strip.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

// Watches the drag events of some widgets; a drop of local files hands their
// paths, in the order of the drag, to the open function. Anything else is refused.
class TFileDropTarget : public QObject {
    Q_OBJECT
public:
    using TOpenFiles = std::function<void(const QStringList& paths)>;

    // Owned by parent; makes every widget in targets accept drops.
    TFileDropTarget(QObject* parent, const QList<QWidget*>& targets, TOpenFiles openFiles);

    // The local files a drag carries, in its order; empty when it carries none.
    static QStringList LocalFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TOpenFiles m_openFiles;
};
