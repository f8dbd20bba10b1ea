// Names for the main window's commands, so that its parts and tests can ask for one.
#pragma once

#include <cstdint>

// In the order the window holds its actions.
enum class TCommandId : std::uint8_t {
    EditCopy2,
    EditSelectAll1,
    WindowCascade2,
    WindowTileHorizontal2,
    WindowTileVertical2,
    WindowMinimizeAll2,
    FileOpen2,
    FileExit2,
    FileClose,
    HelpAbout,
    EditFind,
    ViewWordWrap,
    ViewSaveFormPos,
    EditFindNext,
    EditFindPrevious,
    EditGotoLine,
    FileReload,
    WindowCloseAll,
    FileCancelLoad,
    FileOpenFolder,
    ViewFormPartner,
    ViewFormPreview,
    GotoDeclaration,
    GotoDeclarationOrBody,
    GotoBack,
    GotoForward,
    SearchFindInFiles,
    SearchNextResult,
    SearchPreviousResult,
    ViewEveryFormKind,
    Count
};
