/*
 * Builds the login window TForm2 over temporary program directories and checks what creating it
 * prepares: the picture folder, the database, the auction house names and the window texts.
 * ScriptedPrompter is told the dialogs each test expects, and RealBoxCloser returns the texts of
 * the boxes it saw. The damaged-database tests go through every file from damagedDatabaseFiles.
 * They check that the damaged bytes are set aside unchanged, that the user is told, and that the
 * program goes on with an empty or restored database.
 */
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/DatabaseBackup.h"
#include "store/Statement.h"
#include "tests/support/DamagedDatabaseFiles.h"
#include "tests/support/RealBoxCloser.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"
#include "ui/login/TForm2.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

TEST(Startup, LoginWindowCreationPreparesTheProgramDirectory)
{
    TempProgramDir dir;
    ScriptedPrompter prompts;
    // dir.path() already ends in a separator, as the paths built from it below show. This call
    // therefore passes a doubled one, which loginContext must reduce to the plain path.
    TForm2 login(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(loginContext().ProgramDir, dir.path());
    EXPECT_EQ(login.Label2->text(), QStringLiteral("Version: ") + ProgramInfo::version());
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Morvelia -- Veltrano"));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("pictures"))).exists());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("database.sqlite"))));
    // Both names come from the rows a new database is created with.
    EXPECT_EQ(loginContext().auctionHouseName(0), QStringLiteral("~ Multiuser ~"));
    EXPECT_EQ(loginContext().auctionHouseName(11), QStringLiteral("Morvelia"));
}

TEST(Startup, AuctionHouseWithIdZeroReplacesTheMultiUserName)
{
    TempProgramDir dir;
    {
        Database db(dir.path());
        db.open();
        // The delivered multi-user entry, renamed.
        Statement::run(db, QStringLiteral("UPDATE auktionshaus SET name='Nullhaus' WHERE id=0"));
        Statement::run(db, QStringLiteral("INSERT INTO auktionshaus (id, name) VALUES (150, 'Fernhaus')"));
    }
    ScriptedPrompter prompts;
    TForm2 login(dir.path());
    // The name for id 0 follows the edited row, so it is read from the database and is not fixed
    // in code.
    EXPECT_EQ(loginContext().auctionHouseName(0), QStringLiteral("Nullhaus"));
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Morvelia -- Veltrano"));
}

TEST(Startup, PictureFolderThatCannotBeCreatedShowsItsPathAndSkipsTheRest)
{
    TempProgramDir dir;
    // A plain file named pictures prevents a folder of that name from being created.
    dir.writeFile(QStringLiteral("pictures"), {});
    ScriptedPrompter prompts;
    // The error shown must contain the full path of the folder that could not be made.
    prompts.expectError(dir.path() + QStringLiteral("pictures"));
    TForm2 login(dir.path());
    EXPECT_EQ(login.Label2->text(), QStringLiteral("Version: ") + ProgramInfo::version());
    // The short title and the empty name for house 0 show that the database step was skipped after
    // the failure.
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Morvelia"));
    EXPECT_TRUE(loginContext().auctionHouseName(0).isEmpty());
}

TEST(Startup, ADamagedDatabaseIsKeptAsideShownInARealBoxAndTheProgramStartsEmpty)
{
    for (const DamagedDatabaseFile &damaged : damagedDatabaseFiles()) {
        SCOPED_TRACE(damaged.what);
        TempProgramDir dir;
        dir.writeFile(QStringLiteral("database.sqlite"), damaged.bytes);
        // login is declared before boxes but built after it. The window is therefore destroyed
        // after the box collector, while its creation still happens with the collector in place.
        std::unique_ptr<TForm2> login;
        RealBoxCloser boxes;
        login = std::make_unique<TForm2>(dir.path());

        // The damaged file must be set aside under exactly one name matching this pattern, holding
        // the original bytes.
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("database-beschaedigt-*.sqlite")});
        ASSERT_EQ(kept.size(), 1);
        QFile keptFile(dir.file(kept.first()));
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), damaged.bytes) << "the damaged bytes are kept as they were";
        // Exactly one box is allowed. On failure, all texts are printed joined by '|'.
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes.texts().first(),
            QStringLiteral("Die Datenbank %1database.sqlite ist beschädigt und kann nicht gelesen werden. Sie wurde "
                           "unverändert als %2 aufbewahrt; das Programm beginnt mit einer leeren Datenbank.")
                .arg(dir.path(), dir.file(kept.first())));
        EXPECT_EQ(login->windowTitle(), QStringLiteral("Morvelia -- Veltrano"));
        EXPECT_EQ(loginContext().auctionHouseName(11), QStringLiteral("Morvelia")) << "a new database with its rows";
    }
}

TEST(Startup, ADamagedDatabaseOffersTheNewestBackupOrTheEmptyDatabase)
{
    // Runs once answering the question with a restore and once declining it.
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "start empty");
        TempProgramDir dir;
        {
            Database db(dir.path());
            db.open();
            Statement::run(db, QStringLiteral("INSERT INTO auktionen (titel, artliste) VALUES ('Vase', 3)"));
        }
        // The backup goes to the default location, so it is the newest one the program can offer.
        const QString backup = DatabaseBackup::write(dir.path(), DatabaseBackup::defaultPath(dir.path())).path;
        // The -wal and -shm files are removed before the damaged bytes replace the database, so no
        // log of the healthy database is applied to them.
        for (const char *file : {"database.sqlite-wal", "database.sqlite-shm"})
            QFile::remove(dir.file(QLatin1String(file)));
        dir.writeFile(QStringLiteral("database.sqlite"), damagedDatabaseFiles().front().bytes);

        ScriptedPrompter prompts;
        // The question about the damaged database is answered with restore. Only a restore is
        // followed by the message that names the backup.
        prompts.expectQuestion(QStringLiteral("Die Datenbank *"), restore);
        if (restore)
            prompts.expectMessage(
                QStringLiteral("Die Datensicherung ") + backup + QStringLiteral(" ist wiederhergestellt*"));
        TForm2 login(dir.path());
        prompts.verify();
        ASSERT_FALSE(prompts.prompts().isEmpty());
        // The first prompt must name the backup file it offers.
        EXPECT_TRUE(prompts.prompts().first().text.contains(backup)) << prompts.prompts().first().text.toStdString();

        Database db(dir.path());
        // The one row inserted before the backup is back only after a restore. Declining leaves a
        // new, empty database.
        EXPECT_EQ(Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), restore ? 1 : 0);
    }
}

TEST(Startup, AHealthyDatabaseStaysWhereItIs)
{
    TempProgramDir dir;
    // A healthy database is created first, so the window must show no box and set nothing aside.
    Database::ensureCreated(dir.path());
    RealBoxCloser boxes;
    TForm2 login(dir.path());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("database-beschaedigt-*")}).isEmpty());
}
