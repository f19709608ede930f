#pragma once

#include <QString>
#include <QStringList>

// Picture files copied for new listings, each under the name the editor gives a new
// listing's picture: a copy has files of its own, so deleting one listing never takes the
// pictures of another. Unless kept, the copies are removed again when this object ends
// (the rows that were to name them were not stored).
class PictureCopies {
public:
    PictureCopies(const QString &programDir, QString usern);
    ~PictureCopies();
    PictureCopies(const PictureCopies &) = delete;
    PictureCopies &operator=(const PictureCopies &) = delete;

    // Copies the file at sourcePath for slot 1 to 3 of the listing and returns the copy's
    // name. Raises AppError when the file cannot be copied.
    QString copy(const QString &sourcePath, int slot, int listingId);
    // The full path of a picture of the folder.
    QString path(const QString &name) const;
    // The rows naming the copies are stored: the copies stay.
    void keep() { m_copied.clear(); }

private:
    QString m_folder;
    QString m_usern;
    QStringList m_copied;
};
