// A document window: one file, read-only, in a view with line numbers and highlighting.
#pragma once

#include "shell/TMdiTabs_class.h"

class QFileSystemWatcher;
class TTextView;
class TPasHighlighter;
class TDfmHighlighter;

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
    // that cannot be opened raises the open error and also leaves it empty.
    void LoadDocument(const QString& fileName);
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

protected:
    void FormCreate();
    // The window's close event: a closed document window is destroyed, not hidden.
    void closeEvent(QCloseEvent* event) override;

private:
    // Follows m_fileName; watching again after each change keeps files that are replaced watched.
    void WatchFile();

    TTextView* m_editor = nullptr;
    TPasHighlighter* m_pasHighlighter = nullptr;
    TDfmHighlighter* m_dfmHighlighter = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QString m_fileName;
    bool m_changedOnDisk = false;
};
