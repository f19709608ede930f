/*
 * Reads the state a killed or disturbed step left in the login context's program directory. Each
 * database query opens its own Database on that directory, and the picture checks look only at
 * file starts and ends.
 */
#include "tests/support/LocalState.h"
#include "core/LoginContext.h"

#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>

namespace LocalState {

QString integrity()
{
    Database db{loginContext().ProgramDir};
    return Statement::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
}

int scalarInt(const QString &sql)
{
    Database db{loginContext().ProgramDir};
    return Statement::scalar(db, sql).toInt();
}

bool isWholeJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Only the start marker, the byte of the marker after it and the end marker are checked; the
    // middle is not decoded.
    return bytes.startsWith("\xFF\xD8\xFF") && bytes.endsWith("\xFF\xD9");
}

QStringList brokenPictures()
{
    QStringList broken;
    const QDir folder(PictureFolder(loginContext().ProgramDir).folderPath());
    // Only files matching *.jpg are checked; other files in the folder are ignored.
    for (const QString &name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        if (!isWholeJpeg(folder.filePath(name)))
            broken.append(name);
    }
    return broken;
}

} // namespace LocalState
