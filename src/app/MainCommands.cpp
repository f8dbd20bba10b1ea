// The table of the main window's commands and how an action is made from a row.
#include "app/MainCommands.h"

#include "app/ImageList.h"
#include "app/Main.h"

#include <QAction>
#include <QWidget>

#include <array>

namespace {

using enum TCommandId;
using enum TCommandEnabled;

// Describes the commands of the main window as constant rows and turns a row into a QAction.
// MainCommands() gives the whole table for walking through, MainCommand() picks one row by its id,
// and CreateCommandAction() copies a row's caption, category, shortcuts, icon, hint and checkable
// flag into a new action. The row's enabling condition and its handler are not applied there, so
// connecting and enabling the action is left to the code that holds the row. Rows use kNone for an
// unused shortcut place, and CreateCommandAction() drops it by comparing with Qt::Key_unknown.
constexpr QKeyCombination kNone(Qt::Key_unknown);

// The position of a row matters: MainCommand() uses the numeric value of the id as the index, so
// the rows must stand in the order of TCommandId, and a new command goes in at the same place in
// both. A row reads: id, category, caption, main shortcut, extra shortcut, image index (-1 for no
// icon), hint, checkable, enabling condition, handler. A handler of nullptr means the row names no
// slot of TMainForm, so code that connects handlers must allow for it.
const std::array<TCommandSpec, static_cast<std::size_t>(TCommandId::Count)> kCommands = {{
    {EditCopy2, "Bearbeiten", "&Kopieren", Qt::CTRL | Qt::Key_C, kNone, 1,
     "Kopieren|Markiertes Objekt in die Zwischenablage kopieren", false, ceFocusedSelection,
     &TMainForm::EditCopy2Execute},
    {EditSelectAll1, "Bearbeiten", "Alles &markieren", Qt::CTRL | Qt::Key_A, kNone, -1,
     "Alles markieren|Markiert das gesamte Dokument", false, ceFocusedView, &TMainForm::EditSelectAll1Execute},
    {WindowCascade2, "Fenster", "Ü&berlappend", kNone, kNone, 5, "Überlappend", false, ceAnyWindow,
     &TMainForm::WindowCascade2Execute},
    {WindowTileHorizontal2, "Fenster", "Hori&zontal anordnen", kNone, kNone, 9, "Horizontal anordnen", false,
     ceAnyWindow, &TMainForm::WindowTileHorizontal2Execute},
    {WindowTileVertical2, "Fenster", "&Vertikal anordnen", kNone, kNone, 6, "Vertikal anordnen", false, ceAnyWindow,
     &TMainForm::WindowTileVertical2Execute},
    {WindowMinimizeAll2, "Fenster", "&Alle verkleinern", kNone, kNone, -1, "Alle verkleinern", false, ceAnyWindow,
     &TMainForm::WindowMinimizeAll2Execute},
    {FileOpen2, "Datei", "Ö&ffnen...", Qt::CTRL | Qt::Key_O, kNone, 2, "Öffnen|Vorhandene Datei öffnen", false,
     ceAlways, &TMainForm::FileOpen2Execute},
    {FileExit2, "Datei", "&Beenden", Qt::CTRL | Qt::Key_Q, kNone, 3, "Beenden|Anwendung beenden", false, ceAlways,
     &TMainForm::FileExit2Execute},
    // Ctrl+F4 as well, as a multiple-document frame closes its active window; the menu shows Strg+W.
    {FileClose, "Datei", "Schie&ßen", Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4, -1, "", false, ceAnyWindow,
     &TMainForm::FileCloseExecute},
    {HelpAbout, "Hilfe", "Info...", kNone, kNone, 8, "", false, ceAlways, &TMainForm::HelpAboutExecute},
    {EditFind, "Bearbeiten", "Suchen...", Qt::CTRL | Qt::Key_F, kNone, 7, "", false, ceAnyWindow,
     &TMainForm::EditFindExecute},
    {ViewWordWrap, "Ansicht", "Zeilenumbruch", kNone, kNone, -1, "", true, ceAlways, &TMainForm::ViewWordWrapExecute},
    {ViewSaveFormPos, "Ansicht", "Fensterposition merken", kNone, kNone, -1, "", true, ceAlways,
     &TMainForm::ViewSaveFormPosExecute},
    {EditFindNext, "Bearbeiten", "&Weitersuchen", QKeyCombination(Qt::Key_F3), kNone, -1,
     "Weitersuchen|Sucht den letzten Suchbegriff weiter nach unten", false, ceAnyWindow,
     &TMainForm::EditFindNextExecute},
    {EditFindPrevious, "Bearbeiten", "&Rückwärts weitersuchen", Qt::SHIFT | Qt::Key_F3, kNone, -1,
     "Rückwärts weitersuchen|Sucht den letzten Suchbegriff weiter nach oben", false, ceAnyWindow,
     &TMainForm::EditFindPreviousExecute},
    {EditGotoLine, "Bearbeiten", "&Gehe zu Zeile...", Qt::CTRL | Qt::Key_G, kNone, -1,
     "Gehe zu Zeile|Setzt den Cursor auf die Zeile mit der eingegebenen Nummer", false, ceAnyWindow,
     &TMainForm::EditGotoLineExecute},
    {FileReload, "Datei", "&Neu laden", QKeyCombination(Qt::Key_F5), kNone, -1,
     "Neu laden|Liest die Datei erneut ein und bleibt an derselben Stelle", false, ceAnyWindow,
     &TMainForm::FileReloadExecute},
    {WindowCloseAll, "Fenster", "Alle &schließen", Qt::CTRL | Qt::SHIFT | Qt::Key_W, kNone, -1,
     "Alle schließen|Schließt alle Dokumentfenster", false, ceAnyWindow, &TMainForm::WindowCloseAllExecute},
    // Esc stops what runs: the active window's load, else the search in files (the caption follows).
    {FileCancelLoad, "Datei", "Laden &abbrechen", QKeyCombination(Qt::Key_Escape), kNone, -1,
     "Laden abbrechen|Bricht das Einlesen der Datei im aktiven Fenster ab", false, ceStoppable,
     &TMainForm::FileCancelLoadExecute},
    {FileOpenFolder, "Datei", "&Ordner öffnen...", Qt::CTRL | Qt::SHIFT | Qt::Key_O, kNone, -1,
     "Ordner öffnen|Zeigt einen Ordner oder ein Projekt im Fenster „Projekt“", false, ceAlways,
     nullptr},
    {ViewFormPartner, "Ansicht", "&Unit/Formular wechseln", QKeyCombination(Qt::Key_F12), kNone, -1,
     "Unit/Formular wechseln|Wechselt zwischen einer Unit und ihrem Formular", false, ceAnyWindow,
     &TMainForm::ViewFormPartnerExecute},
    // Alt+F12 switches between a form and its text, as form designers do.
    {ViewFormPreview, "Ansicht", "&Formularvorschau", Qt::ALT | Qt::Key_F12, kNone, -1,
     "Formularvorschau|Wechselt zwischen dem Text und dem Bild des Formulars", true, ceActiveForm,
     &TMainForm::ViewFormPreviewExecute},
    // Alt+Up as in Delphi's editor; Ctrl+click does the same in the view.
    {GotoDeclaration, "Ansicht", "Gehe zu &Deklaration", Qt::ALT | Qt::Key_Up, kNone, -1,
     "Gehe zu Deklaration|Springt dorthin, wo der Bezeichner am Cursor deklariert ist (auch Strg+Klick)", false,
     ceAnyWindow, nullptr},
    {GotoDeclarationOrBody, "Ansicht", "Deklaration/Rum&pf wechseln", Qt::CTRL | Qt::SHIFT | Qt::Key_Down,
     Qt::CTRL | Qt::SHIFT | Qt::Key_Up, -1,
     "Deklaration/Rumpf wechseln|Springt von der Deklaration einer Methode zu ihrem Rumpf und zurück", false,
     ceAnyWindow, nullptr},
    {GotoBack, "Ansicht", "Zu&rück", Qt::ALT | Qt::Key_Left, kNone, -1,
     "Zurück|Geht an die Stelle vor dem letzten Sprung zurück (auch die Zurück-Taste der Maus)", false, ceJumpBack,
     nullptr},
    {GotoForward, "Ansicht", "Vor&wärts", Qt::ALT | Qt::Key_Right, kNone, -1,
     "Vorwärts|Geht den zuletzt zurückgenommenen Sprung wieder (auch die Vorwärts-Taste der Maus)", false,
     ceJumpForward, nullptr},
    {SearchFindInFiles, "Suchen", "In &Dateien suchen...", Qt::CTRL | Qt::SHIFT | Qt::Key_F, kNone, -1,
     "In Dateien suchen|Sucht einen Text in allen Dateien eines Ordners", false, ceAlways,
     nullptr},
    {SearchNextResult, "Suchen", "&Nächster Treffer", QKeyCombination(Qt::Key_F4), kNone, -1,
     "Nächster Treffer|Zeigt den nächsten Treffer der Suche in Dateien", false, ceSearchResults,
     nullptr},
    {SearchPreviousResult, "Suchen", "&Vorheriger Treffer", Qt::SHIFT | Qt::Key_F4, kNone, -1,
     "Vorheriger Treffer|Zeigt den vorigen Treffer der Suche in Dateien", false, ceSearchResults,
     nullptr},
    // Off, only .dfm, .nfm and .frm open as forms; the picture is there for every kind either way.
    {ViewEveryFormKind, "Ansicht", "&Alle Formulararten als Formular lesen", kNone, kNone, -1,
     "Alle Formulararten als Formular lesen|Öffnet auch Lazarus-, CLX- und FireMonkey-Formulare (.lfm, .xfm, "
     ".fmx) als Formular: umgewandelt, als Formular hervorgehoben, .lfm als UTF-8",
     true, ceAlways, &TMainForm::ViewEveryFormKindExecute},
}};

} // namespace

// The span refers to the static table and copies nothing, so it and references to its rows stay
// valid while the program runs.
std::span<const TCommandSpec> MainCommands() { return kCommands; }

// The index is not checked: id must be a real command, not TCommandId::Count, which is one past
// the last row.
const TCommandSpec& MainCommand(TCommandId id) { return kCommands[static_cast<std::size_t>(id)]; }

// The new action is a child of owner, which deletes it, so the caller must not keep the pointer
// beyond the owner's life. Each call makes another action, and two with the same shortcut in one
// window would make that key ambiguous for Qt; a command is therefore to be made once per window.
QAction* CreateCommandAction(const TCommandSpec& spec, QWidget* owner)
{
    auto* action = new QAction(QString::fromUtf8(spec.caption), owner);
    // A dynamic property, so that code holding just the action can read its category without going
    // back to the row.
    action->setProperty("category", QString::fromUtf8(spec.category));
    QList<QKeySequence> keys;
    // The main key goes first because a menu shows the first shortcut of the list. FileClose
    // yields Ctrl+W, then Ctrl+F4; WindowCascade2 has kNone twice and ends with an empty list,
    // hence no shortcut.
    for (const QKeyCombination key : {spec.key, spec.extraKey}) {
        if (key.key() != Qt::Key_unknown) {
            keys.append(QKeySequence(key));
        }
    }
    action->setShortcuts(keys);
    // Zero counts as an image index; a negative one leaves the action without an icon.
    if (spec.image >= 0) {
        action->setIcon(ImageListIcon(spec.image));
    }
    // The short part is the tooltip, the long one goes to the status bar.
    const QString hint = QString::fromUtf8(spec.hint);
    // With an empty hint nothing is set: Qt then derives the tooltip from the caption, and the
    // status tip stays empty.
    if (!hint.isEmpty()) {
        // "Kopieren|Markiertes Objekt..." has its bar at index 8: the tooltip takes the first 8
        // characters, the status tip starts at 9. "Überlappend" has no bar, so the whole text
        // serves as both.
        const qsizetype bar = hint.indexOf(u'|');
        action->setToolTip(bar < 0 ? hint : hint.left(bar));
        action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    }
    // A checkable action starts unchecked, as a row holds no initial state; whoever owns the
    // setting has to set the check mark.
    action->setCheckable(spec.checkable);
    // Being its parent does not put the action in the widget's action list. This call does, and it
    // lets the shortcut work even when the action is in no menu or toolbar.
    owner->addAction(action);
    return action;
}
