#pragma once
// A file dialog's view through the desktop's MIME database: while on, only
// folders and the files whose content the database names as one type stay
// in the list, so that a .pat file of another program does not show among
// patch files. Off, every file the name filter lets through shows.

#include <QMimeDatabase>
#include <QSortFilterProxyModel>
#include <QString>

namespace kx {

class MimeFilterProxy : public QSortFilterProxyModel {
public:
    MimeFilterProxy(QString mimeType, QObject* parent);
    // False when the database does not know the type (it is not installed):
    // then there is nothing to filter on.
    bool knowsType() const;
    void setOn(bool on);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString mimeType_;
    QMimeDatabase database_;
    bool on_ = true;
};

} // namespace kx
