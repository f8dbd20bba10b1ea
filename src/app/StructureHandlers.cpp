// What the main window does with a unit's structure: go to declaration, between declaration and body, back and forward.
#include "app/Main.h"

#include "app/StructurePanel.h"
#include "code/DeclarationFinder.h"
#include "code/IdentifierAt.h"
#include "code/JumpHistory.h"
#include "project/DirectoryCache.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <utility>

namespace {

// Runs the main window's jumps through source text. A target comes either from the identifier at a
// position or from the outline the structure panel holds, and JumpTo then shows the document,
// selects the name and records where the jump left and arrived. WalkJumps moves through that
// record without adding to it. The editor counts lines and characters from 1 while code positions
// count from 0, and CoordOf and PosOf convert between the two.
TBufferCoord CoordOf(TCodePos pos) { return {pos.column + 1, pos.line + 1}; }

TCodePos PosOf(TBufferCoord coord) { return {coord.Line - 1, coord.Char - 1}; }

// The wait cursor while a lookup reads units from disk.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

void TMainForm::GotoDeclarationExecute()
{
    if (TMDIChild* child = ActiveMdiChild()) {
        GotoDeclarationAt(child, child->CaretXY());
    }
}

void TMainForm::GotoDeclarationAt(TMDIChild* child, TBufferCoord at)
{
    const TLineList& lines = child->Lines();
    // A line number outside the text gives an empty view instead of an index past the end.
    const std::string_view line =
        at.Line >= 1 && at.Line <= lines.Count() ? lines.Line(at.Line - 1) : std::string_view();
    const auto [begin, end] = IdentifierAt(line, static_cast<std::size_t>(std::max(at.Char - 1, 0)));
    if (begin == end) {
        statusBar()->showMessage(QStringLiteral("Am Cursor steht kein Bezeichner"));
        return;
    }
    const QString name = QString::fromLatin1(line.substr(begin, end - begin));
    std::optional<TCodeLocation> found;
    // A form skips the lookup, so found stays empty and the message below appears.
    if (!child->IsForm()) {
        const TBusyCursor busy;
        // The search starts at the identifier's first character, so a caret anywhere in the name
        // asks the same question.
        found = m_declarations->Find(child->File().Native(), lines,
                                     TCodePos{at.Line - 1, static_cast<std::int32_t>(begin)});
    }
    if (!found) {
        statusBar()->showMessage(QStringLiteral("Keine Deklaration von „%1“ gefunden").arg(name));
        return;
    }
    statusBar()->clearMessage();
    JumpTo(NativePath::Decode(found->path), CoordOf(found->begin), CoordOf(found->end));
}

void TMainForm::GotoDeclarationOrBodyExecute()
{
    TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return;
    }
    const std::shared_ptr<const TUnitOutline> outline = m_structurePanel->OutlineOf(child);
    // A named empty list lets the reference below bind to either side without copying the symbols.
    const std::vector<TCodeSymbol> none;
    const std::vector<TCodeSymbol>& symbols = outline ? outline->symbols : none;
    // The routine the caret stands in or on, going out of nested routines to one with a partner.
    int symbol = outline ? outline->SymbolAt(PosOf(child->CaretXY())) : -1;
    // Climbs by parent index until a routine has a partner. If nested routine 7 has none and its
    // parent 3 is paired with 1, the walk stops at 3 and the jump goes to 1; a negative parent
    // ends it without a target.
    while (symbol >= 0 && !(IsRoutineKind(symbols[static_cast<std::size_t>(symbol)].kind) &&
                            symbols[static_cast<std::size_t>(symbol)].paired >= 0)) {
        symbol = symbols[static_cast<std::size_t>(symbol)].parent;
    }
    if (symbol < 0) {
        statusBar()->showMessage(QStringLiteral("Am Cursor steht keine Routine mit Deklaration und Rumpf"));
        return;
    }
    const TCodeSymbol& partner = symbols[static_cast<std::size_t>(symbols[static_cast<std::size_t>(symbol)].paired)];
    statusBar()->clearMessage();
    JumpTo(child->FileName(), CoordOf(partner.nameBegin), CoordOf(partner.nameEnd));
}

TJumpPlace TMainForm::Here() const
{
    const TMDIChild* child = ActiveMdiChild();
    if (child == nullptr) {
        return {};
    }
    return {child->File().Native(), PosOf(child->CaretXY())};
}

void TMainForm::JumpTo(const QString& path, TBufferCoord begin, TBufferCoord end)
{
    // Taken before ShowDocument, which can make another window active and so lose the starting
    // place.
    const TJumpPlace from = Here();
    ShowDocument(path);
    TMDIChild* target = ActiveMdiChild();
    if (target == nullptr) {
        return;
    }
    target->ShowRange(begin, end);
    // An empty path means no window was active, so there is no place to come back to.
    if (!from.path.empty()) {
        // The caret ends after the name, and that is where coming back finds it.
        m_jumps->Record(from, TJumpPlace{target->File().Native(), PosOf(end)});
    }
    UpdateCommand(TCommandId::GotoBack);
    UpdateCommand(TCommandId::GotoForward);
}

void TMainForm::WalkJumps(bool back)
{
    // A place shows when its window is open, or its file can be opened again.
    const auto usable = [this](const TJumpPlace& place) {
        // An open window is enough, even when its file is no longer on disk.
        for (QMdiSubWindow* window : MdiChildren()) {
            const auto* child = qobject_cast<TMDIChild*>(window);
            if (child != nullptr && child->File().Native() == place.path) {
                return true;
            }
        }
        return IsRegularFile(place.path);
    };
    const TJumpPlace here = Here();
    const std::optional<TJumpPlace> place = back ? m_jumps->Back(here, usable) : m_jumps->Forward(here, usable);
    // Refreshed even when no place was found, since the search itself may have changed the
    // history.
    UpdateCommand(TCommandId::GotoBack);
    UpdateCommand(TCommandId::GotoForward);
    if (!place) {
        return;
    }
    // Goes around JumpTo so that walking the history does not record a new jump.
    ShowDocument(NativePath::Decode(place->path));
    if (TMDIChild* target = ActiveMdiChild()) {
        // Equal ends place the caret without selecting text.
        target->ShowRange(CoordOf(place->pos), CoordOf(place->pos));
    }
}

void TMainForm::GotoBackExecute() { WalkJumps(true); }

void TMainForm::GotoForwardExecute() { WalkJumps(false); }
