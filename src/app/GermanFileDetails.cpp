// The open dialog's file list with sizes and dates written the German way.
#include "app/GermanFileDetails.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The file model's columns.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

QVariant TGermanFileDetails::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole ||
        (index.column() != kSizeColumn && index.column() != kDateColumn)) {
        return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    // Folders and entries not read yet show nothing, as in the file model.
    if (QIdentityProxyModel::data(index, role).toString().isEmpty()) {
        return QString();
    }
    const QLocale locale;
    if (index.column() == kSizeColumn) {
        return locale.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
    }
    return locale.toString(files->lastModified(source), QLocale::ShortFormat);
}
