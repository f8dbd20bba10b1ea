// A document window: one file, read-only, in a view with line numbers and highlighting.
#pragma once

#include "documents/BackgroundLoad.h"
#include "documents/DocumentLoader.h"
#include "search/BufferCoord.h"
#include "shell/TMdiTabs_class.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QFileSystemWatcher;
class TTextView;
class TPasHighlighter;
class TDfmHighlighter;

// When a document is read in the background, and in what steps.
struct TLoadTuning {
    // Plain files from this size on; smaller ones take no longer than a frame or two.
    std::int64_t backgroundFromBytes = std::int64_t{16} << 20;
    TBackgroundLoad::TOptions reading;
};

class TMDIChild : public TTabedMdiChild {
    Q_OBJECT
public:
    // Builds the view and the highlighters; the frame adds and shows the window.
    explicit TMDIChild(QWidget* parent = nullptr);

    TMDIChild(const TMDIChild&) = delete;
    TMDIChild& operator=(const TMDIChild&) = delete;

    // Owned by the window; it owns the highlighters and the search engine in turn.
    TTextView* Editor() const { return m_editor; }
    TPasHighlighter* PasHighlighter() const { return m_pasHighlighter; }
    TDfmHighlighter* DfmHighlighter() const { return m_dfmHighlighter; }

    // Fills the view from the file and binds the highlighter of its kind. A
    // missing file leaves the view empty without a highlighter; a plain file
    // that cannot be opened raises the open error and also leaves it empty. A
    // large plain file is read in the background: the view stays empty until
    // LoadFinished, and Loading() is true meanwhile.
    void LoadDocument(const QString& fileName);
    bool Loading() const { return m_load != nullptr; }
    // Stops a background load; the window stays empty, as for a missing file.
    void CancelLoad();
    void SetLoadTuning(const TLoadTuning& tuning) { m_tuning = tuning; }
    // Milliseconds since the load began, and how far it has come.
    qint64 LoadElapsedMs() const { return m_loadClock.isValid() ? m_loadClock.elapsed() : 0; }
    std::uint64_t LoadedBytes() const;
    std::uint64_t LoadTotalBytes() const;
    // The file last given to LoadDocument.
    const QString& FileName() const { return m_fileName; }
    // Reads the file again; the caret keeps its place and the view its first
    // visible row, as far as the new text has them. Fails as LoadDocument does.
    void Reload();
    // True from a change of the file on disk until the next load.
    bool ChangedOnDisk() const { return m_changedOnDisk; }

signals:
    // The file was written, replaced or removed since it was loaded; nothing reloads by itself.
    void FileChangedOnDisk();
    // A background load read more of the file.
    void LoadProgress(qint64 bytesRead, qint64 totalBytes);
    // A background load ended: the document is shown, or the window stays empty
    // (cancelled, or reading failed).
    void LoadFinished();

protected:
    void FormCreate();
    // The window's close event: a closed document window is destroyed, not hidden.
    void closeEvent(QCloseEvent* event) override;

private:
    // Follows m_fileName; watching again after each change keeps files that are replaced watched.
    void WatchFile();
    // Shows the lines and binds the highlighter of the kind.
    void ShowDocument(TLineList&& lines, TLoadOutcome outcome);
    void StartBackgroundLoad(TOpenedDocument& opened);
    // Runs on the GUI thread after each report of the worker.
    void CheckLoad();

    TTextView* m_editor = nullptr;
    TPasHighlighter* m_pasHighlighter = nullptr;
    TDfmHighlighter* m_dfmHighlighter = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QString m_fileName;
    bool m_changedOnDisk = false;
    TLoadTuning m_tuning;
    std::unique_ptr<TBackgroundLoad> m_load;
    QElapsedTimer m_loadClock;
    // Where a reload puts the caret and the first row once the text is there.
    std::optional<std::pair<TBufferCoord, int>> m_placeAfterLoad;
};
