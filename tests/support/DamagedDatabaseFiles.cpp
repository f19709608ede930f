/*
 * Builds the damaged database files the tests feed to the store: 64 KiB of random bytes, the first
 * half of a real database filled with rows, and an empty file.
 */
#include "tests/support/DamagedDatabaseFiles.h"

#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(4711);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray firstHalfOfADatabaseWithRows()
{
    QTemporaryDir dir;
    const QString programDir = ProgramInfo::withTrailingSeparator(dir.path());
    {
        Database db(programDir);
        db.open();
        Statement::run(db, QStringLiteral("CREATE TABLE filler (x BLOB)"));
        // 4000 rows of 200 random bytes make a file of many pages, so half of it keeps a valid
        // start but cuts through the data.
        Statement::run(db,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                           "INSERT INTO filler SELECT randomblob(200) FROM n"));
    }
    // The inner block has ended the Database object before the file is read; if the file cannot be
    // opened, this case becomes an empty file.
    QFile file(Database::filePath(programDir));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray whole = file.readAll();
    return whole.left(whole.size() / 2);
}

} // namespace

std::vector<DamagedDatabaseFile> damagedDatabaseFiles()
{
    return {
        {"random bytes", randomBytes(64 * 1024)},
        {"a copy cut short", firstHalfOfADatabaseWithRows()},
        {"an empty file", QByteArray()},
    };
}
