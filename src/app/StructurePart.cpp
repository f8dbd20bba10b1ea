// The structure part: the "Struktur" panel, go to declaration, between declaration and body, back and forward.
#include "app/StructurePart.h"

#include "app/ActiveDocument.h"
#include "app/Application.h"
#include "app/BackForwardButtons.h"
#include "app/PanelDocks.h"
#include "app/PartHost.h"
#include "app/ProjectPanel.h"
#include "app/StructurePanel.h"
#include "code/DeclarationFinder.h"
#include "code/IdentifierAt.h"
#include "code/JumpHistory.h"
#include "project/DirectoryCache.h"
#include "project/UnitResolver.h"
#include "shell/ChildWin.h"
#include "shell/FilePath.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <utility>

namespace {

// Joins the structure panel, the declaration finder and the jump history to the host window. The
// active document drives the panel, and the panel's rows, clicks in the text and the command
// actions come back here as jumps. These meet in JumpTo, which notes the caret, lets the host show
// the file, selects the range and records both places; WalkJumps replays such places without
// recording. Cached units are dropped when the project panel finishes a walk or ForgetUnits is
// called, so later lookups read them again.
TBufferCoord CoordOf(TCodePos pos) { return {pos.column + 1, pos.line + 1}; }

TCodePos PosOf(TBufferCoord coord) { return {coord.Line - 1, coord.Char - 1}; }

// The wait cursor while a lookup reads units from disk.
class TBusyCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. The destructor gives it
    // even when a lookup throws, and a copy would give it twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// The host must already have its active document and its command actions, since both are connected
// here. The resolver functions hold the project panel by reference, so it has to live as long as
// lookups can run.
TStructurePart::TStructurePart(TPartHost& host, TProjectPanel& projects, QWidget* window)
    : QObject(window),
      m_host(host),
      m_declarations(std::make_unique<TDeclarationFinder>(
          // Through the opened folder or project, asked each time: a new walk brings a new resolver.
          [&projects](std::string_view name, std::string_view from) {
              return projects.UnitResolver()->Resolve(name, std::string(from));
          },
          [&projects](std::string_view name, std::string_view from) {
              return projects.UnitResolver()->ResolveInclude(name, std::string(from));
          })),
      m_jumps(std::make_unique<TJumpHistory>())
{
    // The window owns the panel as its Qt parent; the pointer here does not delete it.
    m_structurePanel = new TStructurePanel(window);
    // Hidden from the start, so the panel reads nothing until it is shown or a command asks for
    // the outline.
    m_structurePanel->Dock()->hide();
    connect(m_structurePanel, &TStructurePanel::JumpRequested, this, [this](TBufferCoord begin, TBufferCoord end) {
        RunGuarded([this, begin, end] {
            if (const TMDIChild* child = ActiveMdiChild()) {
                // The panel follows the active document, so its ranges belong to the active
                // window's file.
                JumpTo(child->File(), begin, end);
            }
        });
    });
    const TActiveDocument* active = m_host.ActiveDocument();
    // The panel gets each change of the active window directly and needs no call from this part.
    connect(active, &TActiveDocument::Changed, m_structurePanel, &TStructurePanel::Follow);
    connect(active, &TActiveDocument::DeclarationClicked, this, [this](TBufferCoord at) {
        RunGuarded([this, at] {
            // The click brings only a position; the window is asked for when the handler runs and
            // may be gone by then.
            if (TMDIChild* child = ActiveMdiChild()) {
                GotoDeclarationAt(child, at);
            }
        });
    });
    // Units may resolve elsewhere now.
    connect(&projects, &TProjectPanel::Finished, this, [this] { m_declarations->Clear(); });

    const auto handle = [this](TCommandId id, void (TStructurePart::*handler)()) {
        // Guarded wraps the handler for a command in the way RunGuarded wraps the panel's jumps
        // and the clicks above.
        connect(m_host.Command(id), &QAction::triggered, this, Guarded(this, handler));
    };
    handle(TCommandId::GotoDeclaration, &TStructurePart::GotoDeclarationExecute);
    handle(TCommandId::GotoDeclarationOrBody, &TStructurePart::GotoDeclarationOrBodyExecute);
    handle(TCommandId::GotoBack, &TStructurePart::GotoBackExecute);
    handle(TCommandId::GotoForward, &TStructurePart::GotoForwardExecute);
    auto* sideButtons = new TBackForwardButtons(window);
    connect(sideButtons, &TBackForwardButtons::Back, this, [this] {
        // The side buttons go through the action, so they obey its enabled state and share its
        // handler.
        if (m_host.Command(TCommandId::GotoBack)->isEnabled()) {
            m_host.Command(TCommandId::GotoBack)->trigger();
        }
    });
    connect(sideButtons, &TBackForwardButtons::Forward, this, [this] {
        if (m_host.Command(TCommandId::GotoForward)->isEnabled()) {
            m_host.Command(TCommandId::GotoForward)->trigger();
        }
    });
}

TStructurePart::~TStructurePart() = default;

void TStructurePart::SetSettings(TViewerSettings* settings)
{
    // The dock is added before the panel's own settings are restored.
    m_host.PanelDocks()->AddPanel(m_structurePanel->Dock(), Qt::RightDockWidgetArea, TPanelStart::psAsLastRun);
    m_structurePanel->SetSettings(settings);
}

void TStructurePart::ForgetUnits() { m_declarations->Clear(); }

// Gives nullptr when no document window is active, and callers check for that.
TMDIChild* TStructurePart::ActiveMdiChild() const { return m_host.ActiveDocument()->Window(); }

void TStructurePart::GotoDeclarationExecute()
{
    if (TMDIChild* child = ActiveMdiChild()) {
        GotoDeclarationAt(child, child->CaretXY());
    }
}

void TStructurePart::GotoDeclarationAt(TMDIChild* child, TBufferCoord at)
{
    const TLineList& lines = child->Lines();
    const std::string_view line =
        at.Line >= 1 && at.Line <= lines.Count() ? lines.Line(at.Line - 1) : std::string_view();
    // Char counts from 1 and the offset from 0, so Char 5 looks at offset 4; a Char of 0 or less
    // is held at 0. Equal ends mean that no identifier was found.
    const auto [begin, end] = IdentifierAt(line, static_cast<std::size_t>(std::max(at.Char - 1, 0)));
    if (begin == end) {
        m_host.StatusBar()->showMessage(QStringLiteral("Am Cursor steht kein Bezeichner"));
        return;
    }
    // Latin-1 takes one character per byte, which is enough here because the name only appears in
    // the message.
    const QString name = QString::fromLatin1(line.substr(begin, end - begin));
    std::optional<TCodeLocation> found;
    if (!child->IsForm()) {
        // Lives only in this block, so the normal cursor is back before a message is shown or a
        // file opened.
        const TBusyCursor busy;
        // The window's own lines go in along with its path, so the lookup starts from the text on
        // screen.
        found = m_declarations->Find(child->File().Native(), lines,
                                     TCodePos{at.Line - 1, static_cast<std::int32_t>(begin)});
    }
    if (!found) {
        m_host.StatusBar()->showMessage(QStringLiteral("Keine Deklaration von „%1“ gefunden").arg(name));
        return;
    }
    m_host.StatusBar()->clearMessage();
    JumpTo(TFilePath::FromNative(found->path), CoordOf(found->begin), CoordOf(found->end));
}

void TStructurePart::GotoDeclarationOrBodyExecute()
{
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    // Holding the shared outline keeps the symbols valid even if the panel replaces its own while
    // this runs.
    const std::shared_ptr<const TUnitOutline> outline = m_structurePanel->OutlineOf(child);
    const std::vector<TCodeSymbol> none;
    const std::vector<TCodeSymbol>& symbols = outline ? outline->symbols : none;
    // The routine the caret stands in or on, going out of nested routines to one with a partner.
    int symbol = outline ? outline->SymbolAt(PosOf(child->CaretXY())) : -1;
    // Both conditions count: a type or a routine without a partner is passed over for what
    // encloses it. From a local routine without a partner inside a method body, the walk reaches
    // the method and jumps to its declaration.
    while (symbol >= 0 && !(IsRoutineKind(symbols[static_cast<std::size_t>(symbol)].kind) &&
                            symbols[static_cast<std::size_t>(symbol)].paired >= 0)) {
        symbol = symbols[static_cast<std::size_t>(symbol)].parent;
    }
    if (symbol < 0) {
        m_host.StatusBar()->showMessage(QStringLiteral("Am Cursor steht keine Routine mit Deklaration und Rumpf"));
        return;
    }
    // The value in paired is an index into the same list, so it needs no search by name.
    const TCodeSymbol& partner = symbols[static_cast<std::size_t>(symbols[static_cast<std::size_t>(symbol)].paired)];
    m_host.StatusBar()->clearMessage();
    JumpTo(child->File(), CoordOf(partner.nameBegin), CoordOf(partner.nameEnd));
}

TJumpPlace TStructurePart::Here() const
{
    const TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return {};
    }
    return {child->File().Native(), PosOf(child->CaretXY())};
}

void TStructurePart::JumpTo(const TFilePath& path, TBufferCoord begin, TBufferCoord end)
{
    // Read first, because showing the file can change which window is active.
    const TJumpPlace from = Here();
    m_host.ShowDocument(path);
    TMDIChild* target = ActiveMdiChild();
    // If no window is active after the request, nothing is selected or recorded.
    if (target == nullptr) {
        return;
    }
    target->ShowRange(begin, end);
    // The first file opened from an empty frame has no starting place, and an empty path must not
    // enter the history.
    if (!from.path.empty()) {
        // The caret ends after the name, and that is where coming back finds it.
        m_jumps->Record(from, TJumpPlace{target->File().Native(), PosOf(end)});
    }
    // Runs after recording, so the back and forward actions match the new history.
    m_host.UpdateCommand(TCommandId::GotoBack);
    m_host.UpdateCommand(TCommandId::GotoForward);
}

void TStructurePart::WalkJumps(bool back)
{
    // A place shows when its window is open, or its file can be opened again.
    const auto usable = [this](const TJumpPlace& place) {
        // Paths are compared in the native form that Here stores, and an open document counts
        // without a look at the disk.
        for (QMdiSubWindow* window : m_host.MdiChildren()) {
            const auto* child = qobject_cast<TMDIChild*>(window);
            if (child != nullptr && child->File().Native() == place.path) {
                return true;
            }
        }
        return IsRegularFile(place.path);
    };
    const TJumpPlace here = Here();
    // The history calls usable to pass over places that cannot be shown, so one step may go past
    // several entries.
    const std::optional<TJumpPlace> place = back ? m_jumps->Back(here, usable) : m_jumps->Forward(here, usable);
    m_host.UpdateCommand(TCommandId::GotoBack);
    m_host.UpdateCommand(TCommandId::GotoForward);
    if (!place) {
        return;
    }
    // Calling JumpTo here would record the walk itself as a jump.
    m_host.ShowDocument(TFilePath::FromNative(place->path));
    if (TMDIChild* target = ActiveMdiChild()) {
        // The same position for both ends sets the caret where it stood, with nothing selected.
        target->ShowRange(CoordOf(place->pos), CoordOf(place->pos));
    }
}

void TStructurePart::GotoBackExecute() { WalkJumps(true); }

void TStructurePart::GotoForwardExecute() { WalkJumps(false); }
