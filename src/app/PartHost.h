// What a part of the main window may ask of the window: the documents, the commands, the status bar.
#pragma once

#include "app/CommandId.h"

#include <QList>

class QAction;
class QMdiSubWindow;
class QStatusBar;
class QWidget;
class TActiveDocument;
class TFilePath;
class TPanelDocks;

// The main window as its parts see it. A part owns its panel, the handlers of its
// commands and its settings; the window makes every command's action from the one
// command table and places the parts, and a part reaches the rest only through this.
class TPartHost {
public:
    // The window itself, as the owner of a part's dialogs.
    virtual QWidget* Window() = 0;
    // The document window in front, with its reports.
    virtual TActiveDocument* ActiveDocument() const = 0;
    // The document windows in the order they were opened.
    virtual QList<QMdiSubWindow*> MdiChildren() const = 0;
    // Opens the file in a new document window.
    virtual void OpenDocument(const TFilePath& path) = 0;
    // Brings the file's document window to the front, opening it when none shows it.
    virtual void ShowDocument(const TFilePath& path) = 0;
    // The action made for a command; a part connects those it owns.
    virtual QAction* Command(TCommandId id) const = 0;
    // Refreshes whether a command can run, or all of them, after the part's state changed.
    virtual void UpdateCommand(TCommandId id) = 0;
    virtual void UpdateActions() = 0;
    virtual QStatusBar* StatusBar() const = 0;
    // Where side panels are docked.
    virtual TPanelDocks* PanelDocks() const = 0;

protected:
    ~TPartHost() = default;
};
