/*
 * Runs one piece of work on a QThread while the window thread stays responsive, and carries
 * progress, cancellation and the result between the two. startWork starts the thread. The work's
 * progress callback forwards each changed report as a queued progressed signal, and returns false
 * once cancel was asked. When the work returns or throws, a queued end() joins the thread, emits
 * failed or runs the deliver callback, then emits finished. postAndWait lets the worker block
 * until a call has run on the window thread; the destructor cancels, releases such waiters and
 * joins.
 */
#include "ui/widgets/WindowTask.h"

#include "core/ErrorGuard.h"

#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <tuple>

// What the worker and the window thread share; it outlives the task while a handed-over
// call is still on its way.
struct WindowTask::Shared {
    std::mutex mutex;
    std::condition_variable shown;
    bool cancelRequested = false;
    bool toldToStop = false;
    bool abandoned = false;
    // The last report passed on; a repeated one is only answered.
    std::optional<std::tuple<int, int, QString>> lastReport;
};

WindowTask::WindowTask(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {}

WindowTask::~WindowTask()
{
    if (!m_thread)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->cancelRequested = true;
        // abandoned releases a worker blocked in postAndWait: its queued call will no longer run
        // once this object is gone, so without this flag the wait() below would never return.
        m_shared->abandoned = true;
    }
    m_shared->shown.notify_all();
    m_thread->wait();
    delete m_thread;
}

void WindowTask::startWork(std::function<void(const WorkProgress &)> work, std::function<void()> deliver)
{
    // A second start while work is still running is ignored.
    if (m_thread)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->cancelRequested = false;
        m_shared->toldToStop = false;
        m_shared->lastReport.reset();
    }
    m_deliver = std::move(deliver);
    m_error.reset();
    const WorkProgress progress = [this, shared = m_shared](int done, int total, const QString &text) {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->cancelRequested) {
                shared->toldToStop = true;
                return false;
            }
            const std::tuple<int, int, QString> report{done, total, text};
            // An identical repeat, e.g. (3, 10, text) reported twice, returns true without
            // emitting again.
            if (shared->lastReport == report)
                return true;
            shared->lastReport = report;
        }
        QMetaObject::invokeMethod(
            this, [this, done, total, text] { emit progressed(done, total, text); }, Qt::QueuedConnection);
        return true;
    };
    m_thread = QThread::create([this, work = std::move(work), progress] {
        try {
            work(progress);
        } catch (...) {
            // end() reads this only after joining the thread, so the join orders this write before
            // that read.
            m_error = currentErrorText();
        }
        QMetaObject::invokeMethod(this, [this] { end(); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void WindowTask::end()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The callback is moved out first, so deliver may start new work, which sets m_deliver anew,
    // without replacing the function that is running.
    const std::function<void()> deliver = std::move(m_deliver);
    m_deliver = nullptr;
    if (m_error)
        emit failed(*m_error);
    else
        deliver();
    emit finished();
}

void WindowTask::cancel()
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_thread)
        m_shared->cancelRequested = true;
}

bool WindowTask::wasCancelled() const
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->toldToStop;
}

void WindowTask::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void WindowTask::postAndWait(std::function<void()> call)
{
    // On the window thread itself a queued call could never run while this thread blocks, so the
    // call runs directly.
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        this,
        [shared = m_shared, ran, call = std::move(call)] {
            call();
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                *ran = true;
            }
            shared->shown.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->shown.wait(lock, [&] { return *ran || m_shared->abandoned; });
}

void WindowTask::waitForEnd(QEventLoop::ProcessEventsFlags flags)
{
    if (!m_thread)
        return;
    QEventLoop loop;
    connect(this, &WindowTask::finished, &loop, &QEventLoop::quit);
    loop.exec(flags);
}
