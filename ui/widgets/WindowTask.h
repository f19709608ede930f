#pragma once

#include "core/AppError.h"
#include "core/WorkProgress.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

class QThread;

// Runs one piece of long work for a window on a worker thread of its own. What the work
// reports arrives queued on the window's thread and in order (progressed); so does its
// end: the result handler with what the work returned, or failed with the German text of
// the error it raised; finished follows either. cancel() makes the work's progress answer
// false. Nothing here runs the window's events while a handler runs: a window that must
// not go on before the work ended (a modal step) waits with waitForEnd.
class WindowTask : public QObject {
    Q_OBJECT
public:
    explicit WindowTask(QObject *parent = nullptr);
    // A running work is cancelled and waited for; what it still hands over is dropped.
    ~WindowTask() override;

    // work: Result(const WorkProgress &), on the worker; done: void(Result), on the window
    // thread. Ignored while a work runs.
    template <typename Work, typename Done> void start(Work work, Done done);
    template <typename Work> void start(Work work);

    void cancel();
    bool isRunning() const { return m_thread != nullptr; }
    // Whether the work was told to stop: one of its reports was answered with false.
    bool wasCancelled() const;

    // For work that shows more than progress. From the worker: call runs on the window
    // thread, queued behind what was reported before.
    void post(std::function<void()> call);
    // The same, and the worker waits until call has run (a text the user has to read).
    // Returns without running call once the task is being destroyed.
    void postAndWait(std::function<void()> call);

    // Handles the thread's events (restricted by flags) until the work ended.
    void waitForEnd(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // A step the window does not go on without: starts work (returning a value), waits as
    // waitForEnd and returns what the work returned; raises AppError with the error's text
    // when the work failed. Not while another work runs.
    template <typename Work>
    std::invoke_result_t<Work &, const WorkProgress &> runAndWait(Work work, QEventLoop::ProcessEventsFlags flags);

signals:
    void progressed(int done, int total, const QString &text);
    void failed(const QString &error);
    void finished();

private:
    struct Shared;

    void startWork(std::function<void(const WorkProgress &)> work, std::function<void()> deliver);
    void end();

    std::shared_ptr<Shared> m_shared;
    QThread *m_thread = nullptr;
    std::function<void()> m_deliver;
    // Set by the worker when the work raised an error.
    std::optional<QString> m_error;
};

template <typename Work, typename Done> void WindowTask::start(Work work, Done done)
{
    using Result = std::invoke_result_t<Work &, const WorkProgress &>;
    if constexpr (std::is_void_v<Result>) {
        startWork(std::move(work), std::move(done));
    } else {
        auto value = std::make_shared<std::optional<Result>>();
        startWork(
            [work = std::move(work), value](const WorkProgress &progress) mutable { value->emplace(work(progress)); },
            [done = std::move(done), value]() mutable { done(std::move(**value)); });
    }
}

template <typename Work> void WindowTask::start(Work work)
{
    startWork([work = std::move(work)](const WorkProgress &progress) mutable { work(progress); }, [] {});
}

template <typename Work>
std::invoke_result_t<Work &, const WorkProgress &> WindowTask::runAndWait(Work work,
                                                                          QEventLoop::ProcessEventsFlags flags)
{
    using Result = std::invoke_result_t<Work &, const WorkProgress &>;
    if (isRunning())
        throw std::logic_error("WindowTask::runAndWait while a work runs");
    std::optional<Result> result;
    std::optional<QString> error;
    const QMetaObject::Connection failure
        = connect(this, &WindowTask::failed, this, [&error](const QString &text) { error = text; });
    start(std::move(work), [&result](Result value) { result.emplace(std::move(value)); });
    waitForEnd(flags);
    disconnect(failure);
    if (error)
        throw AppError(*error);
    return std::move(*result);
}
