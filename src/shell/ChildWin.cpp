// A document window: one file, read-only, in a view with line numbers and highlighting.
#include "shell/ChildWin.h"

#include "documents/DocumentLoader.h"
#include "documents/FormFileLines.h"
#include "documents/LineList.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"
#include "search/TextSearch.h"
#include "shell/LoadTuning.h"
#include "shell/FormFailureNotice.h"
#include "shell/GuiThreadPost.h"
#include "shell/NativePath.h"
#include "shell/NoticeBar.h"
#include "view/FormPreview.h"
#include "view/TextCells.h"
#include "view/TextView.h"
#include "view/ViewStyle.h"
#include "walk/FileKind.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// The open error as a plain file raises it, for a path that has no file to open.
[[noreturn]] void RaiseOpenError(const std::string& path, int error)
{
    throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {path, SystemReason(error)}));
}

} // namespace
#include <QStackedWidget>

TMDIChild::TMDIChild(QWidget* parent) : TTabedMdiChild(parent), m_tuning(std::make_unique<TLoadTuning>())
{
    setObjectName(QStringLiteral("MDIChild"));
    setWindowTitle(QStringLiteral("Untergeordnetes MDI"));
    FormCreate();
}

void TMDIChild::FormCreate()
{
    // The notice line sits above the view; hidden, the view has the window to itself.
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_noticeBar = new TNoticeBar(pane);
    m_editor = new TTextView(pane);
    layout->addWidget(m_noticeBar);
    layout->addWidget(m_editor, 1);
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
    setWidget(pane);
    setFocusProxy(m_editor);
    connect(m_noticeBar, &TNoticeBar::ButtonClicked, this, &TMDIChild::NoticeButtonClicked);
    connect(m_noticeBar, &TNoticeBar::SecondButtonClicked, this, &TMDIChild::SecondNoticeButtonClicked);

    connect(m_editor, &TTextView::CaretMoved, this, &TMDIChild::CaretMoved);
    connect(m_editor, &TTextView::SelectionChanged, this, &TMDIChild::SelectionChanged);
    connect(m_editor, &TTextView::FocusChanged, this, &TMDIChild::FocusChanged);
    connect(m_editor, &TTextView::ZoomRequested, this, &TMDIChild::ZoomRequested);
    connect(m_editor, &TTextView::CaretMoved, this, &TMDIChild::SelectObjectOfCaret);
    connect(m_editor, &TTextView::ControlClicked, this, &TMDIChild::DeclarationClicked);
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

void TMDIChild::LoadDocument(const TFilePath& file)
{
    m_load.reset();
    m_placeAfterLoad.reset();
    m_selectAfterLoad = nullptr;
    m_file = file;
    m_changedOnDisk = false;
    m_partialForm.reset();
    m_showsPartialForm = false;
    m_noticeBar->Clear();
    m_noticeButton = TNoticeButton::nbNone;
    WatchFile();
    const std::string& path = m_file.Native();
    TLineList lines;
    lines.SetMaxLines(m_tuning->reading.maxLines);
    TOpenedDocument opened;
    try {
        opened = OpenDocumentFile(path, m_tuning->formNames);
        // A folder where a file is expected cannot be read like any other unreadable file.
        if (opened.isFolder) {
            RaiseOpenError(path, EISDIR);
        }
        if (opened.outcome == TLoadOutcome::loPlain && opened.stream->Size() >= m_tuning->backgroundFromBytes) {
            StartBackgroundLoad(std::move(opened.stream), false);
            return;
        }
        if (opened.outcome == TLoadOutcome::loForm) {
            if (std::unique_ptr<TStream> large = OpenLargeForm(path)) {
                StartBackgroundLoad(std::move(large), true);
                return;
            }
            ReadFormFile(path, lines);
        } else {
            ReadOpenedDocument(opened, path, lines);
        }
    } catch (...) {
        ShowLines(TLineList());
        // The window says why it is empty, also where the caller reports nothing more.
        m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, OpenFailureNotice(std::current_exception()));
        emit DocumentShown();
        throw;
    }
    ShowDocument(std::move(lines), opened.outcome);
    if (opened.outcome == TLoadOutcome::loMissing) {
        m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, QStringLiteral("Datei nicht gefunden"));
    }
}

std::unique_ptr<TStream> TMDIChild::OpenLargeForm(const std::string& path) const
{
    try {
        auto stream = std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
        if (stream->Size() >= m_tuning->backgroundFromBytes) {
            return stream;
        }
    } catch (...) {
        // Read in one piece, which names the failure in the notice as for any form.
    }
    return nullptr;
}

void TMDIChild::ReadFormFile(const std::string& path, TLineList& lines)
{
    auto converted = std::make_unique<TFormFileText>();
    ConvertFormFile(path, *converted);
    TakeConvertedForm(std::move(converted), lines);
}

void TMDIChild::TakeConvertedForm(std::unique_ptr<TFormFileText> converted, TLineList& lines)
{
    if (!converted->failure) {
        lines.LoadFromBytes(converted->text.Data());
        return;
    }
    // The document stays empty, as always for a form that does not convert; the
    // part read so far waits for the reader to ask for it.
    lines.Clear();
    const bool anyText = converted->text.Size() > 0;
    m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, FormFailureNotice(*converted),
                      anyText ? QStringLiteral("Gelesenen Teil anzeigen") : QString());
    if (anyText) {
        m_noticeButton = TNoticeButton::nbShowPartialForm;
        m_partialForm = std::move(converted);
    }
}

void TMDIChild::ShowPartialForm()
{
    if (!m_partialForm) {
        return;
    }
    const std::unique_ptr<TFormFileText> converted = std::move(m_partialForm);
    TLineList lines;
    lines.SetMaxLines(m_tuning->reading.maxLines);
    lines.LoadFromBytes(converted->text.Data());
    ShowDocument(std::move(lines), TLoadOutcome::loForm);
    m_noticeButton = TNoticeButton::nbNone;
    m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, PartialFormNotice(*converted));
    m_showsPartialForm = true;
}

void TMDIChild::NoticeButtonClicked()
{
    switch (m_noticeButton) {
    case TNoticeButton::nbNone:
        break;
    case TNoticeButton::nbShowPartialForm:
        ShowPartialForm();
        break;
    case TNoticeButton::nbReload:
        emit ReloadRequested();
        break;
    case TNoticeButton::nbOfferCoding:
        emit CodingOffered(TCodingChoice::Of(m_offeredCoding));
        break;
    }
}

void TMDIChild::SecondNoticeButtonClicked()
{
    if (m_noticeButton == TNoticeButton::nbOfferCoding) {
        emit AutomaticCodingRequested();
    }
}

QString TMDIChild::Notice() const { return m_noticeBar->Text(); }

void TMDIChild::ShowDocument(TLineList&& lines, TLoadOutcome outcome)
{
    m_isForm = outcome == TLoadOutcome::loForm;
    ShowLines(std::move(lines));
    if (m_preview != nullptr) {
        if (m_isForm) {
            m_preview->LoadForm(m_file.Native());
        } else {
            ShowFormPreview(false);
        }
    }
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
    OfferCoding();
    emit DocumentShown();
}

void TMDIChild::ShowLines(TLineList&& lines) { m_coding.Present(*m_editor, std::move(lines), m_file.Native(), m_isForm); }

void TMDIChild::StartBackgroundLoad(std::unique_ptr<TStream> stream, bool form)
{
    // Empty, without a highlighter, until the text is there.
    ShowLines(TLineList());
    m_editor->SetHighlighter(nullptr);
    emit DocumentShown();
    m_loadClock.start();
    // The load reports on the GUI thread and never once it has gone, and it goes before this window does.
    TBackgroundLoad::TOptions options = m_tuning->reading;
    options.convertForm = form;
    m_load = std::make_unique<TBackgroundLoad>(PostToGuiThread(), std::move(stream), [this] { CheckLoad(); },
                                               std::move(options));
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
    lines.SetMaxLines(m_tuning->reading.maxLines);
    TLoadOutcome outcome = TLoadOutcome::loPlain;
    try {
        if (std::unique_ptr<TFormFileText> converted = load->TakeForm()) {
            outcome = TLoadOutcome::loForm;
            TakeConvertedForm(std::move(converted), lines);
        } else {
            load->Take(lines);
        }
    } catch (...) {
        m_placeAfterLoad.reset();
        m_selectAfterLoad = nullptr;
        // As for a file that cannot be opened: the window says why it stayed empty.
        m_noticeButton = TNoticeButton::nbNone;
        m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, OpenFailureNotice(std::current_exception()));
        emit LoadFinished();
        throw; // reported like a failed load in one piece
    }
    ShowDocument(std::move(lines), outcome);
    if (m_placeAfterLoad) {
        m_editor->SetCaretXY(m_placeAfterLoad->first);
        m_editor->SetTopLine(m_placeAfterLoad->second);
        m_placeAfterLoad.reset();
    }
    if (m_selectAfterLoad) {
        const std::function<void()> select = std::move(m_selectAfterLoad);
        m_selectAfterLoad = nullptr;
        select();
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
    m_selectAfterLoad = nullptr;
    ShowLines(TLineList());
    m_noticeButton = TNoticeButton::nbNone;
    m_noticeBar->Show(TNoticeBar::TLevel::nlInformation, QStringLiteral("Laden abgebrochen – F5 lädt neu"));
    emit DocumentShown();
    emit LoadFinished();
}

void TMDIChild::Reload()
{
    // A file that can no longer be read keeps the text shown; the open error says why.
    const std::string& path = m_file.Native();
    if (const FileSystem::TPathKind kind = FileSystem::KindOf(path); kind != FileSystem::TPathKind::pkFile) {
        ShowFileGone();
        RaiseOpenError(path, kind == FileSystem::TPathKind::pkFolder ? EISDIR : ENOENT);
    }
    {
        // Opened once beforehand, so an unreadable file raises before anything is emptied.
        const TFileStream probe(path, TFileMode::fmOpenRead);
    }
    const TBufferCoord caret = m_editor->CaretXY();
    const int top = m_editor->TopLine();
    LoadDocument(TFilePath(m_file));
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
            if (QFileInfo::exists(m_file.Text())) {
                m_noticeButton = TNoticeButton::nbReload;
                m_noticeBar->Show(TNoticeBar::TLevel::nlInformation, QStringLiteral("Die Datei wurde geändert."),
                                  QStringLiteral("Neu laden"));
            } else {
                ShowFileGone();
            }
            emit FileChangedOnDisk();
        });
    }
    if (!m_watcher->files().isEmpty()) {
        m_watcher->removePaths(m_watcher->files());
    }
    // Qt's watcher cannot name a file whose name is no UTF-8; such a file goes unwatched.
    if (NativePath::QtCanReach(m_file.Text()) && QFileInfo::exists(m_file.Text())) {
        m_watcher->addPath(m_file.Text());
    }
}

void TMDIChild::ShowFileGone()
{
    m_noticeButton = TNoticeButton::nbNone;
    m_noticeBar->Show(TNoticeBar::TLevel::nlWarning, QStringLiteral("Die Datei wurde gelöscht."));
}

bool TMDIChild::HasFormPicture() const { return m_isForm || IsFormFileName(m_file.Native()); }

void TMDIChild::ShowFormPreview(bool show)
{
    if (show && !HasFormPicture()) {
        return;
    }
    if (show && m_preview == nullptr) {
        // Stacked only now, so a window that never shows a picture holds its view alone
        // under the notice line.
        QLayout* pane = m_editor->parentWidget()->layout();
        m_faces = new QStackedWidget(m_editor->parentWidget());
        delete pane->replaceWidget(m_editor, m_faces);
        m_faces->addWidget(m_editor);
        m_preview = new TFormPreview(m_faces);
        m_faces->addWidget(m_preview);
        m_faces->show();
        m_preview->SetZoom(m_fontSize > 0 ? static_cast<double>(m_fontSize) / TViewStyle::kDefaultPointSize : 1.0);
        m_preview->LoadForm(m_file.Native());
        SelectObjectOfCaret();
        connect(m_preview, &TFormPreview::ControlClicked, this, &TMDIChild::SelectObjectLine);
    }
    if (m_faces == nullptr) {
        return;
    }
    QWidget* face = show ? static_cast<QWidget*>(m_preview->Canvas()) : static_cast<QWidget*>(m_editor);
    m_faces->setCurrentWidget(show ? static_cast<QWidget*>(m_preview) : static_cast<QWidget*>(m_editor));
    face->setFocus();
    if (show && !m_preview->Message().isEmpty()) {
        emit StatusText(m_preview->Message());
    }
}

bool TMDIChild::FormPreviewShown() const { return m_faces != nullptr && m_faces->currentWidget() == m_preview; }

void TMDIChild::SelectObjectOfCaret()
{
    if (m_preview != nullptr) {
        m_preview->SelectObjectAtLine(m_editor->CaretXY().Line);
    }
}

void TMDIChild::SelectObjectLine(int line, const QString& description)
{
    if (line > 0 && line <= m_editor->Lines().Count()) {
        // The whole header line, so the text face shows which object it is once the reader turns back.
        const int end = static_cast<int>(m_editor->Lines().Line(line - 1).size()) + 1;
        m_editor->SetSelection({1, line}, {end, line});
    }
    emit StatusText(description);
}

void TMDIChild::SetCodingChoice(TCodingChoice choice)
{
    if (Loading()) {
        m_coding.SetChoice(choice); // applied when the text is there
        return;
    }
    if (choice != m_coding.Choice()) {
        m_coding.Choose(*m_editor, choice, m_file.Native(), m_isForm);
        WithdrawCodingOffer();
        emit DocumentShown();
    }
}

void TMDIChild::OfferDetectedCoding(bool offer)
{
    m_offerCoding = offer;
    if (!offer) {
        WithdrawCodingOffer();
    }
}

void TMDIChild::OfferCoding()
{
    // A missing file, a damaged form or a cancelled load matter more than the coding.
    if (!m_offerCoding || !Notice().isEmpty()) {
        return;
    }
    const std::optional<TTextCoding> coding = m_coding.Suggestion(*m_editor);
    if (!coding) {
        return;
    }
    m_offeredCoding = *coding;
    m_noticeButton = TNoticeButton::nbOfferCoding;
    const QString name = QString::fromUtf8(coding->DisplayName().data(), static_cast<qsizetype>(coding->DisplayName().size()));
    m_noticeBar->Show(TNoticeBar::TLevel::nlInformation, QStringLiteral("Diese Datei ist vermutlich %1.").arg(name),
                      QStringLiteral("Als %1 anzeigen").arg(name), QStringLiteral("Immer automatisch erkennen"));
}

void TMDIChild::WithdrawCodingOffer()
{
    if (m_noticeButton == TNoticeButton::nbOfferCoding) {
        m_noticeButton = TNoticeButton::nbNone;
        m_noticeBar->Clear();
    }
}

void TMDIChild::SetFontSize(int fontSize)
{
    m_editor->SetFontSize(fontSize);
    // The zoom keys enlarge the picture as they do the text.
    m_fontSize = fontSize;
    if (m_preview != nullptr) {
        m_preview->SetZoom(static_cast<double>(fontSize) / TViewStyle::kDefaultPointSize);
    }
}

TBufferCoord TMDIChild::CaretXY() const { return m_editor->CaretXY(); }

int TMDIChild::LineCount() const { return m_editor->Lines().Count(); }

const TLineList& TMDIChild::Lines() const { return m_editor->Lines(); }

void TMDIChild::GotoLine(int line)
{
    m_editor->GotoLine(line);
    m_editor->setFocus();
}

void TMDIChild::ShowRange(TBufferCoord begin, TBufferCoord end)
{
    if (Loading()) {
        m_selectAfterLoad = [this, begin, end] { m_editor->SetSelection(begin, end); };
    } else {
        m_editor->SetSelection(begin, end);
    }
    m_editor->setFocus();
}

void TMDIChild::SelectMatch(TBufferCoord start, int length)
{
    if (Loading()) {
        m_selectAfterLoad = [this, start, length] { SelectMatch(start, length); };
        return;
    }
    // The file's bytes may be shown converted.
    const TBufferCoord shownStart = m_coding.ToShown(*m_editor, start);
    const TBufferCoord shownEnd = m_coding.ToShown(*m_editor, {start.Char + length, start.Line});
    m_editor->SelectMatch(shownStart, shownEnd.Char - shownStart.Char);
}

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
