// The code base as a Qt item model: a folder's files in their folders, a project's files in its order.
#pragma once

#include "project/ProjectEntry.h"

#include <QAbstractItemModel>
#include <QString>

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// Filled in batches as the walk finds files, so it only ever appends: a batch's
// files go to the end of their folder, whose sub-folders the walk hands out
// first. One node per file or folder, not one widget per row, so a tree of
// 100,000 files costs a few megabytes. Paths are bytes as the project model keeps
// them; names are decoded for display only.
class TProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The entry's path (decoded as NativePath does) and kind; folders give an empty path.
    static constexpr int kPathRole = Qt::UserRole + 1;
    static constexpr int kKindRole = Qt::UserRole + 2;
    // Whether the row is a file a project names that does not exist.
    static constexpr int kMissingRole = Qt::UserRole + 3;

    explicit TProjectTreeModel(QObject* parent = nullptr);

    // Empties the tree. A folder's entries are placed below root in their folders;
    // a project's are listed flat in the project's order, below under when given (a
    // group's member below its project row).
    void Reset(const std::string& root, bool isProject);
    void Append(std::span<const TProjectEntry> entries, const QModelIndex& under = {});
    // A row that is no file (the "Suchpfade" row, a search folder) below under; a missing
    // one is grey like a missing file.
    QModelIndex AddRow(const QModelIndex& under, const QString& name, const QString& toolTip, bool missing);
    // Replaces the tooltip a row shows (a project row: its path and what it was read in).
    void SetToolTip(const QModelIndex& index, const QString& toolTip);

    // The row of the file at path (bytes), or an invalid index.
    QModelIndex IndexOfPath(const std::string& path) const;
    int FileCount() const { return static_cast<int>(m_entries.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TNode {
        QString name;
        int parent = -1;
        int row = 0;
        int entry = -1; // into m_entries; -1 for a folder
        std::vector<int> children;
    };
    QModelIndex IndexOfNode(int node) const;
    // The node of the folder rel ('/'-separated, relative to the root), made when new.
    int Folder(const std::string& rel);
    // Where an entry goes: its folder for a folder tree, the top for a project.
    std::string FolderOf(const TProjectEntry& entry) const;

    std::string m_root;
    bool m_isProject = false;
    std::vector<TNode> m_nodes; // [0] is the invisible top
    std::vector<TProjectEntry> m_entries;
    std::unordered_map<std::string, int> m_folders;
    std::unordered_map<std::string, int> m_byPath;
    // The few rows that say more than their file: by node.
    struct TRowNote {
        QString toolTip;
        bool missing = false;
    };
    std::unordered_map<int, TRowNote> m_notes;
};
