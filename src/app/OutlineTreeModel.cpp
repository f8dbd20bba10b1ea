// The structure panel's item model: nodes over the symbols of a shared outline.
#include "app/OutlineTreeModel.h"

#include <algorithm>
#include <array>

namespace {

using enum TCodeSymbolKind;

// Decides for both tree layouts whether a symbol gets a row. Besides the kinds named here, it
// drops locals and symbols whose file index is not 0.
bool Shown(const TCodeSymbol& s)
{
    return !s.isLocal && s.file == 0 && s.kind != skParameter && s.kind != skVisibility && s.kind != skLabel;
}

// The groups of the view by kind, in the order they are shown.
enum class TKindGroup : std::uint8_t { kgUnits, kgTypes, kgRoutines, kgConstants, kgVariables, kgComponents, kgNone };

// Indexed by TKindGroup, so the order must match the enum. kgNone has the value 6, one past the
// end, and must never be used as an index.
constexpr std::array<const char*, 6> kGroupNames = {"Units", "Typen", "Routinen", "Konstanten", "Variablen", "Komponenten"};

// Climbs the parent chain, starting above the symbol itself: a type declared at unit level is not
// inside a type, while a field or a nested type is.
bool InsideType(const TUnitOutline& outline, int symbol)
{
    for (int p = outline.symbols[static_cast<std::size_t>(symbol)].parent; p >= 0;
         p = outline.symbols[static_cast<std::size_t>(p)].parent) {
        if (IsTypeKind(outline.symbols[static_cast<std::size_t>(p)].kind)) {
            return true;
        }
    }
    return false;
}

// Members stay with their type, so only what stands outside every type is grouped.
TKindGroup GroupOf(const TUnitOutline& outline, int symbol)
{
    const TCodeSymbol& s = outline.symbols[static_cast<std::size_t>(symbol)];
    // Tested before InsideType, since components would otherwise be turned away when they stand
    // below a type or hang in one another.
    if (s.kind == skComponent) {
        return TKindGroup::kgComponents; // a form's objects, all in one list by name
    }
    if (!Shown(s) || InsideType(outline, symbol)) {
        return TKindGroup::kgNone;
    }
    if (s.kind == skUsedUnit) {
        return TKindGroup::kgUnits;
    }
    if (IsTypeKind(s.kind)) {
        return TKindGroup::kgTypes;
    }
    if (IsRoutineKind(s.kind)) {
        return TKindGroup::kgRoutines;
    }
    if (s.kind == skConst || s.kind == skResourceString) {
        return TKindGroup::kgConstants;
    }
    if (s.kind == skVar || s.kind == skThreadVar) {
        return TKindGroup::kgVariables;
    }
    // What ends here, such as the const and var section entries, gets no row of its own in the
    // grouped view.
    return TKindGroup::kgNone;
}

// For entries without a name of their own: the word that opens them.
QString KindWord(TCodeSymbolKind kind)
{
    switch (kind) {
    case skConstSection: return QStringLiteral("const");
    case skVarSection: return QStringLiteral("var");
    case skResourceStringSection: return QStringLiteral("resourcestring");
    case skThreadVarSection: return QStringLiteral("threadvar");
    case skMainBlock: return QStringLiteral("begin");
    default: return QString::fromLatin1(CodeSymbolKindName(kind));
    }
}

} // namespace

// Node 0, the invisible top, exists from the start, so rowCount and index work before an outline
// is set.
TOutlineTreeModel::TOutlineTreeModel(QObject* parent) : QAbstractItemModel(parent) { m_nodes.emplace_back(); }

void TOutlineTreeModel::SetOutline(std::shared_ptr<const TUnitOutline> outline)
{
    // Model indexes carry node numbers, and Rebuild hands these out anew. The reset tells views to
    // drop the indexes they hold; outline and nodes must change together inside it.
    beginResetModel();
    m_outline = std::move(outline);
    Rebuild();
    endResetModel();
}

void TOutlineTreeModel::SetGroupedByKind(bool grouped)
{
    // Returns early because a reset would cost the views their selection and expanded rows for
    // nothing.
    if (grouped == m_grouped) {
        return;
    }
    beginResetModel();
    m_grouped = grouped;
    Rebuild();
    endResetModel();
}

QString TOutlineTreeModel::Label(const TCodeSymbol& s)
{
    QString label = s.name.empty() ? KindWord(s.kind) : QString::fromUtf8(s.name);
    label += QString::fromUtf8(s.generics);
    const QString result = QString::fromUtf8(s.result);
    // Structured types put the result text in brackets and leave out the parameters: name TFoo
    // with result TBase gives "TFoo(TBase)". A property Count with result Integer goes on below
    // and gives "Count: Integer".
    if (IsStructuredTypeKind(s.kind)) {
        if (!result.isEmpty()) {
            label += QStringLiteral("(%1)").arg(result);
        }
        return label;
    }
    label += QString::fromUtf8(s.params);
    if (!result.isEmpty() && (IsRoutineKind(s.kind) || s.kind == skField || s.kind == skProperty ||
                              s.kind == skVar || s.kind == skThreadVar || s.kind == skConst || s.kind == skComponent)) {
        label += QStringLiteral(": ") + result;
    }
    return label;
}

void TOutlineTreeModel::Rebuild()
{
    // Leaves just the top node, and no symbol has a node yet. Without an outline it stays that
    // way, which gives an empty model.
    m_nodes.assign(1, TNode{});
    m_nodeOfSymbol.assign(m_outline ? m_outline->symbols.size() : 0, -1);
    if (!m_outline) {
        return;
    }
    if (m_grouped) {
        BuildByKind();
    } else {
        BuildInSourceOrder();
    }
}

// Appends a node as the last child of its parent and returns its number. The parent must exist
// already; symbol is -1 for a group.
int TOutlineTreeModel::AddNode(int parent, int symbol, QString label)
{
    const int node = static_cast<int>(m_nodes.size());
    TNode& parentNode = m_nodes[static_cast<std::size_t>(parent)];
    // The row is the parent's child count before the new node is added: with two children present,
    // it gets row 2.
    m_nodes.push_back(TNode{symbol, parent, static_cast<int>(parentNode.children.size()), std::move(label), {}});
    // Looked up again instead of using parentNode, because push_back may have moved the vector's
    // storage and left that reference dangling.
    m_nodes[static_cast<std::size_t>(parent)].children.push_back(node);
    if (symbol >= 0) {
        m_nodeOfSymbol[static_cast<std::size_t>(symbol)] = node;
    }
    return node;
}

// For a hidden symbol the parent's node is returned unchanged, so its children move up: below a
// hidden entry under node 3, they are added to node 3 as well.
int TOutlineTreeModel::Place(int symbol, int parentNode)
{
    const TCodeSymbol& s = m_outline->symbols[static_cast<std::size_t>(symbol)];
    return Shown(s) ? AddNode(parentNode, symbol, Label(s)) : parentNode;
}

void TOutlineTreeModel::BuildInSourceOrder()
{
    // Parents come first in the outline, so each parent's place is known before its children's.
    const std::vector<TCodeSymbol>& symbols = m_outline->symbols;
    // Maps each symbol to the node its children go below, which for a hidden symbol is an
    // ancestor's node. Symbols without a parent start at node 0.
    std::vector<int> placeOf(symbols.size(), 0);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const int parent = symbols[i].parent;
        placeOf[i] = Place(static_cast<int>(i), parent < 0 ? 0 : placeOf[static_cast<std::size_t>(parent)]);
    }
}

// Works in three passes: collect symbols by group, add the non-empty groups with their sorted
// members, then hang the members of types below their types.
void TOutlineTreeModel::BuildByKind()
{
    const std::vector<TCodeSymbol>& symbols = m_outline->symbols;
    std::array<std::vector<int>, kGroupNames.size()> groups;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const TKindGroup group = GroupOf(*m_outline, static_cast<int>(i));
        if (group != TKindGroup::kgNone) {
            groups[static_cast<std::size_t>(group)].push_back(static_cast<int>(i));
        }
    }
    // -1 means not placed yet. The last pass relies on it to skip symbols that already stand in a
    // group and those whose parent has no place.
    std::vector<int> placeOf(symbols.size(), -1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<int>& members = groups[g];
        if (members.empty()) {
            continue;
        }
        // Stable, so names that compare equal, such as overloads or "Add" and "ADD", keep their
        // source order.
        std::stable_sort(members.begin(), members.end(), [&symbols](int a, int b) {
            return QString::compare(QString::fromUtf8(symbols[static_cast<std::size_t>(a)].name),
                                    QString::fromUtf8(symbols[static_cast<std::size_t>(b)].name),
                                    Qt::CaseInsensitive) < 0;
        });
        const int groupNode = AddNode(0, -1, QString::fromLatin1(kGroupNames[g]));
        for (const int member : members) {
            placeOf[static_cast<std::size_t>(member)] = Place(member, groupNode);
        }
    }
    // The members of grouped types, in source order below them.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const int parent = symbols[i].parent;
        if (placeOf[i] < 0 && parent >= 0 && placeOf[static_cast<std::size_t>(parent)] >= 0 &&
            InsideType(*m_outline, static_cast<int>(i))) {
            placeOf[i] = Place(static_cast<int>(i), placeOf[static_cast<std::size_t>(parent)]);
        }
    }
}

QModelIndex TOutlineTreeModel::IndexOfNode(int node) const
{
    // Qt stands for the top level with an invalid index, so node 0 must never get a real one.
    if (node <= 0) {
        return {};
    }
    return createIndex(m_nodes[static_cast<std::size_t>(node)].row, 0, static_cast<quintptr>(node));
}

// Climbs from the symbol until one with a node is found. A parameter thus leads to its routine's
// row; a negative or too large number gives an invalid index.
QModelIndex TOutlineTreeModel::IndexOfSymbol(int symbol) const
{
    for (int s = symbol; s >= 0 && static_cast<std::size_t>(s) < m_nodeOfSymbol.size();
         s = m_outline->symbols[static_cast<std::size_t>(s)].parent) {
        if (const int node = m_nodeOfSymbol[static_cast<std::size_t>(s)]; node > 0) {
            return IndexOfNode(node);
        }
    }
    return {};
}

QModelIndex TOutlineTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // The internal id is the node's position in m_nodes. An invalid parent means the top, node 0.
    const int parentNode = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    const std::vector<int>& children = m_nodes[static_cast<std::size_t>(parentNode)].children;
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= children.size()) {
        return {};
    }
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex TOutlineTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return {};
    }
    // A top-level row has node 0 as its parent, which IndexOfNode turns into the invalid index Qt
    // expects.
    return IndexOfNode(m_nodes[static_cast<std::size_t>(child.internalId())].parent);
}

int TOutlineTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, by the convention of Qt's tree models.
    if (parent.column() > 0) {
        return 0;
    }
    const int node = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    return static_cast<int>(m_nodes[static_cast<std::size_t>(node)].children.size());
}

int TOutlineTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

QVariant TOutlineTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const TNode& node = m_nodes[static_cast<std::size_t>(index.internalId())];
    // Null for a group row; the roles below have to allow for that.
    const TCodeSymbol* symbol = node.symbol >= 0 ? &m_outline->symbols[static_cast<std::size_t>(node.symbol)] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return node.label;
    case Qt::DecorationRole:
        return symbol != nullptr ? m_icons.Icon(symbol->kind, symbol->visibility) : TSymbolIcons::Group();
    case Qt::ToolTipRole: {
        if (symbol == nullptr) {
            return {};
        }
        QString what = QString::fromLatin1(CodeVisibilityName(symbol->visibility));
        what += (what.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromLatin1(CodeSymbolKindName(symbol->kind));
        return QStringLiteral("%1\n%2, Zeile %3").arg(node.label, what).arg(symbol->nameBegin.line + 1);
    }
    case kNameRole:
        return symbol == nullptr ? QString() : QString::fromUtf8(symbol->name);
    case kSymbolRole:
        return node.symbol;
    default:
        return {};
    }
}

Qt::ItemFlags TOutlineTreeModel::flags(const QModelIndex& index) const
{
    // Rows can be selected but not edited or dragged.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
