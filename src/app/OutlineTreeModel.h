// A unit's structure as a Qt item model: in source order, or grouped by kind.
#pragma once

#include "app/SymbolIcons.h"
#include "code/UnitOutline.h"

#include <QAbstractItemModel>
#include <QString>

#include <memory>
#include <vector>

// Shows the declarations of an outline: parameters, locals and visibility entries are
// left out, and an entry whose parent is left out hangs below the nearest shown
// ancestor. In source order the tree is the outline's; by kind, the top level is a
// group per kind (units used, types, routines, constants, variables), each sorted by
// name, with the members of a type below it in source order. The outline is shared
// and never changed, so the model holds only indices into it.
class TOutlineTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The symbol's index in the outline; -1 for a group.
    static constexpr int kSymbolRole = Qt::UserRole + 1;
    // What the filter matches: the declared name alone; empty for a group.
    static constexpr int kNameRole = Qt::UserRole + 2;

    explicit TOutlineTreeModel(QObject* parent = nullptr);

    // nullptr empties the model.
    void SetOutline(std::shared_ptr<const TUnitOutline> outline);
    const std::shared_ptr<const TUnitOutline>& Outline() const { return m_outline; }
    void SetGroupedByKind(bool grouped);
    bool GroupedByKind() const { return m_grouped; }

    // The row of the symbol, or of its nearest shown ancestor; invalid when neither shows.
    QModelIndex IndexOfSymbol(int symbol) const;
    int NodeCount() const { return static_cast<int>(m_nodes.size()) - 1; }
    // The text of a row, as the filter sees it: the name, then parameters and type.
    static QString Label(const TCodeSymbol& symbol);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TNode {
        int symbol = -1; // -1 for the top and for groups
        int parent = -1;
        int row = 0;
        QString label;
        std::vector<int> children;
    };
    void Rebuild();
    int AddNode(int parent, int symbol, QString label);
    void BuildInSourceOrder();
    void BuildByKind();
    // The node a symbol's children go below; adds the symbol's own node when shown.
    int Place(int symbol, int parentNode);
    QModelIndex IndexOfNode(int node) const;

    std::shared_ptr<const TUnitOutline> m_outline;
    bool m_grouped = false;
    std::vector<TNode> m_nodes;       // [0] is the invisible top
    std::vector<int> m_nodeOfSymbol;  // -1 for a symbol not shown
    mutable TSymbolIcons m_icons;
};
