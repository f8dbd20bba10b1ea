// A document window: one file, read-only, in a view with line numbers and highlighting.
#include "shell/ChildWin.h"

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "search/TextSearch.h"
#include "shell/LoadTuning.h"
#include "shell/NativePath.h"
#include "view/TextCells.h"
#include "view/TextView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>

TMDIChild::TMDIChild(QWidget* parent) : TTabedMdiChild(parent), m_tuning(std::make_unique<TLoadTuning>())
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

    connect(m_editor, &TTextView::CaretMoved, this, &TMDIChild::CaretMoved);
    connect(m_editor, &TTextView::SelectionChanged, this, &TMDIChild::SelectionChanged);
    connect(m_editor, &TTextView::FocusChanged, this, &TMDIChild::FocusChanged);
    connect(m_editor, &TTextView::ZoomRequested, this, &TMDIChild::ZoomRequested);
}

TMDIChild::~TMDIChild()
{
    // The view outlives this part of the window and may still report its focus going.
    disconnect(m_editor, nullptr, this, nullptr);
}

void TMDIChild::SetLoadTuning(const TLoadTuning& tuning) { *m_tuning = tuning; }

void TMDIChild::closeEvent(QCloseEvent* event)
{
    // Set before the frame handles the close, so that it drops the window from its
    // list at once; the window itself goes from the message loop.
    setAttribute(Qt::WA_DeleteOnClose);
    TTabedMdiChild::closeEvent(event);
    if (event->isAccepted()) {
        m_load.reset();
    }
}

void TMDIChild::LoadDocument(const QString& fileName)
{
    m_load.reset();
    m_placeAfterLoad.reset();
    m_matchAfterLoad.reset();
    m_fileName = fileName;
    m_changedOnDisk = false;
    WatchFile();
    const std::string path = NativePath::Encode(fileName);
    TLineList lines;
    lines.SetMaxLines(m_tuning->reading.maxLines);
    TOpenedDocument opened;
    try {
        opened = OpenDocumentFile(path);
        if (opened.outcome == TLoadOutcome::loPlain && opened.stream->Size() >= m_tuning->backgroundFromBytes) {
            StartBackgroundLoad(opened);
            return;
        }
        ReadOpenedDocument(opened, path, lines);
    } catch (...) {
        m_editor->SetDocument(TLineList());
        throw;
    }
    ShowDocument(std::move(lines), opened.outcome);
}

void TMDIChild::ShowDocument(TLineList&& lines, TLoadOutcome outcome)
{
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

void TMDIChild::StartBackgroundLoad(TOpenedDocument& opened)
{
    // Empty, without a highlighter, until the text is there.
    m_editor->SetDocument(TLineList());
    m_editor->SetHighlighter(nullptr);
    m_loadClock.start();
    // The load stops calling before it goes, and it goes before this window does.
    m_load = std::make_unique<TBackgroundLoad>(
        std::move(opened.stream), [this] { QMetaObject::invokeMethod(this, &TMDIChild::CheckLoad, Qt::QueuedConnection); },
        m_tuning->reading);
}

std::uint64_t TMDIChild::LoadedBytes() const { return m_load ? m_load->BytesRead() : 0; }

std::uint64_t TMDIChild::LoadTotalBytes() const { return m_load ? m_load->TotalBytes() : 0; }

void TMDIChild::CheckLoad()
{
    if (!m_load) {
        return; // a report that was on its way when the load went
    }
    emit LoadProgress(static_cast<qint64>(m_load->BytesRead()), static_cast<qint64>(m_load->TotalBytes()));
    if (!m_load->Done()) {
        return;
    }
    const std::unique_ptr<TBackgroundLoad> load = std::move(m_load);
    TLineList lines;
    try {
        load->Take(lines);
    } catch (...) {
        m_placeAfterLoad.reset();
        m_matchAfterLoad.reset();
        emit LoadFinished();
        throw; // reported like a failed load in one piece
    }
    ShowDocument(std::move(lines), TLoadOutcome::loPlain);
    if (m_placeAfterLoad) {
        m_editor->SetCaretXY(m_placeAfterLoad->first);
        m_editor->SetTopLine(m_placeAfterLoad->second);
        m_placeAfterLoad.reset();
    }
    if (m_matchAfterLoad) {
        m_editor->SelectMatch(m_matchAfterLoad->first, m_matchAfterLoad->second);
        m_matchAfterLoad.reset();
    }
    emit LoadFinished();
}

void TMDIChild::CancelLoad()
{
    if (!m_load) {
        return;
    }
    m_load.reset();
    m_placeAfterLoad.reset();
    m_matchAfterLoad.reset();
    m_editor->SetDocument(TLineList());
    emit LoadFinished();
}

void TMDIChild::Reload()
{
    const TBufferCoord caret = m_editor->CaretXY();
    const int top = m_editor->TopLine();
    LoadDocument(m_fileName);
    if (Loading()) {
        m_placeAfterLoad.emplace(caret, top);
        return;
    }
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

void TMDIChild::SetWordWrap(bool wrap) { m_editor->SetWordWrap(wrap); }

TCellCoding TMDIChild::CellCoding() const { return m_editor->CellCoding(); }

TCellCoding TMDIChild::DetectedCoding() const { return DetectCoding(m_editor->Lines()); }

void TMDIChild::SetReading(TCellCoding coding, int fontSize)
{
    m_editor->SetCellCoding(coding);
    m_editor->SetFontSize(fontSize);
}

TBufferCoord TMDIChild::CaretXY() const { return m_editor->CaretXY(); }

bool TMDIChild::SelAvail() const { return m_editor->SelAvail(); }

std::size_t TMDIChild::SelLength() const { return m_editor->SelLength(); }

QString TMDIChild::SelectionInOneLine() const
{
    if (!m_editor->SelAvail() || m_editor->BlockBegin().Line != m_editor->BlockEnd().Line) {
        return {};
    }
    return m_editor->SelectedText();
}

QRect TMDIChild::SelectionScreenRect() const
{
    if (!m_editor->SelAvail()) {
        return {};
    }
    const QRect cells = m_editor->CellRect(m_editor->BlockBegin()).united(m_editor->CellRect(m_editor->BlockEnd()));
    return {m_editor->viewport()->mapToGlobal(cells.topLeft()), cells.size()};
}

int TMDIChild::LineCount() const { return m_editor->Lines().Count(); }

bool TMDIChild::Truncated() const { return m_editor->Lines().Truncated(); }

void TMDIChild::GotoLine(int line)
{
    m_editor->GotoLine(line);
    m_editor->setFocus();
}

void TMDIChild::SelectMatch(TBufferCoord start, int length)
{
    if (Loading()) {
        m_matchAfterLoad.emplace(start, length);
        return;
    }
    m_editor->SelectMatch(start, length);
}

void TMDIChild::FocusView() { m_editor->setFocus(); }

void TMDIChild::CopyToClipboard() { m_editor->CopyToClipboard(); }

void TMDIChild::SelectAll() { m_editor->SelectAll(); }

TMDIChild* TMDIChild::WithFocusedView(QWidget* focus, const QWidget* top)
{
    // The first view up the chain decides; its window is the one that holds it.
    for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<TTextView*>(widget)) {
            if (!view->isVisibleTo(top)) {
                return nullptr;
            }
            for (QWidget* up = view->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* child = qobject_cast<TMDIChild*>(up)) {
                    return child;
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}
