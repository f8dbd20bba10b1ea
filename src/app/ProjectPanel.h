// The "Projekt" panel: a folder or project read on a worker thread, shown as a tree with a filter.
#pragma once

#include "platform/BackgroundJob.h"
#include "project/ProjectEntry.h"
#include "project/ProjectFile.h"
#include "shell/FilePath.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPoint;
class QSortFilterProxyModel;
class QTimer;
class QTreeView;
class TProjectModel;
class TProjectTreeModel;
class TUnitResolver;
class TViewerSettings;

// A part of the main window: it owns its dock widget, the tree and the filter, and
// asks the window to open files through OpenRequested. Opening a folder or project
// walks it in a TBackgroundJob that posts its entries in batches, so the tree and the
// count of files fill while the window keeps answering; opening another one, or the
// panel going, stops the walk without waiting for it and drops what it still posts.
//
// A project group shows its file, then each of its projects as a row with its files
// below. A project's search folders are listed below a "Suchpfade" row. The context
// menu of a project's row chooses the configuration and platform (a build mode for
// Lazarus) it is read in; the choice re-reads the project and is kept per project
// ([Projektkonfiguration]), so the project opens in it again.
class TProjectPanel : public QObject {
    Q_OBJECT
public:
    // kept under this name in the dock state; Strg+Alt+P shows or hides it.
    static constexpr const char* kObjectName = "ProjectPanel";

    explicit TProjectPanel(QWidget* window);
    ~TProjectPanel() override;
    TProjectPanel(const TProjectPanel&) = delete;
    TProjectPanel& operator=(const TProjectPanel&) = delete;

    QDockWidget* Dock() const { return m_dock; }
    QTreeView* Tree() const { return m_tree; }
    QLineEdit* FilterEdit() const { return m_filter; }
    QLabel* StatusLabel() const { return m_status; }
    TProjectTreeModel* Model() const { return m_model; }

    // Remembers each opened folder or project there from now on; opens the last one
    // when the settings ask for it ([Projekt] BeimStart=1).
    void SetSettings(TViewerSettings* settings);

    // A folder, or a project file of a kind the project model reads. Shows the
    // panel. Errors (an unreadable folder) show in the panel, not as exceptions.
    void Open(const QString& path);
    // The folder or project file shown, decoded; empty before the first open.
    const QString& Root() const { return m_root; }
    bool Loading() const { return m_job.Running(); }
    // Called on the worker after each batch it hands over; a walk keeps the hook it began
    // with. Lets a test hold a walk.
    void SetWorkerHook(std::function<void()> hook) { m_workerHook = std::move(hook); }
    // How project files are read from the next open on (ReadProjectFile when empty); runs
    // on the worker. Lets a test hand over what a reader would give.
    using TProjectReader = std::function<TProjectFile(const std::string& path, const TProjectChoice& choice)>;
    void SetProjectReader(TProjectReader reader) { m_reader = std::move(reader); }

    // The configuration (and platform) a project file is read in, re-reading what is
    // shown; kept for the next open. projectFile is a project row's path, in bytes.
    void ChooseConfiguration(const std::string& projectFile, const TProjectChoice& choice);
    // The menu of the project row last right-clicked, while it is open.
    QMenu* ProjectMenu() const { return m_projectMenu; }

    // Finds units for go to declaration: through the folder or project read last, once
    // its walk has ended; before that (and without one) beside the asking file and in
    // the Free Pascal sources. Replaced with each walk; a holder keeps its own.
    std::shared_ptr<TUnitResolver> UnitResolver() const { return m_resolver; }

    // Puts the tree's current row on the file, now or when the walk brings it.
    void SelectFile(const TFilePath& path);

    // Whether a path opens in the panel rather than as a document: a folder, or a
    // project file that is not a Pascal source (.lpi .lpk .dproj).
    static bool OpensAsProject(const TFilePath& path);
    // The project files the "Ordner öffnen" dialog offers: all of them, sources included.
    static bool IsProjectFile(const TFilePath& path);

signals:
    // A file to open as a document.
    void OpenRequested(const TFilePath& path);
    // The walk has ended (also when it failed); the tree holds all there is, and
    // UnitResolver() knows its units.
    void Finished();

private:
    void CreateWidgets(QWidget* window);
    struct TWalkEnd;
    void TakeBatch(const std::vector<TProjectEntry>& entries);
    void TakeEnd(TWalkEnd&& end);
    // A part of a project's entries (project -1: a group's own row), in the tree's order.
    void TakeProjectPart(const TProjectModel& model, int project, std::size_t first, std::size_t last);
    void AddSearchFolders(const TProjectModel& project, const QModelIndex& under);
    // The menu of a project's row (through the filter), at position in the tree's viewport.
    void ShowProjectMenu(const QModelIndex& proxyIndex, const QPoint& position);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ApplyFilter();
    void OpenIndex(const QModelIndex& proxyIndex);
    void OpenCurrentOrFirst();
    void SelectWanted();
    void ShowStatus();

    QDockWidget* m_dock = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_status = nullptr;
    QTreeView* m_tree = nullptr;
    TProjectTreeModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTimer* m_filterTimer = nullptr;
    TViewerSettings* m_settings = nullptr;

    QString m_root;
    QString m_appliedFilter;
    std::string m_wanted; // the file to select once it arrives, bytes
    std::vector<std::string> m_problems;
    QString m_error;
    std::shared_ptr<TUnitResolver> m_resolver;
    std::function<void()> m_workerHook;
    TProjectReader m_reader;
    // The projects shown, with what their rows' menu offers.
    struct TShownProject {
        std::string file;
        QPersistentModelIndex row;
        std::vector<std::string> configurations;
        std::vector<std::string> platforms;
        TProjectChoice chosen;
    };
    std::vector<TShownProject> m_shown;
    // Choices made in a run without settings.
    std::map<std::string, TProjectChoice> m_choices;
    QMenu* m_projectMenu = nullptr;
    // Declared last: it stops, and drops what its worker still posts, before the rest goes.
    TBackgroundJob m_job;
};
