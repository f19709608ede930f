/*
 * Runs the pool's picture downloads on one worker thread through a libcurl multi handle. enqueue()
 * adds jobs under m_mutex and wakes the worker. work() loops on takeJobs(), which blocks while
 * nothing runs or is queued and then starts queued jobs up to m_parallel; Transfers::step() drives
 * them and calls finished() for each that ended. m_queue, m_known and m_running are shared between
 * calling threads and the worker and are touched only under m_mutex; m_cancel is atomic and is
 * consumed by the worker, which then aborts the running transfers. Each transfer writes to its
 * target plus ".part", renamed to the target only when it checks out as a whole JPEG.
 */
#include "exchange/PictureDownloadPool.h"

#include "exchange/HttpClient.h"
#include "exchange/JpegSignature.h"
#include "exchange/RedirectGuard.h"
#include "exchange/WireUrl.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <list>

#include <curl/curl.h>

namespace {
// Set only by setShared(); the destructor clears it when it points at the pool being destroyed.
PictureDownloadPool *sharedPool = nullptr;

// Appended to each target to name the file its download writes into, e.g. pic.jpg loads into
// pic.jpg.part.
const QString PartSuffix = QStringLiteral(".part");
} // namespace

// The transfers running at one moment on the worker thread.
class PictureDownloadPool::Transfers {
public:
    // One transfer: its easy handle and open part file, the bytes received so far, the first bytes
    // for the JPEG check, and whether write() refused the data.
    struct Running {
        Job job;
        CURL *easy = nullptr;
        std::FILE *file = nullptr;
        QString partPath;
        qint64 written = 0;
        QByteArray head;
        bool refused = false;
        RedirectGuard redirects;
    };

    // Created and used only on the worker thread, inside work(); its destructor aborts whatever
    // still runs.
    Transfers() : m_multi(curl_multi_init()) { }
    ~Transfers()
    {
        abortAll();
        curl_multi_cleanup(m_multi);
    }

    int count() const { return static_cast<int>(m_running.size()); }

    // False when the temporary file cannot be created.
    bool start(const Job &job, const CurlOptions &options)
    {
        Running transfer;
        transfer.job = job;
        transfer.easy = curl_easy_init();
        transfer.partPath = job.target + PartSuffix;
        transfer.file = std::fopen(QFile::encodeName(transfer.partPath).constData(), "wb");
        // On failure nothing has been added to the multi handle and the file, if it was opened, is
        // closed.
        if (!transfer.file || !transfer.easy) {
            if (transfer.file)
                std::fclose(transfer.file);
            curl_easy_cleanup(transfer.easy);
            return false;
        }
        // The Running is placed in the std::list before its address goes to curl as WRITEDATA;
        // list nodes keep their address while other nodes are added or erased, and write() depends
        // on that.
        m_running.push_back(transfer);
        Running &running = m_running.back();
        const QByteArray url = wireUrl(job.url);
        curl_easy_setopt(running.easy, CURLOPT_URL, url.constData());
        options.applyTo(running.easy);
        running.redirects.applyTo(running.easy, url);
        curl_easy_setopt(running.easy, CURLOPT_WRITEFUNCTION, &Transfers::write);
        curl_easy_setopt(running.easy, CURLOPT_WRITEDATA, &running);
        // FAILONERROR ends a transfer with an HTTP error status as failed, so an error page is not
        // taken for a picture. MAXFILESIZE lets curl refuse an announced size over the limit;
        // write() catches sizes that are not announced.
        curl_easy_setopt(running.easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(running.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxPictureBytes));
        curl_multi_add_handle(m_multi, running.easy);
        return true;
    }

    // Runs the transfers for a moment; calls done for each that ended.
    template <typename Done> void step(Done done)
    {
        // Performs, waits up to 100 ms for activity, and performs again, so each call returns
        // after about that long even when no transfer moves; messages are then read until none is
        // left.
        int active = 0;
        curl_multi_perform(m_multi, &active);
        curl_multi_poll(m_multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(m_multi, &active);
        int left = 0;
        while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            for (auto it = m_running.begin(); it != m_running.end(); ++it) {
                if (it->easy != message->easy_handle)
                    continue;
                // The job is copied before the erase because the Running that holds it goes away;
                // done() runs after the erase, once the transfer is no longer counted.
                const bool ok = complete(*it, message->data.result == CURLE_OK);
                const Job job = it->job;
                m_running.erase(it);
                done(job, ok);
                break;
            }
        }
    }

    void wakeUp() { curl_multi_wakeup(m_multi); }

    // Each transfer ends as failed, so its part file is removed. No done callback runs, so the
    // caller has to adjust its own counts.
    void abortAll()
    {
        for (Running &transfer : m_running)
            complete(transfer, false);
        m_running.clear();
    }

private:
    // Ends the transfer (by returning less than given) once it grows beyond a picture or
    // does not begin like one.
    static size_t write(char *data, size_t size, size_t count, void *context)
    {
        auto *transfer = static_cast<Running *>(context);
        const size_t length = size * count;
        transfer->written += static_cast<qint64>(length);
        // head gathers the first bytes across calls: chunks of 2 and then 10 bytes leave it at 2
        // and then 5 bytes, and the JPEG check applies once it holds 3 or more.
        if (transfer->head.size() < 3)
            transfer->head.append(data, static_cast<qsizetype>(std::min<size_t>(length, 3)));
        // written already includes this chunk, so data over the limit is refused before any of it
        // is written.
        const bool plausible
            = transfer->written <= MaxPictureBytes && (transfer->head.size() < 3 || startsLikeJpeg(transfer->head));
        if (!plausible) {
            transfer->refused = true;
            return 0;
        }
        // A short fwrite, e.g. on a full disk, also returns less than length and ends the
        // transfer.
        return std::fwrite(data, 1, length, transfer->file);
    }

    // The handle is removed from the multi handle before cleanup. fclose comes first in the &&
    // chain so the file is closed in every case; the file is kept only when curl succeeded,
    // write() refused nothing, the close worked and the file holds a whole JPEG, and otherwise it
    // is deleted.
    bool complete(Running &transfer, bool ok)
    {
        curl_multi_remove_handle(m_multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        // A server may also deliver a picture cut short with a length that fits it.
        ok = std::fclose(transfer.file) == 0 && ok && !transfer.refused && fileIsWholeJpeg(transfer.partPath);
        // rename() replaces an existing picture of that name in one step.
        if (ok
            && std::rename(
                   QFile::encodeName(transfer.partPath).constData(), QFile::encodeName(transfer.job.target).constData())
                == 0)
            return true;
        QFile::remove(transfer.partPath);
        return false;
    }

    CURLM *m_multi;
    std::list<Running> m_running;
};

// At least one transfer runs at a time (parallel 0 becomes 1), and the transport is initialized
// before the worker starts.
PictureDownloadPool::PictureDownloadPool(int parallel, QObject *parent)
    : QObject(parent), m_parallel(std::max(1, parallel))
{
    HttpClient::initTransport();
    m_worker = std::thread([this] { work(); });
}

// m_stop, set under the lock, makes takeJobs() return false; m_cancel and the notify wake a worker
// that is waiting. join() returns once the worker's Transfers have aborted and removed their part
// files.
PictureDownloadPool::~PictureDownloadPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_cancel = true;
    m_wake.notify_all();
    m_worker.join();
    if (sharedPool == this)
        sharedPool = nullptr;
}

PictureDownloadPool *PictureDownloadPool::shared()
{
    return sharedPool;
}

void PictureDownloadPool::setShared(PictureDownloadPool *pool)
{
    sharedPool = pool;
}

// Atomic, so they may change while the worker runs; curlOptions() reads them at each start, so
// they apply to transfers started afterwards.
void PictureDownloadPool::setTimeouts(int connectMs, int stallMs)
{
    m_connectTimeoutMs = connectMs;
    m_stallTimeoutMs = stallMs;
}

void PictureDownloadPool::setTotalTimeout(int milliseconds)
{
    m_totalTimeoutMs = milliseconds;
}

CurlOptions PictureDownloadPool::curlOptions() const
{
    CurlOptions options = CurlOptions::withTimeouts(m_connectTimeoutMs, m_stallTimeoutMs, m_totalTimeoutMs);
    options.followRedirects = true;
    return options;
}

// m_known holds every target that is queued or running, so a second enqueue of the same target is
// dropped, even with a different URL.
void PictureDownloadPool::enqueue(const QString &url, const QString &targetPath)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_known.contains(targetPath))
            return;
        m_known.insert(targetPath);
        m_queue.push_back({url, targetPath});
    }
    m_wake.notify_all();
}

// Queued targets leave m_known here; running ones stay until the worker aborts them and rebuilds
// m_known from the queue.
void PictureDownloadPool::cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Job &job : m_queue)
            m_known.remove(job.target);
        m_queue.clear();
    }
    m_cancel = true;
    m_wake.notify_all();
}

// The predicate is checked under the lock first, so a notify sent before this wait began is not
// missed.
bool PictureDownloadPool::waitForIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_queue.empty() && m_running == 0; });
}

// A job counts as running from the moment takeJobs() takes it off the queue, before curl has it.
int PictureDownloadPool::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_queue.size()) + m_running;
}

// Only part files of targets that are neither queued nor running are removed; both sides are
// cleaned paths, so the same file compares equal however its path was written.
void PictureDownloadPool::removeStalePartFiles(const QString &folder) const
{
    const QDir dir(folder);
    std::lock_guard<std::mutex> lock(m_mutex);
    QSet<QString> inUse;
    for (const QString &target : m_known)
        inUse.insert(QDir::cleanPath(target + PartSuffix));
    for (const QString &name : dir.entryList({QLatin1Char('*') + PartSuffix}, QDir::Files | QDir::Hidden)) {
        const QString partPath = QDir::cleanPath(dir.filePath(name));
        if (!inUse.contains(partPath))
            QFile::remove(partPath);
    }
}

// Blocks only while nothing runs; with transfers in flight it returns at once so step() keeps
// driving them. The lock is released around start(), so callers are not held up during file and
// curl setup, and around finished(), which takes the lock itself.
bool PictureDownloadPool::takeJobs(Transfers &transfers)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (transfers.count() == 0)
        m_wake.wait(lock, [this] { return m_stop || m_cancel || !m_queue.empty(); });
    if (m_stop)
        return false;
    // Nothing new starts while a cancel is pending; work() handles the cancel first.
    while (!m_cancel && transfers.count() < m_parallel && !m_queue.empty()) {
        const Job job = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        const bool started = transfers.start(job, curlOptions());
        lock.lock();
        if (!started) {
            lock.unlock();
            finished(job, false);
            lock.lock();
        }
    }
    return true;
}

void PictureDownloadPool::work()
{
    Transfers transfers;
    while (takeJobs(transfers)) {
        // exchange() consumes the cancel, so one request aborts once. Aborted transfers get no
        // finished(), so their count is taken off m_running here, and m_known keeps only what is
        // still queued, such as jobs enqueued after cancel().
        if (m_cancel.exchange(false)) {
            const int aborted = transfers.count();
            transfers.abortAll();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running -= aborted;
            m_known.clear();
            for (const Job &job : m_queue)
                m_known.insert(job.target);
            m_idle.notify_all();
            continue;
        }
        transfers.step([this](const Job &job, bool ok) { finished(job, ok); });
    }
}

void PictureDownloadPool::finished(const Job &job, bool ok)
{
    // Reported before the job counts as done: whoever waits for the pool to go idle then
    // has heard of every picture through its direct connections.
    if (ok)
        emit pictureStored(job.target);
    else
        emit pictureFailed(job.target);
    // Notifies only when nothing is queued and nothing runs, the same condition waitForIdle()
    // waits for.
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_known.remove(job.target);
    if (m_queue.empty() && m_running == 0)
        m_idle.notify_all();
}
