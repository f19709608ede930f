/*
 * Tests WindowTask, which runs work on a worker thread and delivers its result, progress reports
 * and errors on the thread of the QCoreApplication instance. Each test starts a task and then
 * spins events with waitForFinish until the finished signal arrives. Together the tests cover
 * ordering, deduplicated progress, error texts, cancelling from a progress handler, handlers
 * running one at a time, postAndWait, destruction while the work waits, and the blocking
 * runAndWait with its nested event loop.
 */
#include "core/AppError.h"
#include "ui/widgets/WindowTask.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// Milliseconds that QSignalSpy::wait spins events before giving up, that is 20 seconds.
constexpr int Deadline = 20000;

// The window thread is the thread of the application object; the handlers' threads are checked
// against it.
QThread *windowThread()
{
    return QCoreApplication::instance()->thread();
}

// One progressed emission as the handler saw it, with whether it ran on the window thread;
// operator== lets EXPECT_EQ compare whole QLists field by field.
struct Report {
    int done;
    int total;
    QString text;
    bool onWindowThread;
    bool operator==(const Report &other) const
    {
        return done == other.done && total == other.total && text == other.text
            && onWindowThread == other.onWindowThread;
    }
};

// Runs the task until it ended; fails the test after the deadline.
void waitForFinish(WindowTask &task)
{
    // Created after start is enough: finished is delivered through the window's events, which only
    // run once wait spins them, so the signal can't slip past the spy.
    QSignalSpy finished(&task, &WindowTask::finished);
    // On timeout ASSERT_TRUE returns from this helper only, so the calling test goes on and its
    // later expectations fail.
    ASSERT_TRUE(finished.wait(Deadline));
}

} // namespace

TEST(WindowTask, TheResultArrivesOnTheWindowThreadFromAWorker)
{
    WindowTask task;
    // Atomic because the worker writes it and the test thread reads it after finish.
    std::atomic<QThread *> workedOn{nullptr};
    std::optional<int> result;
    bool resultOnWindowThread = false;
    task.start(
        [&](const WorkProgress &) {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            result = value;
            resultOnWindowThread = QThread::currentThread() == windowThread();
        });
    EXPECT_TRUE(task.isRunning());
    // The result handler is posted to the window thread, and nothing has spun its events yet.
    EXPECT_FALSE(result) << "nothing is delivered before the window's events run";
    waitForFinish(task);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(resultOnWindowThread);
    // Shows that the work itself did not run on the window thread.
    EXPECT_NE(workedOn.load(), windowThread());
    EXPECT_FALSE(task.isRunning());
    EXPECT_FALSE(task.wasCancelled());
}

TEST(WindowTask, ProgressArrivesInOrderOnTheWindowThreadEachChangeOnce)
{
    WindowTask task;
    QList<Report> shown;
    QObject::connect(&task, &WindowTask::progressed, [&](int done, int total, const QString &text) {
        shown.append({done, total, text, QThread::currentThread() == windowThread()});
    });
    bool resultAfterProgress = false;
    task.start(
        [](const WorkProgress &progress) {
            // Steps 0 to 50, that is 51 reports, each sent twice with identical values.
            for (int i = 0; i <= 50; ++i) {
                progress(i, 50, QStringLiteral("Schritt %1").arg(i));
                // Only asks whether to go on.
                progress(i, 50, QStringLiteral("Schritt %1").arg(i));
            }
            return true;
        },
        [&](bool) { resultAfterProgress = shown.size() == 51; });
    waitForFinish(task);
    QList<Report> expected;
    for (int i = 0; i <= 50; ++i)
        expected.append({i, 50, QStringLiteral("Schritt %1").arg(i), true});
    // Exactly one entry per step, so the identical second call must not emit progressed again.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(resultAfterProgress) << "the result comes after everything reported before it";
}

TEST(WindowTask, AnErrorBecomesItsTextAndNoResult)
{
    // Each case pairs a function that throws with the text failed must carry.
    const struct {
        std::function<void()> raise;
        QString text;
    } cases[] = {
        {[] { throw AppError(QStringLiteral("Datenträger voll")); }, QStringLiteral("Datenträger voll")},
        {[] { throw std::runtime_error("kaputt"); }, QStringLiteral("kaputt")},
        {[] { throw 7; }, QStringLiteral("Unbekannter Fehler")},
    };
    for (const auto &c : cases) {
        WindowTask task;
        QSignalSpy failed(&task, &WindowTask::failed);
        bool delivered = false;
        task.start(
            [&c](const WorkProgress &) {
                c.raise();
                return 1;
            },
            [&](int) { delivered = true; });
        waitForFinish(task);
        // Exactly one failed emission per case; the case text is printed when it isn't.
        ASSERT_EQ(failed.size(), 1) << c.text.toStdString();
        EXPECT_EQ(failed.first().first().toString(), c.text);
        // The result handler is never called when the work throws.
        EXPECT_FALSE(delivered);
    }
}

TEST(WindowTask, CancelStopsTheWorkAndReportsCancelled)
{
    WindowTask task;
    // The task as context makes the lambda run on the task's thread; Qt lets it take only the
    // first signal argument.
    QObject::connect(&task, &WindowTask::progressed, &task, [&](int done) {
        // The cancel happens on the window thread while the worker may already be further on.
        if (done == 3)
            task.cancel();
    });
    std::optional<int> stoppedAt;
    task.start(
        [](const WorkProgress &progress) {
            int step = 0;
            // Goes on until told to stop; the bound only keeps a broken cancel from hanging.
            while (progress(step, -1, QString()) && step < 100000000)
                ++step;
            // The work still returns, and its result is delivered even though the task was
            // cancelled.
            return step;
        },
        [&](int step) { stoppedAt = step; });
    waitForFinish(task);
    ASSERT_TRUE(stoppedAt);
    // Since the worker runs ahead of the window, it stops at step 3 or later, never before.
    EXPECT_GE(*stoppedAt, 3);
    EXPECT_LT(*stoppedAt, 100000000);
    EXPECT_TRUE(task.wasCancelled());
}

TEST(WindowTask, HandlersRunOneAtATimeAndAWorkerWaitsForWhatTheWindowShows)
{
    WindowTask task;
    // depth counts handlers currently inside; deepest above 1 would mean one handler ran inside
    // another.
    int depth = 0;
    int deepest = 0;
    const auto handler = [&] {
        deepest = std::max(deepest, ++depth);
        --depth;
    };
    QObject::connect(&task, &WindowTask::progressed, handler);
    QStringList order;
    std::atomic<bool> shownBeforeWorkerWentOn{false};
    task.start(
        [&](const WorkProgress &progress) {
            progress(1, 2, QString());
            // postAndWait blocks the worker until the lambda has run on the window thread.
            task.postAndWait([&] {
                handler();
                order.append(QStringLiteral("gezeigt"));
            });
            // order is written on the window thread and read here on the worker, after postAndWait
            // returned.
            shownBeforeWorkerWentOn = order == QStringList{QStringLiteral("gezeigt")};
            progress(2, 2, QString());
        },
        [&] { handler(); });
    waitForFinish(task);
    // Progress handlers, the posted lambda and the result handler never overlapped.
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(shownBeforeWorkerWentOn);
}

TEST(WindowTask, ATaskDestroyedWhileItsWorkWaitsForTheWindowEndsWithoutDelivering)
{
    bool delivered = false;
    std::atomic<bool> workEnded{false};
    {
        WindowTask task;
        task.start(
            [&](const WorkProgress &progress) {
                // No events run before the task is destroyed, so this posted lambda never gets to
                // run.
                task.postAndWait([&] { delivered = true; });
                // The loop only ends when progress returns false, which the destroyed task must
                // cause.
                while (progress(0, 1, QString())) {
                }
                workEnded = true;
            },
            [&] { delivered = true; });
    }
    // The destructor returned only after the work had ended.
    EXPECT_TRUE(workEnded);
    // Flushes whatever the task left posted; neither the posted lambda nor the result handler may
    // run.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(delivered);
}

TEST(WindowTask, RunAndWaitReturnsWhatTheWorkReturnedOrRaisesItsError)
{
    WindowTask task;
    bool timerRanMeanwhile = false;
    // A zero timer on the window thread; it can only fire if runAndWait processes events while it
    // waits.
    QTimer::singleShot(0, &task, [&] { timerRanMeanwhile = true; });
    std::atomic<bool> release{false};
    // Runs on the window thread whenever a progress report is handled, releasing the work once the
    // timer has fired.
    QObject::connect(&task, &WindowTask::progressed, &task, [&] { release = timerRanMeanwhile; });
    const QString value = task.runAndWait(
        [&](const WorkProgress &progress) {
            // Waits until the window thread handled its events while the caller waited.
            for (int step = 0; !release; ++step)
                progress(step, -1, QString());
            return QStringLiteral("fertig");
        },
        QEventLoop::ExcludeUserInputEvents);
    EXPECT_EQ(value, QStringLiteral("fertig"));
    EXPECT_TRUE(timerRanMeanwhile);
    EXPECT_FALSE(task.isRunning());
    try {
        // The work's AppError must be rethrown to the caller of runAndWait.
        task.runAndWait(
            [](const WorkProgress &) -> int { throw AppError(QStringLiteral("Keine Verbindung")); },
            QEventLoop::AllEvents);
        // Reached only if runAndWait returned normally.
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const AppError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("Keine Verbindung"));
    }
}
