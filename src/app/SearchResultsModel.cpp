// The results of a search in files as a tree: file rows with their match rows.
#include "app/SearchResultsModel.h"

#include "app/ResultCoding.h"
#include "coding/CodingConverter.h"
#include "shell/NativePath.h"

#include <QBrush>
#include <QLocale>
#include <QPalette>

#include <algorithm>

namespace {

// Match rows carry their file's row + 1 as the internal id; file rows carry 0.
constexpr quintptr kFileRowId = 0;
// A match further in than this is shown with half as much of the text before it.
constexpr std::size_t kLeadBytes = 60;
// Bytes of a line shown at most; a row is never wider than a screen or two.
constexpr std::size_t kShownBytes = 400;
// Rows whose shown line is kept: a few screens of them.
constexpr std::size_t kKeptLines = 1024;

} // namespace

TSearchResultsModel::TSearchResultsModel(QObject* parent) : QAbstractItemModel(parent) {}

TSearchResultsModel::~TSearchResultsModel() = default;

// The caches go with the files, because their keys are file positions that the next search uses
// again. The converters stay, as each depends only on its coding. The clearing sits between
// beginResetModel and endResetModel so that views drop their indexes before these point at
// nothing.
void TSearchResultsModel::Reset(std::string base, TCodingChoiceFor choiceFor)
{
    beginResetModel();
    m_files.clear();
    m_fileCodings.clear();
    m_shownLines.clear();
    m_base = std::move(base);
    // The closing slash makes the prefix test in RelativePath stop at a folder border: "/a/src/"
    // does not match "/a/src2/x.pas", which "/a/src" would. An empty base stays empty, and paths
    // are then shown whole.
    if (!m_base.empty() && m_base.back() != '/') {
        m_base += '/';
    }
    m_choiceFor = std::move(choiceFor);
    m_matchCount = 0;
    m_shownMatches = 0;
    m_matchedFiles = 0;
    endResetModel();
}

void TSearchResultsModel::Append(std::vector<TGrepFileResult>&& files)
{
    // The panel's timer also drains when nothing has arrived, and an empty batch would announce a
    // range whose last row lies before its first.
    if (files.empty()) {
        return;
    }
    const int first = FileCount();
    // Both ends are inclusive: 3 files added to 5 announce rows 5 to 7. The match rows need no
    // insertion of their own, since they arrive as children of the new file rows.
    beginInsertRows({}, first, first + static_cast<int>(files.size()) - 1);
    for (TGrepFileResult& file : files) {
        // The counts are taken before the move below, which may leave the file's match list empty.
        // matchCount is what the search found, matches.size() what it stored, which can be less.
        m_matchCount += file.matchCount;
        m_shownMatches += static_cast<std::int64_t>(file.matches.size());
        m_matchedFiles += file.matchCount > 0 ? 1 : 0;
        m_files.push_back(std::move(file));
    }
    // Keeps one slot per file, which FileCoding relies on when it indexes without a check. Codings
    // already resolved stay, new slots are empty.
    m_fileCodings.resize(m_files.size());
    endInsertRows();
}

// Both caches are emptied before the first signal, since a view may ask for the text again while
// it handles dataChanged. File rows are not reported, as their text does not depend on the coding.
void TSearchResultsModel::ForgetCodings()
{
    std::fill(m_fileCodings.begin(), m_fileCodings.end(), std::nullopt);
    m_shownLines.clear();
    for (int file = 0; file < FileCount(); ++file) {
        if (const int matches = static_cast<int>(m_files[static_cast<std::size_t>(file)].matches.size()); matches > 0) {
            emit dataChanged(MatchIndex(file, 0), MatchIndex(file, matches - 1), {Qt::DisplayRole});
        }
    }
}

const TGrepFileResult* TSearchResultsModel::FileAt(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return nullptr;
    }
    const quintptr id = index.internalId();
    // Example: the file in row 3 has id 0 and is found by its row; its matches have id 4, which
    // leads back to 3.
    const std::size_t row = id == kFileRowId ? static_cast<std::size_t>(index.row()) : id - 1;
    return row < m_files.size() ? &m_files[row] : nullptr;
}

const TGrepMatch* TSearchResultsModel::MatchAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kFileRowId) {
        return nullptr;
    }
    const TGrepFileResult* file = FileAt(index);
    const auto row = static_cast<std::size_t>(index.row());
    return file != nullptr && row < file->matches.size() ? &file->matches[row] : nullptr;
}

QString TSearchResultsModel::RelativePath(const TGrepFileResult& file) const
{
    const std::string_view path = file.path;
    const bool below = !m_base.empty() && path.starts_with(m_base);
    return NativePath::Display(NativePath::Decode(below ? path.substr(m_base.size()) : path));
}

// The slot is held by reference while the choice is asked for, so m_choiceFor must not add files
// or reset the model.
TTextCoding TSearchResultsModel::FileCoding(std::size_t file) const
{
    std::optional<TTextCoding>& coding = m_fileCodings[file];
    if (!coding) {
        const TGrepFileResult& result = m_files[file];
        coding = ResultCoding(result, m_choiceFor ? m_choiceFor(result.path) : TCodingChoice());
    }
    return *coding;
}

TTextCoding TSearchResultsModel::CodingOf(const QModelIndex& index) const
{
    const TGrepFileResult* file = FileAt(index);
    return file != nullptr ? FileCoding(static_cast<std::size_t>(file - m_files.data())) : kDefaultCoding;
}

TCodingConverter& TSearchResultsModel::ConverterFor(TTextCoding coding) const
{
    for (const auto& [made, converter] : m_converters) {
        if (made == coding) {
            return *converter;
        }
    }
    // The converters are held by pointer, so a reference handed out earlier stays good when the
    // vector grows.
    return *m_converters.emplace_back(coding, std::make_unique<TCodingConverter>(coding)).second;
}

const TDecodedSlice* TSearchResultsModel::ShownLine(const QModelIndex& index) const
{
    const TGrepMatch* match = MatchAt(index);
    if (match == nullptr) {
        return nullptr;
    }
    const auto file = static_cast<std::size_t>(index.internalId() - 1);
    // File in the upper half, match row in the lower, so no two match rows share a key: file 2,
    // match 5 gives 2 * 2^32 + 5.
    const std::uint64_t key = (static_cast<std::uint64_t>(file) << 32) | static_cast<std::uint32_t>(index.row());
    if (const auto kept = m_shownLines.find(key); kept != m_shownLines.end()) {
        return &kept->second;
    }
    // The whole cache goes at once, and with it every pointer returned before. Plain insertion
    // moves no element of the map, so only this step and the clears in Reset and ForgetCodings end
    // a pointer's life.
    if (m_shownLines.size() >= kKeptLines) {
        m_shownLines.clear();
    }
    const std::string_view line = m_files[file].lines[match->text];
    // Columns count from 1, offsets from 0. The result is held within the line, so a column of 0
    // gives its start and one past the end gives its end.
    const auto matchBegin = std::min(line.size(), static_cast<std::size_t>(std::max<std::int64_t>(match->column - 1, 0)));
    // Example: column 101 is offset 100, so the part runs from 70 to 470. At column 61 the offset
    // is 60, not beyond the lead, and the line is shown from 0.
    const std::size_t from = matchBegin > kLeadBytes ? matchBegin - kLeadBytes / 2 : 0;
    // A longer match (an expression may take a whole line) is shown as far as the row goes.
    const std::size_t to = from + kShownBytes;
    TDecodedSlice shown = DecodeSlice(line, from, to, match->line == 1, ConverterFor(FileCoding(file)));
    return &m_shownLines.emplace(key, std::move(shown)).first->second;
}

// Each character is replaced by exactly one blank, so positions in the text stay the same as
// before the replacement.
QString TSearchResultsModel::ShownText(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = u' ';
        }
    }
    return text;
}

// Only for match rows: ShownLine gives nullptr for others, and the result is used unchecked.
// data() makes sure of it through MatchAt.
QString TSearchResultsModel::MatchText(const QModelIndex& index, const TGrepMatch& match) const
{
    const TDecodedSlice* shown = ShownLine(index);
    const QString text = ShownText(shown->Decoded.Utf8);
    // The line's text goes in with the last call, so a "%1" in the searched file is not taken for
    // a place marker.
    return QStringLiteral("%1: %2%3").arg(match.line).arg(shown->From > 0 ? QStringLiteral("…") : QString(), text);
}

QString TSearchResultsModel::FileText(const TGrepFileResult& file) const
{
    const QLocale locale(QLocale::German, QLocale::Germany);
    QString text = RelativePath(file);
    if (file.matchCount > 0) {
        const auto shown = static_cast<std::int64_t>(file.matches.size());
        text += shown < file.matchCount ? QStringLiteral(" (%1, %2 gezeigt)").arg(locale.toString(file.matchCount), locale.toString(shown))
                                        : QStringLiteral(" (%1)").arg(locale.toString(file.matchCount));
    }
    if (file.status != TGrepFileStatus::gfsSearched) {
        text += QStringLiteral(" – ") + QString::fromStdString(std::string(GrepFileStatusText(file.status)));
    }
    return text;
}

// The added 1 keeps the matches of file 0 apart from file rows, whose id is 0.
QModelIndex TSearchResultsModel::MatchIndex(int file, int match) const
{
    return createIndex(match, 0, static_cast<quintptr>(file) + 1);
}

QModelIndex TSearchResultsModel::StepMatch(const QModelIndex& from, bool forward) const
{
    int file = 0;
    int match = 0; // the position between matches: before match `match` of `file`
    if (!from.isValid()) {
        // Going back with no current row starts behind the last file and so finds the last match
        // of the list.
        file = forward ? 0 : FileCount();
    } else if (from.internalId() == kFileRowId) {
        file = from.row();
    } else {
        file = static_cast<int>(from.internalId() - 1);
        match = from.row() + (forward ? 1 : 0);
    }
    if (forward) {
        // Only the starting file is entered partway; later ones begin at match 0. From the last of
        // 5 matches, match is 5, the test fails, and files without matches are skipped the same
        // way.
        for (; file < FileCount(); ++file, match = 0) {
            if (match < static_cast<int>(m_files[static_cast<std::size_t>(file)].matches.size())) {
                return MatchIndex(file, match);
            }
        }
        return {};
    }
    // Backwards from a file row or from nothing: the last match of the file before.
    if (!from.isValid() || from.internalId() == kFileRowId) {
        --file;
        match = file >= 0 ? static_cast<int>(m_files[static_cast<std::size_t>(file)].matches.size()) : 0;
    }
    while (file >= 0) {
        if (match > 0) {
            return MatchIndex(file, match - 1);
        }
        if (--file >= 0) {
            match = static_cast<int>(m_files[static_cast<std::size_t>(file)].matches.size());
        }
    }
    return {};
}

QModelIndex TSearchResultsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        return row < FileCount() ? createIndex(row, 0, kFileRowId) : QModelIndex();
    }
    // Matches have no children, so a match row as parent gives no index.
    if (parent.internalId() != kFileRowId || parent.row() >= FileCount()) {
        return {};
    }
    const TGrepFileResult& file = m_files[static_cast<std::size_t>(parent.row())];
    return row < static_cast<int>(file.matches.size()) ? MatchIndex(parent.row(), row) : QModelIndex();
}

// The id alone names the file, so no lookup in m_files is needed.
QModelIndex TSearchResultsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kFileRowId) {
        return {};
    }
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kFileRowId);
}

int TSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return FileCount();
    }
    if (parent.internalId() != kFileRowId || parent.row() >= FileCount()) {
        return 0;
    }
    return static_cast<int>(m_files[static_cast<std::size_t>(parent.row())].matches.size());
}

int TSearchResultsModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

QVariant TSearchResultsModel::data(const QModelIndex& index, int role) const
{
    const TGrepFileResult* file = FileAt(index);
    if (file == nullptr) {
        return {};
    }
    const TGrepMatch* match = MatchAt(index);
    switch (role) {
    case Qt::DisplayRole: {
        if (match == nullptr) {
            return FileText(*file);
        }
        return MatchText(index, *match);
    }
    case Qt::ToolTipRole:
        if (match == nullptr && !file->reason.empty()) {
            return QString::fromStdString(file->reason);
        }
        return match == nullptr ? NativePath::Display(NativePath::Decode(file->path)) : QVariant();
    case Qt::ForegroundRole:
        if (match == nullptr && file->status != TGrepFileStatus::gfsSearched) {
            return QBrush(Qt::darkRed);
        }
        return {};
    // Answered for match rows too, since FileAt works at both levels; the panel reads the path
    // from the match it opens.
    case kPathRole:
        return NativePath::Decode(file->path);
    case kLineRole:
        return match != nullptr ? QVariant::fromValue<qint64>(match->line) : QVariant();
    case kColumnRole:
        return match != nullptr ? QVariant::fromValue<qint64>(match->column) : QVariant();
    case kLengthRole:
        return match != nullptr ? QVariant::fromValue<qint64>(match->length) : QVariant();
    default:
        return {};
    }
}
