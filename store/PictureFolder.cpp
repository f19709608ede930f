/*
 * Manages the pictures subfolder of a program directory, which ProgramInfo::withTrailingSeparator
 * normalises so that folderPath can append to it directly. ensureExists creates the folder,
 * contains tests for a file in it, and removeQuietly deletes only those values that PictureNames
 * accepts as picture names and as safe relative names.
 */
#include "store/PictureFolder.h"

#include "core/AppError.h"
#include "core/ProgramInfo.h"
#include "store/PictureNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PictureFolder::PictureFolder(const QString &programDir) : m_programDir(ProgramInfo::withTrailingSeparator(programDir))
{
}

QString PictureFolder::folderPath() const
{
    return m_programDir + QStringLiteral("pictures");
}

QString PictureFolder::filePath(const QString &name) const
{
    return folderPath() + QLatin1Char('/') + name;
}

bool PictureFolder::contains(const QString &name) const
{
    return QFileInfo(filePath(name)).isFile();
}

void PictureFolder::ensureExists() const
{
    const QString path = folderPath();
    if (QFileInfo(path).isDir())
        return;
    // mkpath also creates missing parent folders; on failure the AppError carries only the path.
    if (!QDir().mkpath(path))
        throw AppError(path);
}

void PictureFolder::removeQuietly(const QStringList &values) const
{
    for (const QString &value : values) {
        // With the default slash position, a value such as "0", one holding "..", or one with any
        // slash is skipped, so nothing outside the folder is deleted.
        if (PictureNames::isPictureName(value) && PictureNames::isSafeServerName(value))
            QFile::remove(filePath(value));
    }
}
