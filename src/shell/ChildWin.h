// A document window: one file, read-only, in a view with line numbers and highlighting.
#pragma once

#include "coding/CodingChoice.h"
#include "search/BufferCoord.h"
#include "shell/DocumentCoding.h"
#include "shell/FilePath.h"
#include "shell/TabedMdiChild.h"

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QFileSystemWatcher;
class QStackedWidget;
class TBackgroundLoad;
class TFormPreview;
class TDfmHighlighter;
class TPasHighlighter;
class TTextView;
enum class TLoadOutcome;
struct TLoadTuning;
struct TOpenedDocument;
class TLineList;
class TNoticeBar;
class TStream;
struct TFormFileText;

class TMDIChild : public TTabedMdiChild {
    Q_OBJECT
public:
    // Builds the view and the highlighters; the frame adds and shows the window.
    explicit TMDIChild(QWidget* parent = nullptr);
    // Stops a background load before the view goes.
    ~TMDIChild() override;

    TMDIChild(const TMDIChild&) = delete;
    TMDIChild& operator=(const TMDIChild&) = delete;

    // Owned by the window; it owns the highlighters and the search engine in turn.
    // The frame reads the caret, the selection and the text from the view and gives
    // it the plain view commands (copy, select all, word wrap); the find command
    // searches in it. What also involves the window (its file, load, coding, form
    // picture, a selection that waits for a background load) goes through the
    // operations below.
    TTextView* Editor() const { return m_editor; }
    TPasHighlighter* PasHighlighter() const { return m_pasHighlighter; }
    TDfmHighlighter* DfmHighlighter() const { return m_dfmHighlighter; }

    // Fills the view from the file and binds the highlighter of its kind. A
    // missing file leaves the view empty without a highlighter; a plain file
    // that cannot be opened raises the open error and also leaves it empty, the
    // error's message in the notice line. A
    // large plain file is read in the background: the view stays empty until
    // LoadFinished, and Loading() is true meanwhile.
    void LoadDocument(const TFilePath& file);
    bool Loading() const { return m_load != nullptr; }
    // Stops a background load; the window stays empty, as for a missing file.
    void CancelLoad();
    void SetLoadTuning(const TLoadTuning& tuning);
    // Milliseconds since the load began, and how far it has come.
    qint64 LoadElapsedMs() const { return m_loadClock.isValid() ? m_loadClock.elapsed() : 0; }
    std::uint64_t LoadedBytes() const;
    std::uint64_t LoadTotalBytes() const;
    // The file last given to LoadDocument.
    const TFilePath& File() const { return m_file; }
    // Reads the file again; the caret keeps its place and the view its first
    // visible row, as far as the new text has them. Fails as LoadDocument does.
    void Reload();
    // True from a change of the file on disk until the next load.
    bool ChangedOnDisk() const { return m_changedOnDisk; }

    // The line above the view that says why the window shows what it shows: a
    // missing file, a form that does not convert, a cancelled load, a change on
    // disk. Empty when none is shown; the document itself is never changed by it.
    QString Notice() const;
    TNoticeBar* NoticeBar() const { return m_noticeBar; }
    // The part of a damaged form read before the failure is shown (asked for on the notice).
    bool ShowsPartialForm() const { return m_showsPartialForm; }
    // A form file's window has a second face, the picture of the form.
    bool IsForm() const { return m_isForm; }
    // The file can be shown as a picture: a form document, or a file named as a form of any
    // kind that opened as plain text (.lfm, .xfm, .fmx while those are not read as forms).
    bool HasFormPicture() const;
    // Shows the picture (read from the file the first time) or the text again; only for a form.
    void ShowFormPreview(bool show);
    bool FormPreviewShown() const;
    // Made the first time the picture is shown, then kept; nullptr before.
    TFormPreview* FormPreview() const { return m_preview; }

    // How the window reads its bytes: the choice (one coding, or Automatisch, which
    // detects one for every text loaded), the coding the text is shown in, and whether
    // Automatisch found it in the bytes. A new choice shows the text again at once.
    const TDocumentCoding& Coding() const { return m_coding; }
    void SetCodingChoice(TCodingChoice choice);
    // Whether the window, told a coding that was not chosen for its file, offers in its
    // notice line the coding its bytes point to (CodingOffered, AutomaticCodingRequested)
    // each time it shows a text. Off takes back an offer on show.
    void OfferDetectedCoding(bool offer);
    // The text's size, and the picture's zoom with it.
    void SetFontSize(int fontSize);
    // The caret and the text shown, for the parts that read the document's structure.
    TBufferCoord CaretXY() const;
    int LineCount() const;
    const TLineList& Lines() const;
    // Puts the caret at the start of the 1-based line and gives the view the focus.
    void GotoLine(int line);
    // Selects from begin to end (the caret at end), scrolled into view, and gives the
    // view the focus; while the file is read in the background, once it is shown.
    void ShowRange(TBufferCoord begin, TBufferCoord end);
    // Selects a match found in the file (1-based, bytes) as "Suchen" selects one; a
    // file still being read gets the selection once it is shown.
    void SelectMatch(TBufferCoord start, int length);
    // The document window whose view holds `focus` and is visible in `top`, or nullptr.
    static TMDIChild* WithFocusedView(QWidget* focus, const QWidget* top);

signals:
    // The file was written, replaced or removed since it was loaded; nothing reloads by itself.
    void FileChangedOnDisk();
    // The notice's "Neu laden": the frame reloads, so that a failure is reported as F5's is.
    void ReloadRequested();
    // A background load read more of the file.
    void LoadProgress(qint64 bytesRead, qint64 totalBytes);
    // A background load ended: the document is shown, or the window stays empty
    // (cancelled, or reading failed).
    void LoadFinished();
    // The view's caret or selection moved, or it gained or lost the focus.
    void CaretMoved();
    void SelectionChanged();
    void FocusChanged();
    // Ctrl+wheel over the view: make the text of every view larger or smaller.
    void ZoomRequested(int steps);
    // A line for the status bar, e.g. the control clicked in the form's picture.
    void StatusText(const QString& text);
    // The view has a new text: a load, a reload, a background load that ended or was
    // cancelled (then empty).
    void DocumentShown();
    // Ctrl+click in the view: go to the declaration of what stands at coord.
    void DeclarationClicked(TBufferCoord coord);
    // The notice's "Als … anzeigen": show this window in the coding and keep it for the file.
    void CodingOffered(TCodingChoice choice);
    // The notice's "Immer automatisch erkennen": Automatisch for every window.
    void AutomaticCodingRequested();

protected:
    void FormCreate();
    // The window's close event: a closed document window is destroyed, not hidden.
    void closeEvent(QCloseEvent* event) override;

private:
    // Follows m_fileName; watching again after each change keeps files that are replaced watched.
    void WatchFile();
    // Shows the lines and binds the highlighter of the kind.
    void ShowDocument(TLineList&& lines, TLoadOutcome outcome);
    // Gives the view the lines in the window's coding.
    void ShowLines(TLineList&& lines);
    // Reads the file on the worker: its lines, or for a form its text form.
    void StartBackgroundLoad(std::unique_ptr<TStream> stream, bool form);
    // The form file opened, when it is large enough to convert on the worker.
    std::unique_ptr<TStream> OpenLargeForm(const std::string& path) const;
    // Runs on the GUI thread after each report of the worker.
    void CheckLoad();
    // Converts a form file into lines; a failure leaves them empty and keeps the part read.
    void ReadFormFile(const std::string& path, TLineList& lines);
    void TakeConvertedForm(std::unique_ptr<TFormFileText> converted, TLineList& lines);
    void ShowPartialForm();
    void ShowFileGone();
    void NoticeButtonClicked();
    void SecondNoticeButtonClicked();
    // Offers the coding the text's bytes point to, when nothing else is noticed.
    void OfferCoding();
    void WithdrawCodingOffer();
    // The picture selects the object the caret stands in; a click in it selects the object's line.
    void SelectObjectOfCaret();
    void SelectObjectLine(int line, const QString& description);

    // What the notice's buttons do.
    enum class TNoticeButton { nbNone, nbShowPartialForm, nbReload, nbOfferCoding };

    TTextView* m_editor = nullptr;
    TDocumentCoding m_coding;
    bool m_offerCoding = false;
    TTextCoding m_offeredCoding = kDefaultCoding;
    TNoticeBar* m_noticeBar = nullptr;
    TNoticeButton m_noticeButton = TNoticeButton::nbNone;
    std::unique_ptr<TFormFileText> m_partialForm;
    bool m_showsPartialForm = false;
    // The text and the picture, stacked once the picture is first asked for.
    QStackedWidget* m_faces = nullptr;
    TFormPreview* m_preview = nullptr;
    bool m_isForm = false;
    int m_fontSize = 0;
    TPasHighlighter* m_pasHighlighter = nullptr;
    TDfmHighlighter* m_dfmHighlighter = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    TFilePath m_file;
    bool m_changedOnDisk = false;
    std::unique_ptr<TLoadTuning> m_tuning;
    std::unique_ptr<TBackgroundLoad> m_load;
    QElapsedTimer m_loadClock;
    // Where a reload puts the caret and the first row once the text is there.
    std::optional<std::pair<TBufferCoord, int>> m_placeAfterLoad;
    // The selection ShowRange or SelectMatch asked for while the text was still being read.
    std::function<void()> m_selectAfterLoad;
};
