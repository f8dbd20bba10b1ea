// The results of a search in files as a tree for the list: each file, under it its matches.
#pragma once

#include "coding/CodingChoice.h"
#include "grep/FileGrep.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Top-level rows are files (a match count or a problem), their children the matches
// stored for them. The model only grows while a search runs: each batch of files is
// one insertion, so 100,000 matches cost a handful of inserts, and rows are built
// only when the list asks for them. Reset starts over for the next search.
class TCodingConverter;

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

    // Empties the list. Paths are shown below base (a folder, bytes); lines are
    // decoded as the views show them under `coding`.
    void Reset(std::string base, TCodingChoice coding);
    void Append(std::vector<TGrepFileResult>&& files);

    int FileCount() const { return static_cast<int>(m_files.size()); }
    // Exact counts of what the search reported so far, stored or not.
    std::int64_t MatchCount() const { return m_matchCount; }
    int MatchedFileCount() const { return m_matchedFiles; }
    std::int64_t ShownMatchCount() const { return m_shownMatches; }

    // The file of a row at either level, and the match of a match row (else nullptr).
    const TGrepFileResult* FileAt(const QModelIndex& index) const;
    const TGrepMatch* MatchAt(const QModelIndex& index) const;
    QString RelativePath(const TGrepFileResult& file) const;
    // Whether a line is shown as UTF-8 under the coding the search was made with.
    bool ShowsAsUtf8(std::string_view line) const;
    // Text of a line as the list shows it: decoded (UTF-8, the search's code page, or
    // Windows-1252), tabs and control bytes as blanks.
    QString DecodeLine(std::string_view bytes, bool utf8) const;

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

    std::vector<TGrepFileResult> m_files;
    std::string m_base;
    TCodingChoice m_coding;
    // Lines in a code page other than the two shown byte for byte; made by Reset.
    std::unique_ptr<TCodingConverter> m_converter;
    std::int64_t m_matchCount = 0;
    std::int64_t m_shownMatches = 0;
    int m_matchedFiles = 0;
};
