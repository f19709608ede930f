/*
 * Rewrites the display text of a QFileSystemModel's size and date columns through the default
 * QLocale, and passes every other role, every other column and any other source model through
 * unchanged.
 */
#include "ui/widgets/DefaultLocaleFileModel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
} // namespace

QVariant DefaultLocaleFileModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files || role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == DateColumn)
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    // Folders keep the source model's own size text; only files get a locale-formatted byte count.
    if (index.column() == SizeColumn && !files->isDir(source))
        return QLocale().formattedDataSize(files->size(source));
    return QIdentityProxyModel::data(index, role);
}
