// The results of a search in files as a tree for the list: each file, under it its matches.
#pragma once

#include "coding/CodingChoice.h"
#include "coding/DecodedSlice.h"
#include "grep/FileGrep.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TCodingConverter;

// Top-level rows are files (a match count or a problem), their children the matches
// stored for them. The model only grows while a search runs: each batch of files is
// one insertion, so 100,000 matches cost a handful of inserts, and rows are built
// only when the list asks for them. Reset starts over for the next search.
//
// A match row shows part of its line (ShownLine), decoded in the coding a document
// window would show its file in, once per row while it is shown.
class TSearchResultsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRole : int {
        kPathRole = Qt::UserRole + 1, // the file, decoded as NativePath does
        kLineRole,                    // of a match, from 1
        kColumnRole,                  // of a match, byte from 1
        kLengthRole,                  // of a match, bytes
    };

    explicit TSearchResultsModel(QObject* parent = nullptr);
    ~TSearchResultsModel() override;

    // Empties the list. Paths are shown below base (a folder, bytes); a file's lines are
    // decoded in what choiceFor gives for it (asked once per file, when first shown);
    // without one, in the default coding.
    void Reset(std::string base, TCodingChoiceFor choiceFor);
    void Append(std::vector<TGrepFileResult>&& files);
    // The codings files open with may have changed: each is asked for again when next
    // shown, and every match row reports its data changed.
    void ForgetCodings();

    int FileCount() const { return static_cast<int>(m_files.size()); }
    // Exact counts of what the search reported so far, stored or not.
    std::int64_t MatchCount() const { return m_matchCount; }
    int MatchedFileCount() const { return m_matchedFiles; }
    std::int64_t ShownMatchCount() const { return m_shownMatches; }

    // The file of a row at either level, and the match of a match row (else nullptr).
    const TGrepFileResult* FileAt(const QModelIndex& index) const;
    const TGrepMatch* MatchAt(const QModelIndex& index) const;
    QString RelativePath(const TGrepFileResult& file) const;
    // The coding a row's file is shown in (ResultCoding); the default for no row.
    TTextCoding CodingOf(const QModelIndex& index) const;
    // Of a match row: the part of its line the list shows, about as much as fits a
    // row, with the match and some text before it, widened to whole characters and
    // decoded in one go; nullptr for other rows. Kept for the rows last asked for, and
    // valid until the next call.
    const TDecodedSlice* ShownLine(const QModelIndex& index) const;
    // Decoded text as the list shows it: tabs and control characters as blanks.
    static QString ShownText(std::string_view utf8);

    // The match row after (forward) or before `from` in the list's order; a file row
    // counts as standing just before its first match, no row as before the first one.
    // Invalid at either end.
    QModelIndex StepMatch(const QModelIndex& from, bool forward) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QModelIndex MatchIndex(int file, int match) const;
    QString FileText(const TGrepFileResult& file) const;
    QString MatchText(const QModelIndex& index, const TGrepMatch& match) const;
    TTextCoding FileCoding(std::size_t file) const;
    TCodingConverter& ConverterFor(TTextCoding coding) const;

    std::vector<TGrepFileResult> m_files;
    std::string m_base;
    TCodingChoiceFor m_choiceFor;
    // Resolved when a file is first shown: Automatisch reads the file's start.
    mutable std::vector<std::optional<TTextCoding>> m_fileCodings;
    // One per coding met; a search's files are mostly in one or two.
    mutable std::vector<std::pair<TTextCoding, std::unique_ptr<TCodingConverter>>> m_converters;
    // The shown lines of recently painted rows, by file and match; dropped when full.
    mutable std::unordered_map<std::uint64_t, TDecodedSlice> m_shownLines;
    std::int64_t m_matchCount = 0;
    std::int64_t m_shownMatches = 0;
    int m_matchedFiles = 0;
};
