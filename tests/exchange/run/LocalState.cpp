/*
 * Reads back the state of the program directory: the SQLite integrity check answer, one integer
 * query, and the picture files that do not start like a JPEG.
 */
#include "LocalState.h"

#include "exchange/JpegSignature.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"

#include <QDir>

namespace LocalState {

QString integrity()
{
    Database db;
    return Statement::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
}

int scalarInt(const QString &sql)
{
    Database db;
    return Statement::scalar(db, sql).toInt();
}

QStringList brokenPictures()
{
    QStringList broken;
    const QDir folder(PictureFolder().folderPath());
    for (const QString &name : folder.entryList(QDir::Files)) {
        // .part files are unfinished downloads and are skipped. Every other file in the folder
        // must start like a JPEG.
        if (!name.endsWith(QLatin1String(".part")) && !fileStartsLikeJpeg(folder.filePath(name)))
            broken.append(name);
    }
    return broken;
}

} // namespace LocalState
