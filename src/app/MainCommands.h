// The main window's commands as data: caption, keys, hint, icon, handler and when each can run.
#pragma once

#include "app/CommandId.h"

#include <QKeyCombination>

#include <cstdint>
#include <span>

class QAction;
class QWidget;
class TMainForm;

// When a command can run; the window tells from its state in one place.
enum class TCommandEnabled : std::uint8_t {
    ceAlways,
    // At least one document window is open.
    ceAnyWindow,
    // The active document window is reading its file in the background, or a search
    // in files runs: there is something for Esc to stop.
    ceStoppable,
    // A document view has the keyboard focus, and for the second one a selection.
    ceFocusedView,
    ceFocusedSelection,
    // The active document window holds a form file.
    ceActiveForm,
    // The jump history has a place behind / ahead of the reader.
    ceJumpBack,
    ceJumpForward,
    // The search results hold a match to step to.
    ceSearchResults,
};

struct TCommandSpec {
    TCommandId id;
    const char* category;
    const char* caption;
    // Qt::Key_unknown for none. The extra key works too but the menus show the first.
    QKeyCombination key;
    QKeyCombination extraKey;
    // In the image list; -1 for none.
    int image;
    // "Short|long": the tooltip and the status bar's text; empty for none.
    const char* hint;
    bool checkable;
    TCommandEnabled enabled;
    // nullptr for a command of one of the window's parts, which connects it itself.
    void (TMainForm::*handler)();
};

// Every command, indexed by its id.
std::span<const TCommandSpec> MainCommands();
const TCommandSpec& MainCommand(TCommandId id);

// The action for a command, owned by and added to `owner`, so its keys work
// wherever the focus is in the window. The handler is the caller's to connect.
QAction* CreateCommandAction(const TCommandSpec& spec, QWidget* owner);
