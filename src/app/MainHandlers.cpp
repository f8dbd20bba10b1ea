// What the main window's commands do: files, editing, finding, view options, windows.
#include "app/Main.h"

#include "app/CodingMenu.h"
#include "app/FindCommand.h"
#include "app/FindDialog.h"
#include "app/GotoLineDialog.h"
#include "app/OpenDialog.h"
#include "app/SearchResultsPanel.h"
#include "app/StructurePart.h"
#include "app/WindowArrangement.h"
#include "shell/About.h"
#include "project/FormPartner.h"
#include "project/ProjectEntry.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"
#include "shell/LoadTuning.h"
#include "shell/ViewerSettings.h"
#include "view/TextView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

// Carries out the main window's commands, mostly by looking up the document window concerned and
// passing the work on to it, its editor or a helper object. The lookup is made afresh on each
// command and may yield null, which usually means nothing happens, though finding still runs
// without a view and a coding choice becomes the default. View options are members flipped here
// first, after which the menu check marks and the open windows are made to match. Commands that
// change what can run next end with UpdateActions or ShowActiveCoding.
void TMainForm::FileOpen2Execute()
{
    // Made on first use and then kept, owned by the window, so later calls show the same dialog
    // object again.
    if (m_openDialog == nullptr) {
        m_openDialog = new TOpenDialog(this);
    }
    if (m_openDialog->exec() != QDialog::Accepted) {
        return;
    }
    OpenDocuments(m_openDialog->selectedFiles());
}

void TMainForm::FileCloseExecute()
{
    if (QMdiSubWindow* window = m_mdiArea->currentSubWindow()) {
        window->close();
    }
}

void TMainForm::FileExit2Execute() { close(); }

void TMainForm::FileReloadExecute()
{
    if (TMDIChild* child = ActiveMdiChild()) {
        child->Reload();
        // Comes after Reload, so if reloading throws, the units are not forgotten.
        m_structurePart->ForgetUnits();
    }
}

void TMainForm::ViewFormPreviewExecute()
{
    if (TMDIChild* child = ActiveMdiChild(); child != nullptr && child->HasFormPicture()) {
        child->ShowFormPreview(!child->FormPreviewShown());
        // Reads the state back instead of storing the requested one, so the memory matches what
        // really shows. ViewFormPartnerExecute uses it to decide how a form comes up.
        m_formPictureLastUsed = child->FormPreviewShown();
    }
    UpdateActions();
}

void TMainForm::ViewFormPartnerExecute()
{
    const TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    const std::string& path = child->File().Native();
    if (const std::optional<std::string> partner = FindFormPartner(path)) {
        ShowDocument(TFilePath::FromNative(*partner));
        // Asked again because ShowDocument may have brought another window to the front, while
        // `child` still points at the one the command started from. The picture is only ever
        // switched on here: going from a form to its unit fails IsForm and changes nothing.
        TMDIChild* form = ActiveMdiChild();
        if (m_formPictureLastUsed && form != nullptr && form->IsForm() && !form->FormPreviewShown()) {
            form->ShowFormPreview(true);
            UpdateActions();
        }
        return;
    }
    statusBar()->showMessage(IsFormFileName(path) ? QStringLiteral("Keine Unit zu diesem Formular gefunden")
                                                  : QStringLiteral("Kein Formular zu dieser Unit gefunden"));
}

void TMainForm::FileCancelLoadExecute()
{
    // The load first: it is what the reader is looking at.
    if (TMDIChild* child = ActiveMdiChild(); child != nullptr && child->Loading()) {
        // One call stops one thing. With a load and a search both running, the first call cancels
        // the load, and a later one reaches the search once Loading() is false.
        child->CancelLoad();
    } else if (SearchResultsPanel()->Running()) {
        SearchResultsPanel()->Cancel();
    }
}

void TMainForm::EditCopy2Execute()
{
    if (TMDIChild* child = FocusedChild()) {
        child->Editor()->CopyToClipboard();
    }
}

void TMainForm::EditSelectAll1Execute()
{
    if (TMDIChild* child = FocusedChild()) {
        child->Editor()->SelectAll();
    }
}

void TMainForm::EditFindExecute()
{
    // A selection within one line is most likely what the reader wants to look for.
    if (const TMDIChild* child = ActiveMdiChild()) {
        // Without such a selection the dialog keeps the text it had. Longer selections are cut to
        // kMaxFindText characters.
        if (const QString selected = child->Editor()->SelectionInOneLine(); !selected.isEmpty()) {
            m_findDialog1->SetFindText(selected.left(TFindDialog::kMaxFindText));
        }
    }
    m_findDialog1->Execute();
}

void TMainForm::FindDialog1Find()
{
    // The dialog outlives the last document window; then there is no view to search.
    TMDIChild* child = ActiveMdiChild();
    ShowFindResult(m_findCommand->Find(m_findDialog1->FindText(), m_findDialog1->Options(),
                                       child != nullptr ? child->Editor() : nullptr));
}

void TMainForm::EditFindNextExecute() { FindAgain(true); }

void TMainForm::EditFindPreviousExecute() { FindAgain(false); }

void TMainForm::FindAgain(bool down)
{
    // With nothing to repeat, the dialog opens instead and the direction asked for is dropped.
    if (!m_findCommand->HasLastSearch()) {
        EditFindExecute();
        return;
    }
    TMDIChild* child = ActiveMdiChild();
    // Only direction and view are passed: the text and options are those of the last search, not
    // what the dialog holds now.
    ShowFindResult(m_findCommand->FindAgain(down, child != nullptr ? child->Editor() : nullptr));
}

void TMainForm::ShowFindResult(bool found)
{
    // Only a hit moves the dialog, away from the selection that marks the match; after a miss it
    // stays put.
    if (const TMDIChild* child = ActiveMdiChild(); found && child != nullptr) {
        m_findDialog1->MoveAsideFrom(child->Editor()->SelectionScreenRect());
    }
}

// Takes ownership and destroys the previous command, whose last search goes with it. The find
// handlers use the pointer unchecked, so a command must be set before they run.
void TMainForm::SetFindCommand(std::unique_ptr<TFindCommand> command) { m_findCommand = std::move(command); }

void TMainForm::EditGotoLineExecute()
{
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    if (m_gotoLineDialog == nullptr) {
        m_gotoLineDialog = new TGotoLineDialog(this);
    }
    // The dialog is reused across documents, so line count and caret line are set before each
    // showing.
    m_gotoLineDialog->Prepare(child->LineCount(), child->CaretXY().Line);
    if (m_gotoLineDialog->exec() == QDialog::Accepted) {
        child->GotoLine(m_gotoLineDialog->Line());
    }
}

void TMainForm::ViewWordWrapExecute()
{
    m_wrapLines = !m_wrapLines;
    ViewWordWrap()->setChecked(m_wrapLines);
    // Wrapping is one setting for the whole window, so every open document follows, not just the
    // active one.
    for (QMdiSubWindow* window : MdiChildren()) {
        if (auto* child = qobject_cast<TMDIChild*>(window)) {
            child->Editor()->SetWordWrap(m_wrapLines);
        }
    }
}

// Keeps the load tuning, the coding menu and the check mark in step. It stores nothing, so it can
// be called without writing the settings.
void TMainForm::ReadEveryFormKind(bool every)
{
    m_loadTuning->formNames = every ? TFormNames::fnEvery : TFormNames::fnClassic;
    m_codingMenu->SetLazarusFormsUtf8(every);
    ViewEveryFormKind()->setChecked(every);
}

void TMainForm::ViewEveryFormKindExecute()
{
    // Windows open now keep how they read their file; the next ones, and F5, read the new way.
    ReadEveryFormKind(m_loadTuning->formNames != TFormNames::fnEvery);
    if (m_viewerSettings) {
        // Written from the value just switched: from fnClassic the command goes to fnEvery and
        // stores 1, and the next call stores 0. Without settings the choice still holds for this
        // run.
        m_viewerSettings->WriteInteger(kFormsSection, kEveryKindKey, m_loadTuning->formNames == TFormNames::fnEvery ? 1 : 0);
    }
}

void TMainForm::ViewSaveFormPosExecute()
{
    m_saveFormPos = !m_saveFormPos;
    ViewSaveFormPos()->setChecked(m_saveFormPos);
    // Switching off deletes what was stored at once; switching on writes nothing here.
    if (!m_saveFormPos) {
        DeleteStoredSettings();
    }
}

void TMainForm::HelpAboutExecute()
{
    // A fresh box each time, without owner; it goes when it closes, also on an error.
    TAboutBox aboutBox;
    aboutBox.exec();
}

void TMainForm::WindowCascade2Execute() { CascadeWindows(*m_mdiArea); }

void TMainForm::WindowTileHorizontal2Execute() { TileWindows(*m_mdiArea, Qt::Horizontal); }

void TMainForm::WindowTileVertical2Execute() { TileWindows(*m_mdiArea, Qt::Vertical); }

void TMainForm::WindowCloseAllExecute() { m_mdiArea->closeAllSubWindows(); }

void TMainForm::WindowMinimizeAll2Execute()
{
    // The list is taken once, so the order, last window to first, holds even as minimizing changes
    // which window is active.
    const QList<QMdiSubWindow*> windows = MdiChildren();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->showMinimized();
    }
}

void TMainForm::ChooseCoding(TCodingChoice choice)
{
    // With a document in front the choice concerns that file alone and the default stays; only
    // with none does it become the default.
    if (TMDIChild* child = ActiveMdiChild()) {
        ChooseCodingFor(child, choice);
        return;
    }
    m_codingMenu->SetDefault(choice);
    ShowActiveCoding();
}

void TMainForm::ChooseCodingFor(TMDIChild* child, TCodingChoice choice)
{
    try {
        child->SetCodingChoice(choice);
    } catch (...) {
        ShowActiveCoding(); // the menu shows the coding that stayed
        throw;
    }
    // Reached only when SetCodingChoice did not throw, so a choice that failed is never remembered
    // for the file.
    m_codingMenu->RememberFor(child->File().Native(), choice);
    child->OfferDetectedCoding(false);
    ShowActiveCoding();
}

void TMainForm::CodingForAll()
{
    const TMDIChild* active = ActiveMdiChild();
    GiveEveryWindow(active != nullptr ? active->Coding().Choice() : m_codingMenu->Default());
}

void TMainForm::GiveEveryWindow(TCodingChoice choice)
{
    // Set before the windows are switched, so the default and the open documents end up with the
    // same choice.
    m_codingMenu->SetDefault(choice);
    for (QMdiSubWindow* window : MdiChildren()) {
        if (auto* child = qobject_cast<TMDIChild*>(window)) {
            // A file's own choice would outlive this one when it is opened again.
            m_codingMenu->ForgetFor(child->File().Native());
            child->SetCodingChoice(choice);
            child->OfferDetectedCoding(true);
        }
    }
    ShowActiveCoding();
}
