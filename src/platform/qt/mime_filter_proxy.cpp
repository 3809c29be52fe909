/*
 * Hides files that are not of one MIME type from a file dialog's list, asking the database for
 * each row while the filter is on. Folders stay, so the user can still browse.
 */
#include "platform/qt/mime_filter_proxy.h"

#include <QFileSystemModel>

#include <utility>

namespace kx {

MimeFilterProxy::MimeFilterProxy(QString mimeType, QObject* parent)
    : QSortFilterProxyModel(parent), mimeType_(std::move(mimeType))
{
}

bool MimeFilterProxy::knowsType() const { return database_.mimeTypeForName(mimeType_).isValid(); }

void MimeFilterProxy::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    // Has the rows judged again; without it the list would keep showing the old choice.
    invalidateFilter();
}

bool MimeFilterProxy::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (!on_)
        return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only a file system model can give paths, so with another source every row passes.
    if (!files)
        return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index))
        return true;
    // Name and content: the magic of the header tells two .pat formats apart.
    return database_.mimeTypeForFile(files->filePath(index)).inherits(mimeType_);
}

} // namespace kx
