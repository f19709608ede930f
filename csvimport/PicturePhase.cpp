/*
 * Runs a batch of picture jobs on two thread pools and reports, for each job, whether its picture
 * was stored. Address jobs go to a pool capped at the configured number of parallel downloads;
 * local files go to a pool sized to the machine's cores. Each row has an atomic counter of its
 * unfinished jobs, and that counter drives the finished-row count. The calling thread polls both
 * pools and passes that count to tick.
 */
#include "csvimport/PicturePhase.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {
constexpr int TickMs = 25;
}

// A value of zero or below still gives one download thread.
PicturePhase::PicturePhase(const PictureImport &pictures, int parallelDownloads)
    : m_pictures(pictures), m_parallelDownloads(std::max(1, parallelDownloads))
{
}

std::vector<bool> PicturePhase::run(const std::vector<Job> &jobs, int rows,
    const std::function<void(int rowsDone)> &tick, std::vector<QString> *reasons)
{
    // One byte per job: the threads write to distinct elements.
    std::vector<char> stored(jobs.size(), 0);
    // Each task writes only its own index i, so no lock is needed.
    std::vector<QString> why(jobs.size());
    // Each row's jobs still running; a row is done when its count reaches zero.
    std::unique_ptr<std::atomic<int>[]> open(new std::atomic<int>[static_cast<size_t>(std::max(rows, 1))]);
    for (int row = 0; row < rows; ++row)
        open[static_cast<size_t>(row)] = 0;
    for (const Job &job : jobs)
        ++open[static_cast<size_t>(job.row)];
    // Rows without any job count as done from the start. For example, with rows = 3 and jobs only
    // on row 1, tick sees 2 before any job ends.
    std::atomic<int> rowsDone(0);
    for (int row = 0; row < rows; ++row)
        rowsDone += open[static_cast<size_t>(row)] == 0 ? 1 : 0;

    QThreadPool downloads;
    downloads.setMaxThreadCount(m_parallelDownloads);
    QThreadPool scaling;
    scaling.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job &job = jobs[i];
        QThreadPool &pool = PictureImport::kindOf(job.source) == PictureImport::Source::Address ? downloads : scaling;
        // Locals are captured by reference. This holds because the loop below only exits once both
        // pools have finished every task.
        pool.start([this, &job, &stored, &why, &open, &rowsDone, i] {
            const bool ok = m_pictures.ImportPicture(job.source, job.name, &why[i]);
            stored[i] = ok ? 1 : 0;
            // The atomic decrement returns the new value, so only the task that takes a row's
            // count to zero sees zero. Each row therefore adds one to rowsDone exactly once.
            if (--open[static_cast<size_t>(job.row)] == 0)
                ++rowsDone;
        });
    }
    // Each pass waits up to 25 ms on each pool, so tick runs roughly every 25 to 50 ms. It runs at
    // least once, even when there are no jobs.
    for (;;) {
        const bool downloadsDone = downloads.waitForDone(TickMs);
        const bool scalingDone = scaling.waitForDone(TickMs);
        if (tick)
            tick(rowsDone.load());
        if (downloadsDone && scalingDone)
            break;
    }
    if (reasons)
        *reasons = std::move(why);
    // The bytes become bools only after every thread has finished.
    return std::vector<bool>(stored.begin(), stored.end());
}
