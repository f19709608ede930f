#include "store/DatabaseBackup.h"

#include "core/AppError.h"
#include "core/SystemErrorText.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/PictureFolder.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>

namespace {

void exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw DatabaseError::fromEngine(query.lastError());
}

// A connection of its own to the copy being written.
class CopyConnection {
public:
    explicit CopyConnection(const QString &path)
    {
        static QAtomicInt counter;
        m_name = QStringLiteral("veltrano-backup-%1").arg(counter.fetchAndAddRelaxed(1));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (!m_db.open())
            throw DatabaseError::fromEngine(m_db.lastError());
    }
    ~CopyConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QStringList pictureNames(QSqlDatabase &db)
{
    QSqlQuery query(db);
    exec(query,
        QStringLiteral("SELECT pic1 FROM auktionen UNION SELECT pic2 FROM auktionen UNION SELECT pic3 FROM auktionen"));
    QStringList names;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Only plain file names of the picture folder; anything else is no picture of ours.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".."))
            names << name;
    }
    return names;
}

// Stores the pictures the copy's listings name; returns how many there were.
int archivePictures(QSqlDatabase &db, const QString &programDir)
{
    QSqlQuery query(db);
    exec(query, QStringLiteral("CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)"));
    const PictureFolder folder(programDir);
    int stored = 0;
    if (!db.transaction())
        throw DatabaseError::fromEngine(db.lastError());
    for (const QString &name : pictureNames(db)) {
        QFile file(folder.filePath(name));
        // A picture removed since the copy was taken has no file; its listing went with it.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        query.prepare(QStringLiteral("INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES (:n, 33188, :t, :s, :d)"));
        query.bindValue(QStringLiteral(":n"), QStringLiteral("pictures/") + name);
        query.bindValue(QStringLiteral(":t"), QFileInfo(file).lastModified().toSecsSinceEpoch());
        query.bindValue(QStringLiteral(":s"), bytes.size());
        query.bindValue(QStringLiteral(":d"), bytes);
        if (!query.exec())
            throw DatabaseError::fromEngine(query.lastError());
        ++stored;
    }
    if (!db.commit())
        throw DatabaseError::fromEngine(db.lastError());
    return stored;
}

int scalar(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    exec(query, sql);
    return query.next() ? query.value(0).toInt() : 0;
}

void check(QSqlDatabase &db, int pictures)
{
    QSqlQuery query(db);
    exec(query, QStringLiteral("PRAGMA integrity_check"));
    if (!query.next() || query.value(0).toString() != QLatin1String("ok"))
        throw AppError(QStringLiteral("Die neue Datensicherung ist fehlerhaft und wurde verworfen."));
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlar")) != pictures)
        throw AppError(QStringLiteral("In der neuen Datensicherung fehlen Bilder; sie wurde verworfen."));
}

} // namespace

QString DatabaseBackup::defaultPath(const QString &programDir, const QString &suffix)
{
    const QString stem = programDir + QStringLiteral("Sicherungen/veltrano-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + suffix;
    // Two backups in one second get names of their own.
    QString path = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFile::exists(path); ++n)
        path = stem + QStringLiteral("-%1.sqlite").arg(n);
    return path;
}

DatabaseBackup::Summary DatabaseBackup::write(const QString &programDir, const QString &target)
{
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw AppError(QStringLiteral("Der Ordner %1 für die Datensicherung kann nicht angelegt werden.")
                           .arg(targetInfo.absolutePath()));
    const QString part = targetInfo.absoluteFilePath() + QStringLiteral(".teil");
    QFile::remove(part);
    Summary summary;
    summary.path = targetInfo.absoluteFilePath();
    try {
        {
            Database source(programDir);
            QSqlQuery vacuum(source.connection());
            vacuum.prepare(QStringLiteral("VACUUM INTO :file"));
            vacuum.bindValue(QStringLiteral(":file"), part);
            if (!vacuum.exec())
                throw DatabaseError::fromEngine(vacuum.lastError());
        }
        CopyConnection copy(part);
        summary.pictures = archivePictures(copy.db(), programDir);
        summary.listings = scalar(copy.db(), QStringLiteral("SELECT COUNT(*) FROM auktionen"));
        check(copy.db(), summary.pictures);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(summary.path).constData()) != 0) {
        const int error = errno;
        QFile::remove(part);
        throw AppError(QStringLiteral("Die Datensicherung %1 kann nicht geschrieben werden: %2")
                           .arg(summary.path, SystemErrorText::of(error)));
    }
    return summary;
}
