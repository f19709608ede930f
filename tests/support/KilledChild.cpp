/*
 * Runs a test program as a child process, either to its end or until a kill. Each run uses a fresh
 * QProcess that start() sets up and waits for, and killAtRandom repeats prepare, run-and-kill and
 * check.
 */
#include "tests/support/KilledChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

// A relative name is taken from beside the running test executable.
KilledChild::KilledChild(const QString &program, QStringList arguments)
    : m_program(
        QDir::isAbsolutePath(program) ? program : QCoreApplication::applicationDirPath() + QLatin1Char('/') + program),
      m_arguments(std::move(arguments))
{
}

bool KilledChild::start(QProcess &child)
{
    child.setProgram(m_program);
    child.setArguments(m_arguments);
    child.start();
    // The start may take up to ten seconds; a failure is recorded, and the callers then return
    // early.
    const bool started = child.waitForStarted(10000);
    EXPECT_TRUE(started) << m_program.toStdString();
    return started;
}

qint64 KilledChild::runToEnd()
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    // The time returned includes starting the child.
    if (!start(child))
        return 0;
    EXPECT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    return clock.elapsed();
}

bool KilledChild::runAndKillAfter(int milliseconds)
{
    QProcess child;
    // If the child finishes within the given time, nothing is killed and false is returned.
    if (!start(child) || child.waitForFinished(milliseconds))
        return false;
    child.kill();
    EXPECT_TRUE(child.waitForFinished(10000));
    return true;
}

int KilledChild::killAtRandom(
    int kills, qint64 momentsMs, const std::function<void()> &prepare, const std::function<void()> &check)
{
    // The seed comes from the global generator and is traced, so a failing run shows which moments
    // it drew.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    int killed = 0;
    // Runs where the child ended on its own do not count as kills, and at most three times kills
    // runs are made.
    for (int attempt = 0; killed < kills && attempt < 3 * kills; ++attempt) {
        prepare();
        // The bound is kept at 50 ms or more, so bounded() gets a positive range even for a tiny
        // momentsMs.
        const int moment = random.bounded(static_cast<int>(std::max<qint64>(momentsMs, 50)));
        killed += runAndKillAfter(moment) ? 1 : 0;
        check();
    }
    return killed;
}
