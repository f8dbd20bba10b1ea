// The "Struktur" panel: the active unit's declarations as a tree with a filter, following the caret.
#pragma once

#include "platform/BackgroundJob.h"
#include "search/BufferCoord.h"

#include <QObject>

#include <functional>
#include <memory>

class QDockWidget;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QToolButton;
class QTreeView;
class TMDIChild;
class TOutlineTreeModel;
class TViewerSettings;
struct TUnitOutline;

// A part of the main window: it owns its dock widget, the tree, the filter box and
// the button that groups by kind, and asks the window to jump through JumpRequested.
// It follows one document window (Follow): the outline of its text is read by a
// TBackgroundJob after each load, so a large unit never holds up the window, and the
// row of the declaration the caret stands in is selected as the caret moves. Following
// another window, a new text and the panel's end stop the read under way without
// waiting for it, and its result is dropped. A form file, or no window, gives an empty
// tree. While the panel is hidden nothing is read until a command asks (OutlineOf) or
// the panel shows.
class TStructurePanel : public QObject {
    Q_OBJECT
public:
    // Kept under this name in the dock state; Strg+Alt+S shows or hides it.
    static constexpr const char* kObjectName = "StructurePanel";

    explicit TStructurePanel(QWidget* window);
    ~TStructurePanel() override;
    TStructurePanel(const TStructurePanel&) = delete;
    TStructurePanel& operator=(const TStructurePanel&) = delete;

    QDockWidget* Dock() const { return m_dock; }
    QTreeView* Tree() const { return m_tree; }
    QLineEdit* FilterEdit() const { return m_filter; }
    QToolButton* GroupButton() const { return m_groupButton; }
    TOutlineTreeModel* Model() const { return m_model; }

    // Reads and keeps the grouping under [Struktur] NachArt.
    void SetSettings(TViewerSettings* settings);

    // The document window to show, nullptr for none; its later loads and caret moves
    // are followed until another one is given or it goes.
    void Follow(TMDIChild* child);
    // The outline of the followed window's text; nullptr for another window, a form or no
    // text. When the tree does not hold the current text's outline yet (a read under way,
    // or the panel hidden) it is read here, on the calling thread, and the read under way
    // is dropped: the command that asks needs it now, and waiting for the worker would
    // take as long.
    std::shared_ptr<const TUnitOutline> OutlineOf(const TMDIChild* child);
    // Whether a read is under way.
    bool Reading() const { return m_job.Running(); }
    // Called on the worker before each read: lets a test hold a read.
    void SetWorkerHook(std::function<void()> hook) { m_workerHook = std::move(hook); }

signals:
    // A row was clicked or chosen with Enter: select this range (the declared name)
    // in the followed window.
    void JumpRequested(TBufferCoord begin, TBufferCoord end);
    // The tree shows the outline read last (also an empty one).
    void OutlineShown();

private:
    void CreateWidgets(QWidget* window);
    // Starts reading the followed window's text, or empties the tree when there is none to read.
    void Read();
    // The followed window has a text whose outline can be read.
    bool HasText() const;
    void Show(std::shared_ptr<const TUnitOutline> outline);
    void SelectCaretSymbol();
    void ApplyFilter();
    void Jump(const QModelIndex& proxyIndex);
    // Enter in the filter box: the first declaration whose name holds the text.
    void JumpToFirstMatch();
    void SetGrouped(bool grouped);

    QDockWidget* m_dock = nullptr;
    QLineEdit* m_filter = nullptr;
    QToolButton* m_groupButton = nullptr;
    QTreeView* m_tree = nullptr;
    TOutlineTreeModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    TViewerSettings* m_settings = nullptr;

    // Dropped as the window starts to go (OnChildDestroy), so it is never seen half destroyed.
    TMDIChild* m_child = nullptr;
    // The followed window's text changed since the last read began; read when shown.
    bool m_stale = false;
    std::function<void()> m_workerHook;
    // Declared last: it stops, and drops what its worker still posts, before the rest goes.
    TBackgroundJob m_job;
};
