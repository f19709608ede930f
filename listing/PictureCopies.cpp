/*
 * Copies picture files into the program's picture folder under new editor picture names. The
 * destructor deletes every copy recorded since construction or the last keep.
 */
#include "listing/PictureCopies.h"

#include "core/AppError.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"

#include <QFile>

PictureCopies::PictureCopies(const QString &programDir, QString usern) : m_folder(programDir), m_usern(std::move(usern))
{
    PictureFolder(m_folder).ensureExists();
}

PictureCopies::~PictureCopies()
{
    for (const QString &name : m_copied)
        QFile::remove(path(name));
}

QString PictureCopies::path(const QString &name) const
{
    return PictureFolder(m_folder).filePath(name);
}

QString PictureCopies::copy(const QString &sourcePath, int slot, int listingId)
{
    const QString name = PictureNames::editorPictureName(QStringLiteral("save"), slot, listingId, m_usern);
    // QFile::copy does not overwrite an existing file, so a leftover file with the same name is
    // removed first.
    QFile::remove(path(name));
    if (!QFile::copy(sourcePath, path(name)))
        throw AppError(QStringLiteral("Das Bild konnte nicht gespeichert werden: ") + name);
    // Only a successful copy is recorded, so the destructor deletes only files this object made.
    m_copied.append(name);
    return name;
}
