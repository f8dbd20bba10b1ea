// The results of a search in files as a tree: file rows with their match rows.
#include "app/SearchResultsModel.h"

#include "coding/CodingConverter.h"
#include "platform/Win1252.h"
#include "shell/NativePath.h"
#include "view/TextCells.h"

#include <QBrush>
#include <QLocale>
#include <QPalette>

namespace {

// Match rows carry their file's row + 1 as the internal id; file rows carry 0.
constexpr quintptr kFileRowId = 0;
// What a match row's plain text (tooltips, accessibility) holds of a very long line.
constexpr std::size_t kMaxLineText = 500;

} // namespace

TSearchResultsModel::TSearchResultsModel(QObject* parent) : QAbstractItemModel(parent) {}

// Defined here, where TCodingConverter is a complete type that unique_ptr can delete.
TSearchResultsModel::~TSearchResultsModel() = default;

void TSearchResultsModel::Reset(std::string base, TCodingChoice coding)
{
    // Everything changes between begin and end of the reset, so views drop their indexes and never
    // ask for rows of the old list.
    beginResetModel();
    m_files.clear();
    m_base = std::move(base);
    // The closing slash keeps a base "/src/app" from matching "/src/application/x", and
    // RelativePath then cuts without leaving a slash in front.
    if (!m_base.empty() && m_base.back() != '/') {
        m_base += '/';
    }
    m_coding = coding;
    // The search read UTF-16 and Automatisch as Windows-1252.
    const bool converted = !coding.automatic && !IsReadAsIs(coding.coding) && !coding.coding.IsWide();
    // A null converter makes DecodeLine choose between UTF-8 and Windows-1252 alone.
    m_converter = converted ? std::make_unique<TCodingConverter>(coding.coding) : nullptr;
    m_matchCount = 0;
    m_shownMatches = 0;
    m_matchedFiles = 0;
    endResetModel();
}

void TSearchResultsModel::Append(std::vector<TGrepFileResult>&& files)
{
    // An empty batch would announce a last row before the first one, which beginInsertRows does
    // not allow.
    if (files.empty()) {
        return;
    }
    const int first = FileCount();
    // Only file rows are announced; their matches arrive with them and need no insertion of their
    // own. With 3 files listed, a batch of 2 inserts rows 3 to 4.
    beginInsertRows({}, first, first + static_cast<int>(files.size()) - 1);
    for (TGrepFileResult& file : files) {
        // Counted before the move below, which takes the matches out of `file`.
        m_matchCount += file.matchCount;
        m_shownMatches += static_cast<std::int64_t>(file.matches.size());
        m_matchedFiles += file.matchCount > 0 ? 1 : 0;
        m_files.push_back(std::move(file));
    }
    endInsertRows();
}

// The pointer leads into m_files, so it holds only until the next Append or Reset.
const TGrepFileResult* TSearchResultsModel::FileAt(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return nullptr;
    }
    const quintptr id = index.internalId();
    // A file row is its own position, while a match row finds its file through the id: id 3 means
    // m_files[2].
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

bool TSearchResultsModel::ShowsAsUtf8(std::string_view line) const
{
    // Automatic detection looks at each line alone, so lines of one file may be decoded
    // differently.
    return m_coding.automatic ? DetectCoding(line) == TCellCoding::ccUtf8 : m_coding.coding == kUtf8Coding;
}

QString TSearchResultsModel::DecodeLine(std::string_view bytes, bool utf8) const
{
    QString text;
    if (utf8) {
        text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else if (m_converter) {
        const std::string converted = m_converter->ToUtf8(bytes);
        text = QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size()));
    } else {
        text.reserve(static_cast<qsizetype>(bytes.size()));
        for (const char byte : bytes) {
            // The cast to an unsigned byte matters where char is signed: 0xE4 would otherwise
            // become a negative number.
            text += QChar(static_cast<char16_t>(Win1252::ToUnicode(static_cast<std::uint8_t>(byte))));
        }
    }
    // Each control character becomes exactly one blank, so the text keeps its length and a row
    // stays on one line.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = u' ';
        }
    }
    return text;
}

QString TSearchResultsModel::FileText(const TGrepFileResult& file) const
{
    // Fixed to German, whatever the system's locale: 12345 matches with 500 stored read " (12.345,
    // 500 gezeigt)".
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

QModelIndex TSearchResultsModel::MatchIndex(int file, int match) const
{
    // The + 1 keeps matches of file 0 apart from file rows, whose id is 0.
    return createIndex(match, 0, static_cast<quintptr>(file) + 1);
}

// Files without matches are skipped both ways. With 2, 0 and 3 matches in three files, going
// forward from the second match of the first file leads to the first match of the third, and going
// backward from there leads back.
QModelIndex TSearchResultsModel::StepMatch(const QModelIndex& from, bool forward) const
{
    int file = 0;
    int match = 0; // the position between matches: before match `match` of `file`
    if (!from.isValid()) {
        // Going backward without a row starts behind the last file, so it finds the last match of
        // the list.
        file = forward ? 0 : FileCount();
    } else if (from.internalId() == kFileRowId) {
        file = from.row();
    } else {
        file = static_cast<int>(from.internalId() - 1);
        // Forward starts behind the current match, backward in front of it; either way the current
        // match itself is not returned.
        match = from.row() + (forward ? 1 : 0);
    }
    if (forward) {
        // Only the first file is entered in the middle; match returns to 0 for each later one.
        for (; file < FileCount(); ++file, match = 0) {
            if (match < static_cast<int>(m_files[static_cast<std::size_t>(file)].matches.size())) {
                return MatchIndex(file, match);
            }
        }
        return {};
    }
    // Backwards from a file row or from nothing: the last match of the file before.
    if (!from.isValid() || from.internalId() == kFileRowId) {
        // From the first file's row this gives -1, the loop below does not run and the result is
        // invalid.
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
    // Match rows have no children, so the tree ends at the second level.
    if (parent.internalId() != kFileRowId || parent.row() >= FileCount()) {
        return {};
    }
    const TGrepFileResult& file = m_files[static_cast<std::size_t>(parent.row())];
    return row < static_cast<int>(file.matches.size()) ? MatchIndex(parent.row(), row) : QModelIndex();
}

QModelIndex TSearchResultsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kFileRowId) {
        return {};
    }
    // The id alone gives the file's row, so no search through m_files is needed.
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
    // A match row also yields its file here, so null means an invalid index or a row outside the
    // list. Whether `match` is null then tells the two levels apart.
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
        const std::string_view line = file->lines[match->text];
        // The coding is judged on the whole line although only its first 500 bytes are decoded.
        // That way this text agrees with what the delegate paints.
        return QStringLiteral("%1: %2").arg(match->line).arg(DecodeLine(line.substr(0, kMaxLineText), ShowsAsUtf8(line)));
    }
    case Qt::ToolTipRole:
        // A file's stored reason takes the place of its path in the tooltip; match rows have no
        // tooltip of their own.
        if (match == nullptr && !file->reason.empty()) {
            return QString::fromStdString(file->reason);
        }
        return match == nullptr ? NativePath::Display(NativePath::Decode(file->path)) : QVariant();
    case Qt::ForegroundRole:
        if (match == nullptr && file->status != TGrepFileStatus::gfsSearched) {
            return QBrush(Qt::darkRed);
        }
        return {};
    case kPathRole:
        // Answers for both levels, so a match row gives its file's path without a detour through
        // parent. The three roles below are empty for file rows.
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
