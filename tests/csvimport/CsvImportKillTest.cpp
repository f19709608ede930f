/*
 * Runs the CSV import in a child process, first to completion and then killed at random moments.
 * After each kill it checks that the database passes its integrity check and that only whole
 * imports are stored. The first import's rows and picture contents must be unchanged, and no named
 * picture may be broken or missing. importedRows fingerprints each row with MD5 hashes of its
 * picture files, so any rewrite of an earlier picture shows up. A last complete run with a file
 * without server pictures must add exactly Rows rows and leave no picture file that no row names.
 */
#include "core/LoginContext.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/KilledChild.h"
#include "tests/support/LocalState.h"
#include "tests/support/ServerFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Passed to killAtRandom, whose result must be at least this many.
constexpr int Kills = 20;
// Rows in every CSV file written here; the stored count modulo this tells whether a partial import
// slipped in.
constexpr int Rows = 400;

QString pictureHash(const QString &name)
{
    QFile file(PictureFolder(loginContext().ProgramDir).filePath(name));
    // An empty name or an unreadable file yields "-", so rows without a picture still compare
    // equal between checks.
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

// Every imported row up to maxId with its pictures' contents.
QStringList importedRows(int maxId)
{
    Database db{loginContext().ProgramDir};
    // Rows stored by the import carry artliste 3. The id limit keeps the comparison to the first
    // full import, so later imports do not change the list.
    Statement rows(db, QStringLiteral("SELECT id, titel, pic1, pic2 FROM auktionen WHERE artliste=3 AND id<=:max "
                                      "ORDER BY id"));
    rows.bind(QStringLiteral(":max"), maxId).exec();
    QStringList result;
    while (rows.next()) {
        const QString pic1 = rows.text(QStringLiteral("pic1"));
        const QString pic2 = rows.text(QStringLiteral("pic2"));
        // One "|"-joined string per row makes rows comparable as whole lists. Later, the "|save_"
        // filter counts rows that name at least one stored picture.
        result.append(QStringList{rows.text(QStringLiteral("id")), rows.text(QStringLiteral("titel")), pic1, pic2,
                                  pictureHash(pic1), pictureHash(pic2)}
                          .join(QLatin1Char('|')));
    }
    return result;
}

// The pictures the rows name, in name order.
QStringList namedPictures()
{
    Database db{loginContext().ProgramDir};
    // UNION ALL keeps every name from both picture columns, and ORDER BY 1 sorts the combined
    // result. The column is read as "pic1" because a union takes its column names from its first
    // SELECT.
    Statement rows(db, QStringLiteral("SELECT pic1 FROM auktionen WHERE artliste=3 AND pic1<>'' UNION ALL "
                                      "SELECT pic2 FROM auktionen WHERE artliste=3 AND pic2<>'' ORDER BY 1"));
    rows.exec();
    QStringList names;
    while (rows.next())
        names.append(rows.text(QStringLiteral("pic1")));
    return names;
}

// Pictures that rows name but that are not whole on disk.
QStringList missingPictures()
{
    QStringList missing;
    for (const QString &name : namedPictures()) {
        // A picture counts as missing when it is absent or not a whole JPEG, which covers a file
        // cut short by a kill.
        if (!LocalState::isWholeJpeg(PictureFolder(loginContext().ProgramDir).filePath(name)))
            missing.append(name);
    }
    return missing;
}

// Rows of title, a picture from the server in every fourth row (when there are any) and a
// local one in every fourth row.
QByteArray csvFile(const QStringList &serverPictures)
{
    QByteArray csv = "Titel;Bild1;Bild2\n";
    for (int row = 0; row < Rows; ++row) {
        // With 3 server pictures, rows 0, 4 and 8 take pictures 0, 1 and 2 (row % 3), and then the
        // cycle repeats. With no server pictures, Bild1 stays empty.
        const QByteArray fromServer
            = row % 4 == 0 && !serverPictures.isEmpty() ? serverPictures.at(row % serverPictures.size()).toUtf8() : "";
        // Rows 1, 5, 9, and so on name the local foto.jpg in Bild2. So 200 of the 400 rows have
        // one picture when server pictures exist.
        const QByteArray local = row % 4 == 1 ? "foto.jpg" : "";
        csv += "Artikel " + QByteArray::number(row) + ";" + fromServer + ";" + local + "\n";
    }
    return csv;
}

} // namespace

TEST(CsvImportKill, ImportKilledAnywhereStoresAllOrNothingAndLeavesNoFalsePicture)
{
    ServerFixture fixture;
    auto &server = fixture.server();
    const int withPictures = server.addListing(fixture.user(), 0, QStringLiteral("Vorlage"), {}, 3);
    QStringList serverPictures;
    for (const QString &name : server.receivedPictures(withPictures))
        serverPictures.append(server.baseUrl() + QStringLiteral("/api/filedownload.php?datei=") + name);
    // Slow pictures widen the moments at which the import can be caught.
    server.setFault(QStringLiteral("/api/filedownload.php"), AuctionHouseServer::Fault::Delay, QStringLiteral("15"));
    // 1200 pixels high is above the 400-pixel height the import scales to, so every local picture
    // goes through scaling.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 60));
    ASSERT_TRUE(photo.save(fixture.dir().file(QStringLiteral("foto.jpg")), "JPEG"));
    fixture.dir().writeFile(QStringLiteral("artikel.csv"), csvFile(serverPictures));

    KilledChild import(QStringLiteral("csv_import_child"),
                       {fixture.dir().path(), QString::number(fixture.userID()), fixture.dir().file(QStringLiteral("artikel.csv"))});
    // The time of one full run, used below to bound the random kill moments.
    const qint64 fullRun = import.runToEnd();
    const QString countRows = QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste=3");
    ASSERT_EQ(LocalState::scalarInt(countRows), Rows);
    // Highest id after the first import; every row up to it must stay as it is through all kills.
    const int firstImportEnd = LocalState::scalarInt(QStringLiteral("SELECT MAX(id) FROM auktionen"));
    const QStringList earlier = importedRows(firstImportEnd);
    // Rows 0 mod 4 carry a server picture and rows 1 mod 4 the local one, so 400 / 2 = 200 rows
    // name a save_ picture.
    ASSERT_EQ(earlier.filter(QStringLiteral("|save_")).size(), Rows / 2) << "half of the rows have a picture";

    const auto check = [&] {
        EXPECT_EQ(LocalState::integrity(), QStringLiteral("ok"));
        // The count is a multiple of 400 only if every import stored all 400 rows or none: for
        // example 400 after the first run and 800 after one more complete one.
        EXPECT_EQ(LocalState::scalarInt(countRows) % Rows, 0) << "an import stores all its rows or none";
        EXPECT_EQ(importedRows(firstImportEnd), earlier) << "the rows of the earlier import are untouched";
        EXPECT_EQ(LocalState::brokenPictures(), QStringList());
        EXPECT_EQ(missingPictures(), QStringList());
    };
    // Beyond the full run's time too: the rows are stored at its very end.
    EXPECT_GE(import.killAtRandom(Kills, fullRun + fullRun / 4, [] {}, check), Kills);
    // The next import, of another file, completes and leaves nothing of the killed ones.
    const int before = LocalState::scalarInt(countRows);
    // csvFile({}) leaves Bild1 empty in every row, so this run downloads nothing.
    fixture.dir().writeFile(QStringLiteral("artikel.csv"), csvFile({}));
    import.runToEnd();
    check();
    EXPECT_EQ(LocalState::scalarInt(countRows), before + Rows);
    // Every file in the picture folder that no row names is a leftover. removeOne takes out one
    // entry per named picture, and an empty join means none remain.
    QStringList leftovers = QDir(PictureFolder(loginContext().ProgramDir).folderPath()).entryList(QDir::Files);
    for (const QString &name : namedPictures())
        leftovers.removeOne(name);
    EXPECT_EQ(leftovers.join(QLatin1Char(' ')).toStdString(), "");
}
