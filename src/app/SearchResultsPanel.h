// The "Suchergebnisse" panel: a search in files run in the background, its results as a tree that fills as they come.
#pragma once

#include "coding/CodingChoice.h"
#include "grep/FolderGrep.h"
#include "shell/FilePath.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

class QDockWidget;
class QLabel;
class QModelIndex;
class QPushButton;
class QTimer;
class QTreeView;
class TBackgroundGrep;
class TSearchResultsModel;
struct TBackgroundGrepEnd;

// A part of the main window: it owns its dock widget, the list and the search.
// The search runs on worker threads (TBackgroundGrep); a timer on the GUI thread
// takes what has arrived every few milliseconds and appends it to the model in one
// go, so the window keeps answering however much matches. The panel asks the window
// to open a match through OpenRequested; its "Abbrechen" button stops the search,
// and so does the window's Esc command (Cancel) wherever the focus is in the window.
class TSearchResultsPanel : public QObject {
    Q_OBJECT
public:
    // Kept under this name in the dock state.
    static constexpr const char* kObjectName = "SearchResultsPanel";

    explicit TSearchResultsPanel(QWidget* window);
    ~TSearchResultsPanel() override;
    TSearchResultsPanel(const TSearchResultsPanel&) = delete;
    TSearchResultsPanel& operator=(const TSearchResultsPanel&) = delete;

    QDockWidget* Dock() const { return m_dock; }
    QTreeView* Tree() const { return m_tree; }
    QLabel* SummaryLabel() const { return m_summary; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    TSearchResultsModel* Model() const { return m_model; }

    // Stops a search under way and starts this one in `folder` (decoded), showing the
    // panel with the focus in the list. Raises EGrepPattern, with nothing changed,
    // when the pattern is rejected. The caps on stored matches in options decide what
    // the list can show; the counts stay exact. The search keeps each line's start
    // state (TFolderGrepOptions::lineStates), which the list colours it from; it shows
    // each file's lines in what choiceFor gives for that file (TSearchResultsModel::Reset).
    void Start(TFolderGrepOptions options, const QString& folder, TCodingChoiceFor choiceFor);
    void Cancel();
    bool Running() const;
    // A coding was chosen for a file or for all: the list shows each file as its window
    // would now.
    void ShowCodingsAgain();
    // Whether there is a match row to step to.
    bool HasMatches() const;
    // Moves the list's current row to the next or previous match and asks to open it;
    // false, with nothing changed, past either end.
    bool Step(bool forward);

signals:
    // A match to show: the file and where, 1-based, in bytes.
    // focusView: the reader chose it in the list (Enter, double click) rather than with F4.
    void OpenRequested(const TFilePath& path, int line, int column, int length, bool focusView);
    // A search started or ended, or its first match arrived: commands may change state.
    void StateChanged();

private:
    void CreateWidgets(QWidget* window);
    // Takes what the workers have reported.
    void Drain();
    // The search ended on its own (end given) or was cancelled: the final summary.
    void Finish(const TBackgroundGrepEnd* end);
    void ShowSummary();
    void Open(const QModelIndex& index, bool focusView);

    QDockWidget* m_dock = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTreeView* m_tree = nullptr;
    TSearchResultsModel* m_model = nullptr;
    QTimer* m_drainTimer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = 0;
    bool m_cancelled = false;
    bool m_capped = false;
    QString m_problems; // folders the walk could not read, and a failure, for the tooltip
    int m_problemCount = 0;
    // Declared last: it goes first and stops the search, which ends on its own.
    std::unique_ptr<TBackgroundGrep> m_search;
};
