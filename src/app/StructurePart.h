// The main window's structure part: the "Struktur" panel, go to declaration, declaration and body, back and forward.
#pragma once

#include "search/BufferCoord.h"

#include <QObject>

#include <memory>

class QWidget;
class TDeclarationFinder;
class TFilePath;
class TJumpHistory;
class TMDIChild;
class TPartHost;
class TProjectPanel;
class TStructurePanel;
class TViewerSettings;
struct TJumpPlace;

// Owns the "Struktur" panel, which follows the active document window, the
// declaration finder (its units found through the project panel's resolver) and the
// jump history, and runs the jump commands (the window makes the actions; this
// connects them, and the mouse's side buttons too). Every jump shows its file through
// the window (ShowDocument).
class TStructurePart : public QObject {
    Q_OBJECT
public:
    TStructurePart(TPartHost& host, TProjectPanel& projects, QWidget* window);
    ~TStructurePart() override;
    TStructurePart(const TStructurePart&) = delete;
    TStructurePart& operator=(const TStructurePart&) = delete;

    TStructurePanel* Panel() const { return m_structurePanel; }
    // Where go-to jumps came from, for back and forward.
    const TJumpHistory& JumpHistory() const { return *m_jumps; }

    // Docks the panel (hidden until shown once, then as the last run left it) and
    // keeps its grouping there.
    void SetSettings(TViewerSettings* settings);
    // Files changed on disk: units read for go to declaration are read again.
    void ForgetUnits();

private:
    // Alt+Up: the declaration of the identifier at the caret, in this unit or a used one.
    void GotoDeclarationExecute();
    // Ctrl+Shift+Up/Down: from a method's declaration to its body and back.
    void GotoDeclarationOrBodyExecute();
    // Alt+Left / Alt+Right: through the places of the jumps before.
    void GotoBackExecute();
    void GotoForwardExecute();
    // Ctrl+click and Alt+Up: looks up what stands at `at` in the window's text and jumps
    // there, or says in the status bar that there is no declaration.
    void GotoDeclarationAt(TMDIChild* child, TBufferCoord at);
    // Selects begin..end (0-based) in the file's window, opening it when needed, and
    // records the jump from where the active window's caret stood.
    void JumpTo(const TFilePath& path, TBufferCoord begin, TBufferCoord end);
    // The active window's file and caret; empty path without a window.
    TJumpPlace Here() const;
    // Back or forward until a place can be shown; places in files that are gone are dropped.
    void WalkJumps(bool back);
    TMDIChild* ActiveMdiChild() const;

    TPartHost& m_host;
    TStructurePanel* m_structurePanel = nullptr;
    std::unique_ptr<TDeclarationFinder> m_declarations;
    std::unique_ptr<TJumpHistory> m_jumps;
};
