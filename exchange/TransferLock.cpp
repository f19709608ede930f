/*
 * Takes an exclusive flock on the lock file through a descriptor kept in m_fd, retrying every 100
 * ms until a deadline. It gives the lock up by deleting the file before closing the descriptor.
 * tryOnce opens or creates the file, locks it without blocking and checks that the locked file is
 * still the one under the path. acquire loops over tryOnce, and acquireSaying adds the messages.
 */
#include "exchange/TransferLock.h"

#include "core/SystemErrorText.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int PollMs = 100;

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

TransferLock::TransferLock(const QString &programDir) : m_path(programDir + fileName())
{
}

TransferLock::~TransferLock()
{
    release();
}

bool TransferLock::acquireSaying(int waitMs, const std::function<void(const QString &line)> &say)
{
    // The first attempt does not wait, so the waiting message appears only when another run really
    // holds the lock.
    if (!acquire(0) && !cannotCreate()) {
        say(QStringLiteral("Eine andere Übertragung für diese Datenbank läuft gerade; warte auf ihr Ende ..."));
        acquire(waitMs);
    }
    if (!isHeld())
        say(failureMessage());
    return isHeld();
}

bool TransferLock::acquire(int waitMs)
{
    if (isHeld())
        return true;
    // With waitMs 0 the deadline has already passed, so exactly one attempt is made.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Attempt attempt = tryOnce();
        if (attempt == Attempt::Held)
            return true;
        if (attempt == Attempt::OpenFailed || deadline.hasExpired())
            return false;
        // Sleeps 100 ms or the time left, whichever is less, but at least 1 ms; with 30 ms left it
        // sleeps 30.
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(PollMs, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

TransferLock::Attempt TransferLock::tryOnce()
{
    // Cleared on each attempt, so cannotCreate describes only the latest one.
    m_openError.clear();
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_openError = SystemErrorText::of(errno);
        return Attempt::OpenFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Another holder or an interrupted call counts as busy and is retried; any other error is
        // kept as the reason.
        if (error == EWOULDBLOCK || error == EINTR)
            return Attempt::Busy;
        m_openError = SystemErrorText::of(error);
        return Attempt::OpenFailed;
    }
    // The run before may have removed the file between our open and our lock; a lock on
    // that removed file would keep nobody out, so it is taken again on the file now there.
    if (!sameFile(fd, name)) {
        ::close(fd);
        return tryOnce();
    }
    m_fd = fd;
    return Attempt::Held;
}

void TransferLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so nobody takes a lock on a file about to vanish.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

QString TransferLock::failureMessage() const
{
    if (!cannotCreate())
        return busyMessage();
    return QStringLiteral("Die Sperrdatei für Übertragungen (%1) kann nicht angelegt werden: %2")
        .arg(m_path, m_openError);
}

QString TransferLock::busyMessage()
{
    return QStringLiteral("Gerade läuft schon eine Übertragung für diese Datenbank (im Programm oder als geplanter "
                          "Lauf). Bitte versuchen Sie es nach deren Ende erneut.");
}
