#pragma once

#include <QString>
#include <functional>

// Keeps transfer runs on one database apart: the open program's exchange window and
// unattended runs from the command line take this lock ("transfer.lock" in the program's
// directory) for the whole run, so two runs never interleave their uploads and downloads.
// It is a lock of the operating system on that file, held through an open handle: the
// system releases it when the program ends, however it ends, so the file's mere presence
// or content (empty, foreign, left over) never blocks a run.
class TransferLock {
public:
    explicit TransferLock(const QString &programDir);
    ~TransferLock();
    TransferLock(const TransferLock &) = delete;
    TransferLock &operator=(const TransferLock &) = delete;

    // Waits at most waitMs (0: not at all) while another run holds the lock; true when it
    // is held. False at once when the lock file cannot be created (see failureMessage()).
    bool acquire(int waitMs);
    // The same for a run without a window: when another run holds the lock, says that it
    // waits before it does; when the lock is not held in the end, says why. True when held.
    bool acquireSaying(int waitMs, const std::function<void(const QString &line)> &say);
    bool isHeld() const { return m_fd >= 0; }
    // After a failed acquire(): false while another run holds the lock, true when the lock
    // file could not be created or opened at all.
    bool cannotCreate() const { return !m_openError.isEmpty(); }
    // The German text for the last failed acquire().
    QString failureMessage() const;
    QString path() const { return m_path; }

    static QString fileName() { return QStringLiteral("transfer.lock"); }
    static QString busyMessage();

private:
    enum class Attempt { Held, Busy, OpenFailed };
    Attempt tryOnce();
    void release();

    QString m_path;
    int m_fd = -1;
    QString m_openError;
};
