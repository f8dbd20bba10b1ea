// The structure panel: reading a unit's outline off the GUI thread, the tree, the filter and following the caret.
#include "app/StructurePanel.h"

#include "app/OutlineTreeModel.h"
#include "app/PanelWidgets.h"
#include "code/FormOutline.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"
#include "shell/ChildWin.h"
#include "shell/GuiThreadPost.h"
#include "shell/ViewerSettings.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <stop_token>
#include <string>

namespace {

// Keeps a tree of declarations in step with one document window. A load marks the outline stale,
// and Read hands a copy of the text to a background job whose result comes back to the GUI thread
// through Show. Show fills the model, applies the filter and selects the caret's declaration, in
// that order, because the selection needs the filtered rows. While the dock is hidden the stale
// mark just stays set, until the dock appears or OutlineOf reads at once on the calling thread.
// Clicks and Enter leave as JumpRequested, with positions turned from 0-based to 1-based.
constexpr std::string_view kSection = "Struktur";
constexpr std::string_view kGroupedKey = "NachArt";
// Up to this many rows the tree is shown expanded; a larger one shows its first levels.
constexpr int kExpandLimit = 3000;
// Counted in levels, so 2 opens the rows of levels 0 and 1.
constexpr int kExpandDepth = 2;

// The first row in the tree's order whose name holds the text; the sections and types
// a filtered tree shows around the matches do not count.
QModelIndex FirstMatch(const QAbstractItemModel& model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // Rows without a declaration carry a negative symbol number, so a group whose title holds
        // the text is passed over.
        if (index.data(TOutlineTreeModel::kSymbolRole).toInt() >= 0 &&
            index.data(TOutlineTreeModel::kNameRole).toString().contains(text, Qt::CaseInsensitive)) {
            return index;
        }
        // Children come before the next sibling, which gives the order seen from top to bottom in
        // a fully expanded tree.
        if (const QModelIndex below = FirstMatch(model, index, text); below.isValid()) {
            return below;
        }
    }
    return {};
}

// The outline of a text: a form's objects or a unit's declarations. Out of memory gives an
// empty tree; once stop is requested the result is meant to be dropped.
std::shared_ptr<const TUnitOutline> ReadOutline(bool form, const std::string& text, const std::stop_token& stop)
{
    try {
        // The form reader gets no stop token, so it runs to its end even after a stop; the job
        // then drops the result.
        if (form) {
            return std::make_shared<const TUnitOutline>(ReadFormOutline(text));
        }
        // The lines are built again from the bytes, so the worker does not touch the window's own
        // list.
        TLineList lines;
        lines.LoadFromBytes(text);
        return std::make_shared<const TUnitOutline>(ReadUnitOutline(lines, TOutlineStart::osGuess, stop));
    } catch (...) {
        // Any exception ends here, so a failed read shows as an empty outline and does not leave
        // the worker.
        return std::make_shared<const TUnitOutline>();
    }
}

} // namespace

// The job gets a way to post to the GUI thread, where the end of a read may touch the model and
// the widgets.
TStructurePanel::TStructurePanel(QWidget* window) : QObject(window), m_job(PostToGuiThread())
{
    CreateWidgets(window);
}

TStructurePanel::~TStructurePanel() = default;

void TStructurePanel::CreateWidgets(QWidget* window)
{
    QVBoxLayout* layout =
        CreatePanelDock(window, m_dock, QStringLiteral("Struktur"), kObjectName, Qt::CTRL | Qt::ALT | Qt::Key_S,
                        QStringLiteral("Zeigt oder verbirgt die Deklarationen der aktiven Unit"));
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Showing the dock again with a current outline costs no new read.
        if (visible && m_stale) {
            Read();
        }
    });
    QWidget* content = layout->parentWidget();
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    m_filter = CreateFilterBox(content, QStringLiteral("StructureFilter"),
                               QStringLiteral("Zeigt nur Deklarationen, deren Name den Text enthält"));
    bar->addWidget(m_filter, 1);
    m_groupButton = new QToolButton(content);
    m_groupButton->setObjectName(QStringLiteral("StructureGroup"));
    m_groupButton->setText(QStringLiteral("Nach Art"));
    m_groupButton->setCheckable(true);
    m_groupButton->setToolTip(QStringLiteral("Nach Art gruppieren (Units, Typen, Routinen, Konstanten, Variablen) "
                                             "statt in der Reihenfolge des Quelltexts"));
    bar->addWidget(m_groupButton);
    layout->addLayout(bar);

    m_model = new TOutlineTreeModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    // The tree shows the proxy, so its indexes are proxy indexes and need mapping from the
    // model's.
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterRole(TOutlineTreeModel::kNameRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A matching member shows with the type and sections around it.
    m_proxy->setRecursiveFilteringEnabled(true);
    m_tree = CreatePanelTree(content, QStringLiteral("StructureTree"), m_proxy);
    layout->addWidget(m_tree, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &TStructurePanel::ApplyFilter);
    // Connected before SetSettings runs, so restoring the button also regroups the model.
    connect(m_groupButton, &QToolButton::toggled, this, &TStructurePanel::SetGrouped);
    connect(m_tree, &QTreeView::clicked, this, &TStructurePanel::Jump);
    WirePanelKeys(this, m_dock, m_tree, m_filter, [this] { Jump(m_tree->currentIndex()); },
                  [this] { JumpToFirstMatch(); });
}

void TStructurePanel::SetSettings(TViewerSettings* settings)
{
    m_settings = nullptr; // not written back while restored
    // Only a stored 1 means grouped; a missing value or missing settings gives source order.
    m_groupButton->setChecked(settings != nullptr && settings->ReadInteger(kSection, kGroupedKey, 0) == 1);
    m_settings = settings;
}

void TStructurePanel::SetGrouped(bool grouped)
{
    m_model->SetGroupedByKind(grouped);
    if (m_settings != nullptr) {
        m_settings->WriteInteger(kSection, kGroupedKey, grouped ? 1 : 0);
    }
    // Regrouping changes the rows, so the expansion is set anew.
    ApplyFilter();
}

void TStructurePanel::Follow(TMDIChild* child)
{
    // Following the same window again must not connect its signals twice or throw away its
    // outline.
    if (child == m_child) {
        return;
    }
    if (m_child != nullptr) {
        // Without this, a later load or caret move in the old window would still act on the new
        // one's tree.
        disconnect(m_child, nullptr, this, nullptr);
    }
    m_child = child;
    // Stopped before the tree is emptied, so a read of the old window cannot fill it again.
    m_job.Stop();
    Show(nullptr);
    // With a window given, the outline counts as stale until Read or OutlineOf clears the mark.
    m_stale = child != nullptr;
    if (child == nullptr) {
        return;
    }
    // Follow(nullptr) also stops the read and clears the pointer while the window can still be
    // disconnected.
    connect(child, &TTabedMdiChild::OnChildDestroy, this, [this] { Follow(nullptr); });
    connect(child, &TMDIChild::DocumentShown, this, [this] {
        m_stale = true;
        if (m_dock->isVisible()) {
            Read();
        }
    });
    connect(child, &TMDIChild::CaretMoved, this, &TStructurePanel::SelectCaretSymbol);
    if (m_dock->isVisible()) {
        Read();
    }
}

bool TStructurePanel::HasText() const
{
    return m_child != nullptr && !m_child->Loading() && m_child->LineCount() > 0;
}

void TStructurePanel::Read()
{
    // Cleared even when there is no text yet: the end of a load reports DocumentShown, which sets
    // it again.
    m_stale = false;
    if (!HasText()) {
        m_job.Stop();
        Show(nullptr);
        return;
    }
    // The worker reads its own copy of the text into the slot, which the end shows on this
    // thread; a stopped read's end never runs.
    auto slot = std::make_shared<std::shared_ptr<const TUnitOutline>>();
    // The text and the form flag are captured here on the GUI thread, because the worker must not
    // reach into the window.
    m_job.Start(
        [slot, hook = m_workerHook, form = m_child->IsForm(), text = JoinedLines(m_child->Lines())](
            const TJobContext& context) {
            if (hook) {
                hook();
            }
            *slot = ReadOutline(form, text, context.StopToken());
        },
        [this, slot] { Show(std::move(*slot)); }, {});
}

std::shared_ptr<const TUnitOutline> TStructurePanel::OutlineOf(const TMDIChild* child)
{
    if (child == nullptr || child != m_child) {
        return nullptr;
    }
    // Not stale and not running means the model already holds the current outline, and no second
    // read is made.
    if (m_stale || m_job.Running()) {
        m_job.Stop();
        m_stale = false;
        // The empty stop token never asks for a stop, so this read runs to its end. With the mark
        // cleared, showing the panel later does not read the same text again.
        Show(HasText() ? ReadOutline(m_child->IsForm(), JoinedLines(m_child->Lines()), {}) : nullptr);
    }
    return m_model->Outline();
}

void TStructurePanel::Show(std::shared_ptr<const TUnitOutline> outline)
{
    m_model->SetOutline(std::move(outline));
    ApplyFilter();
    SelectCaretSymbol();
    emit OutlineShown();
}

void TStructurePanel::ApplyFilter()
{
    m_proxy->setFilterFixedString(m_filter->text().trimmed());
    // The count comes from the model and not from the filtered rows, so a unit with 3001 nodes
    // opens only its first levels even when few rows match.
    if (m_model->NodeCount() <= kExpandLimit) {
        m_tree->expandAll();
    } else {
        m_tree->expandToDepth(kExpandDepth - 1);
    }
}

void TStructurePanel::SelectCaretSymbol()
{
    const std::shared_ptr<const TUnitOutline>& outline = m_model->Outline();
    if (m_child == nullptr || !outline) {
        return;
    }
    const TBufferCoord caret = m_child->CaretXY();
    const int symbol = outline->SymbolAt(TCodePos{caret.Line - 1, caret.Char - 1});
    // A declaration hidden by the filter has no proxy row; the index is then invalid and the
    // selection is cleared.
    const QModelIndex index = m_proxy->mapFromSource(m_model->IndexOfSymbol(symbol));
    if (!index.isValid()) {
        m_tree->clearSelection();
        return;
    }
    // Setting the current row does not emit clicked, so following the caret does not set off a
    // jump.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void TStructurePanel::Jump(const QModelIndex& proxyIndex)
{
    const std::shared_ptr<const TUnitOutline>& outline = m_model->Outline();
    const int symbol = proxyIndex.isValid() ? proxyIndex.data(TOutlineTreeModel::kSymbolRole).toInt() : -1;
    if (!outline || symbol < 0) {
        return; // a group
    }
    const TCodeSymbol& s = outline->symbols[static_cast<std::size_t>(symbol)];
    emit JumpRequested(TBufferCoord{s.nameBegin.column + 1, s.nameBegin.line + 1},
                       TBufferCoord{s.nameEnd.column + 1, s.nameEnd.line + 1});
}

void TStructurePanel::JumpToFirstMatch()
{
    // The text is trimmed as in ApplyFilter, so both match alike. Without a match the index is
    // invalid and Jump does nothing.
    Jump(FirstMatch(*m_proxy, {}, m_filter->text().trimmed()));
}
