// The project panel's item model: nodes for folders and files, appended batch by batch.
#include "app/ProjectTreeModel.h"

#include "shell/NativePath.h"
#include "walk/BytePath.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStyle>

// Keeps the tree in one flat vector where nodes refer to each other by position, and puts a node's
// position into the internal id of its Qt index, so an index leads straight to its node. Reset
// starts a new tree; Append and AddRow then add rows at the end of their parent, and Append has
// Folder create the folder rows it needs. As nodes are neither moved nor removed before the next
// Reset, stored positions and row numbers stay right. File rows also point into a vector of
// entries, from which data answers, together with the notes kept for some rows.
TProjectTreeModel::TProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) { m_nodes.emplace_back(); }

void TProjectTreeModel::Reset(const std::string& root, bool isProject)
{
    beginResetModel();
    m_root = root;
    // A root of "/src//" becomes "/src", so FolderOf can add exactly one slash; "/" alone is kept
    // by the size check.
    while (m_root.size() > 1 && m_root.back() == '/') {
        m_root.pop_back();
    }
    m_isProject = isProject;
    // One node has to remain even in an empty tree, because rowCount and index read node 0 for an
    // invalid parent.
    m_nodes.assign(1, TNode{});
    m_entries.clear();
    m_folders.clear();
    m_byPath.clear();
    m_notes.clear();
    endResetModel();
}

std::string TProjectTreeModel::FolderOf(const TProjectEntry& entry) const
{
    if (m_isProject) {
        return {};
    }
    const std::string_view path = entry.path;
    // The closing slash keeps root "/src" from matching "/src2/x.pas". With "/src/a/x.pas" the
    // rest is "a/x.pas", which gives folder "a"; a path outside the root goes to the top.
    const std::string prefix = m_root == "/" ? m_root : m_root + '/';
    if (!path.starts_with(prefix)) {
        return {};
    }
    return BytePath::DirName(path.substr(prefix.size()));
}

int TProjectTreeModel::Folder(const std::string& rel)
{
    if (rel.empty()) {
        return 0;
    }
    if (const auto found = m_folders.find(rel); found != m_folders.end()) {
        return found->second;
    }
    // Creates missing ancestors first: "a/b/c" asks for "a/b", then "a", then the empty path,
    // which is node 0. This must be done before beginInsertRows, since each new ancestor announces
    // an insertion of its own.
    const int parent = Folder(BytePath::DirName(rel));
    const int row = static_cast<int>(m_nodes[static_cast<std::size_t>(parent)].children.size());
    beginInsertRows(IndexOfNode(parent), row, row);
    const int node = static_cast<int>(m_nodes.size());
    m_nodes.push_back(TNode{NativePath::Display(NativePath::Decode(BytePath::BaseName(rel))), parent, row, -1, {}});
    // The parent is looked up by number again because the push_back before may have moved the
    // nodes in memory.
    m_nodes[static_cast<std::size_t>(parent)].children.push_back(node);
    m_folders.emplace(rel, node);
    endInsertRows();
    return node;
}

void TProjectTreeModel::Append(std::span<const TProjectEntry> entries, const QModelIndex& under)
{
    // Runs of files in one folder go in with one insertion each, so a view and a
    // filter over it hear of a batch a few times, not once per file.
    std::size_t first = 0;
    while (first < entries.size()) {
        const std::string folder = FolderOf(entries[first]);
        std::size_t last = first + 1;
        while (last < entries.size() && FolderOf(entries[last]) == folder) {
            ++last;
        }
        // A valid under overrides the entry's folder. Folder may insert rows itself, so it has to
        // finish before this run's insertion begins.
        const int parent = under.isValid() ? static_cast<int>(under.internalId()) : Folder(folder);
        const int row = static_cast<int>(m_nodes[static_cast<std::size_t>(parent)].children.size());
        // Qt takes the last row inclusively: a run from 2 up to 5 below a parent with 4 children
        // becomes rows 4 to 6.
        beginInsertRows(IndexOfNode(parent), row, row + static_cast<int>(last - first) - 1);
        for (std::size_t i = first; i < last; ++i) {
            const TProjectEntry& entry = entries[i];
            const int node = static_cast<int>(m_nodes.size());
            const int entryIndex = static_cast<int>(m_entries.size());
            m_entries.push_back(entry);
            // This reference is good only until the push_back into m_nodes below, which may
            // reallocate.
            TNode& parentNode = m_nodes[static_cast<std::size_t>(parent)];
            const int childRow = static_cast<int>(parentNode.children.size());
            parentNode.children.push_back(node);
            m_nodes.push_back(TNode{NativePath::Display(NativePath::Decode(BytePath::BaseName(entry.path))), parent,
                                    childRow, entryIndex, {}});
            // A file listed twice is found at its first place.
            m_byPath.emplace(entry.path, node);
        }
        endInsertRows();
        first = last;
    }
}

QModelIndex TProjectTreeModel::AddRow(const QModelIndex& under, const QString& name, const QString& toolTip,
                                      bool missing)
{
    const int parent = under.isValid() ? static_cast<int>(under.internalId()) : 0;
    const int row = static_cast<int>(m_nodes[static_cast<std::size_t>(parent)].children.size());
    beginInsertRows(under, row, row);
    const int node = static_cast<int>(m_nodes.size());
    m_nodes.push_back(TNode{name, parent, row, -1, {}});
    m_nodes[static_cast<std::size_t>(parent)].children.push_back(node);
    // Stored before endInsertRows, so a view that reads the new row on that signal already gets
    // its tooltip and grey colour.
    m_notes[node] = {toolTip, missing};
    endInsertRows();
    return IndexOfNode(node);
}

void TProjectTreeModel::SetToolTip(const QModelIndex& index, const QString& toolTip)
{
    if (!index.isValid()) {
        return;
    }
    // Creates a note when the row has none; an existing note keeps its missing flag.
    m_notes[static_cast<int>(index.internalId())].toolTip = toolTip;
    emit dataChanged(index, index, {Qt::ToolTipRole});
}

QModelIndex TProjectTreeModel::IndexOfNode(int node) const
{
    // Covers the top itself and its parent of -1; Qt knows both as the invalid index.
    if (node <= 0) {
        return {};
    }
    return createIndex(m_nodes[static_cast<std::size_t>(node)].row, 0, static_cast<quintptr>(node));
}

QModelIndex TProjectTreeModel::IndexOfPath(const std::string& path) const
{
    // Finds only files, and only by the exact bytes of the entry's path.
    const auto found = m_byPath.find(path);
    return found == m_byPath.end() ? QModelIndex() : IndexOfNode(found->second);
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const int parentNode = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    const std::vector<int>& children = m_nodes[static_cast<std::size_t>(parentNode)].children;
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) {
        return {};
    }
    return IndexOfNode(m_nodes[static_cast<std::size_t>(child.internalId())].parent);
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    const int node = parent.isValid() ? static_cast<int>(parent.internalId()) : 0;
    return static_cast<int>(m_nodes[static_cast<std::size_t>(node)].children.size());
}

int TProjectTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

Qt::ItemFlags TProjectTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // A missing file stays selectable: its tooltip says where it was looked for.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const TNode& node = m_nodes[static_cast<std::size_t>(index.internalId())];
    const TProjectEntry* entry = node.entry >= 0 ? &m_entries[static_cast<std::size_t>(node.entry)] : nullptr;
    const auto note = m_notes.find(static_cast<int>(index.internalId()));
    // A row is missing either through its entry's kind or through the flag given to AddRow.
    const bool missing = (entry != nullptr && entry->kind == TProjectEntryKind::pekMissing) ||
                         (note != m_notes.end() && note->second.missing);
    switch (role) {
    case Qt::DisplayRole:
        return node.name;
    case Qt::ToolTipRole:
        // A note's text wins over the file's path; an empty one falls through to it.
        if (note != m_notes.end() && !note->second.toolTip.isEmpty()) {
            return note->second.toolTip;
        }
        if (entry == nullptr) {
            return {};
        }
        return missing ? QStringLiteral("Nicht gefunden: %1").arg(NativePath::Display(NativePath::Decode(entry->path)))
                       : NativePath::Display(NativePath::Decode(entry->path));
    case Qt::DecorationRole:
        // Rows from AddRow have no entry either, so they get the folder icon too.
        return QApplication::style()->standardIcon(entry == nullptr ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    case Qt::ForegroundRole:
        if (missing) {
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case kPathRole:
        return entry == nullptr ? QString() : NativePath::Decode(entry->path);
    case kKindRole:
        return entry == nullptr ? -1 : static_cast<int>(entry->kind);
    case kMissingRole:
        return missing;
    default:
        return {};
    }
}
