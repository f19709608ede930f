/*
 * Tests TransferLock, which guards transfer runs with a lock file in the program folder. The tests
 * show that holding the lock depends on a live lock held by a process, not on the file's content.
 * They also show that the file is removed when its holder goes, and that a file that cannot be
 * created is reported with its own message rather than as busy.
 */
#include "exchange/TransferLock.h"
#include "tests/support/TempProgramDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(TransferLock, ALockFileWithoutAHolderBlocksNothing)
{
    // Whatever a leftover file holds, even this process's own id, acquire succeeds when no one
    // holds the lock.
    const struct {
        const char *name;
        QByteArray content;
    } leftovers[] = {
        {"empty, as a full disk or a power cut leaves it", QByteArray()},
        {"an old run's process id", QByteArray("999999\nveltrano\nhost\n")},
        {"this very process's id", QByteArray::number(QCoreApplication::applicationPid()) + "\nveltrano\n"},
        {"foreign bytes", QByteArray("\x00\xff garbage \x01", 13)},
    };
    for (const auto &leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        TempProgramDir dir;
        dir.writeFile(TransferLock::fileName(), leftover.content);
        TransferLock lock(dir.path());
        EXPECT_TRUE(lock.acquire(0));
    }
}

TEST(TransferLock, OneHolderAtATimeAndTheNextTakesItAfterRelease)
{
    TempProgramDir dir;
    // Held through a pointer so that reset can destroy the first holder in the middle of the test.
    auto first = std::make_unique<TransferLock>(dir.path());
    ASSERT_TRUE(first->acquire(0));
    TransferLock second(dir.path());
    EXPECT_FALSE(second.acquire(0));
    EXPECT_FALSE(second.cannotCreate());
    EXPECT_EQ(second.failureMessage(), TransferLock::busyMessage());
    first.reset();
    EXPECT_FALSE(QFile::exists(dir.file(TransferLock::fileName()))) << "the file goes with its holder";
    EXPECT_TRUE(second.acquire(0));
}

TEST(TransferLock, AHolderThatIsKilledLeavesTheLockFree)
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        GTEST_SKIP() << "no flock program to hold the lock from another process";
    TempProgramDir dir;
    // One process (the shell becomes sleep) holds the lock until it is killed.
    QProcess holder;
    // $0 is the lock path. The shell opens it as descriptor 9, locks it with flock, reports held,
    // then turns into sleep, which keeps the descriptor and the lock open.
    holder.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\" && flock 9 && echo held && exec sleep 600"),
            dir.file(TransferLock::fileName())});
    ASSERT_TRUE(holder.waitForStarted());
    const QDeadlineTimer deadline(20000);
    while (!holder.readAllStandardOutput().contains("held"))
        ASSERT_TRUE(holder.waitForReadyRead(static_cast<int>(deadline.remainingTime())));
    TransferLock lock(dir.path());
    EXPECT_FALSE(lock.acquire(0));
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    // The file survives the kill, yet the lock ended with the process, so acquire succeeds.
    ASSERT_TRUE(QFile::exists(dir.file(TransferLock::fileName()))) << "the killed holder left its file";
    EXPECT_TRUE(lock.acquire(0));
}

TEST(TransferLock, ALockFileThatCannotBeCreatedSaysWhyInsteadOfCallingItBusy)
{
    TempProgramDir dir;
    // A file where the program folder should be: nothing can be created inside it.
    dir.writeFile(QStringLiteral("kein-ordner"), "x");
    TransferLock lock(dir.file(QStringLiteral("kein-ordner/")));
    // Even with a long wait the acquire fails, and cannotCreate marks this as a creation failure
    // rather than a busy lock.
    EXPECT_FALSE(lock.acquire(10000));
    EXPECT_TRUE(lock.cannotCreate());
    EXPECT_NE(lock.failureMessage(), TransferLock::busyMessage());
    EXPECT_TRUE(lock.failureMessage().startsWith(QStringLiteral("Die Sperrdatei für Übertragungen")))
        << lock.failureMessage().toStdString();
    EXPECT_TRUE(lock.failureMessage().contains(QStringLiteral("Der Ordner dafür fehlt.")));
}
