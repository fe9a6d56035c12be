/*
 * Replaces the displayed size, type and date of a file system model's entries with text in the
 * window's language; names, other roles and other source models pass through unchanged.
 */
#include "platform/ui/DialogTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The file system model's columns.
enum TColumn { kName, kSize, kType, kDate };

}  // namespace

QVariant TDialogTexts::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file system model understands only its own indexes, while the base class calls take the
    // proxy's.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
        case kType: {
            if (files->isDir(source))
                return QCoreApplication::translate("TFileDialog", "フォルダ");
            // Only the part after the last dot counts: "a.tar.gz" shows as a "gz" file, and a name
            // without a dot gets the plain word.
            const QString suffix = files->fileInfo(source).suffix();
            return suffix.isEmpty()
                       ? QCoreApplication::translate("TFileDialog", "ファイル")
                       : QCoreApplication::translate("TFileDialog", "%1 ファイル").arg(suffix);
        }
        case kSize:
            // Folders keep whatever the source model shows for their size.
            if (files->isDir(source))
                return QIdentityProxyModel::data(index, role);
            return QLocale().formattedDataSize(files->size(source));
        case kDate:
            // The default locale is the window's language (InstallTranslations).
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
    }
}
