// A document window: one file, read-only, in a view with line numbers and highlighting.
#include "shell/ChildWin.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "search/TextSearch.h"
#include "shell/NativePath.h"
#include "view/TextView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>

TMDIChild::TMDIChild(QWidget* parent) : TTabedMdiChild(parent)
{
    setObjectName(QStringLiteral("MDIChild"));
    setWindowTitle(QStringLiteral("Untergeordnetes MDI"));
    FormCreate();
}

void TMDIChild::FormCreate()
{
    m_editor = new TTextView(this);
    m_editor->SetActiveLineColor(kDocumentActiveLineColor);
    m_editor->SetDocument(TLineList());
    m_editor->SetShowLineNumbers(true);
    m_editor->SetGutterGradient(true);
    m_editor->SetOptions(TTextView::DefaultOptions() + TViewOption::eoScrollPastEof);
    // The frame sets the wrap it wants once the document is loaded.
    m_editor->SetWordWrap(true);

    m_pasHighlighter = m_editor->AdoptHighlighter(std::make_unique<TPasHighlighter>());
    StyleAsDocument(*m_pasHighlighter);

    m_dfmHighlighter = m_editor->AdoptHighlighter(std::make_unique<TDfmHighlighter>());
    StyleAsDocument(*m_dfmHighlighter);

    m_editor->SetSearchEngine(std::make_unique<TTextSearch>());
    // The view fills the window.
    setWidget(m_editor);
}

void TMDIChild::closeEvent(QCloseEvent* event)
{
    // Set before the frame handles the close, so that it drops the window from its
    // list at once; the window itself goes from the message loop.
    setAttribute(Qt::WA_DeleteOnClose);
    TTabedMdiChild::closeEvent(event);
}

void TMDIChild::LoadDocument(const QString& fileName)
{
    m_fileName = fileName;
    m_changedOnDisk = false;
    WatchFile();
    TLineList lines;
    TLoadOutcome outcome = TLoadOutcome::loMissing;
    try {
        outcome = LoadDocumentLines(NativePath::Encode(fileName), lines);
    } catch (...) {
        m_editor->SetDocument(TLineList());
        throw;
    }
    m_editor->SetDocument(std::move(lines));
    switch (outcome) {
    case TLoadOutcome::loMissing:
        break;
    case TLoadOutcome::loPlain:
        m_editor->SetHighlighter(m_pasHighlighter);
        break;
    case TLoadOutcome::loForm:
        m_editor->SetHighlighter(m_dfmHighlighter);
        break;
    }
}

void TMDIChild::Reload()
{
    const TBufferCoord caret = m_editor->CaretXY();
    const int top = m_editor->TopLine();
    LoadDocument(m_fileName);
    m_editor->SetCaretXY(caret);
    m_editor->SetTopLine(top);
}

void TMDIChild::WatchFile()
{
    if (m_watcher == nullptr) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
            m_changedOnDisk = true;
            // A file saved by writing a new one and renaming it is no longer watched.
            WatchFile();
            emit FileChangedOnDisk();
        });
    }
    if (!m_watcher->files().isEmpty()) {
        m_watcher->removePaths(m_watcher->files());
    }
    // Qt's watcher cannot name a file whose name is no UTF-8; such a file goes unwatched.
    if (NativePath::QtCanReach(m_fileName) && QFileInfo::exists(m_fileName)) {
        m_watcher->addPath(m_fileName);
    }
}
