/*
 * Runs one server transfer and shows its progress in a modal dialog. Showing the window starts a
 * one-second single-shot timer that calls RunExchange, which takes the transfer lock and hands
 * runOnWorker to m_task. On the worker, the run gets a database of its own and reports through
 * m_relay, which posts each progress call back to this window's ExchangeProgress overrides. When
 * the task finishes, runEnded stops the activity bar, releases the lock, emits runFinished and
 * closes the window if the run asked for it. Closing and Escape are blocked while m_running is
 * set.
 */
#include "ui/exchange/TForm5.h"

#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "exchange/HttpClient.h"
#include "exchange/MasterTransferRun.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/TransferLock.h"
#include "store/Database.h"

#include "ui/widgets/DialogParts.h"
#include "ui/widgets/WidgetArtwork.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Returns the installed shared pool, or installs a function-local static one the first time none
// is set; later calls then find that pool and do not install again.
PictureDownloadPool &picturePool()
{
    // Tests and tools without an installed pool still get one that lives for the process.
    if (!PictureDownloadPool::shared()) {
        static PictureDownloadPool fallback;
        PictureDownloadPool::setShared(&fallback);
    }
    return *PictureDownloadPool::shared();
}
} // namespace

// Delegates to the session constructor; m_session holds its own copy of the logged-in session.
TForm5::TForm5(QWidget *parent) : TForm5(loginContext().session(), parent) {}

TForm5::TForm5(const AccountSession &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_client(std::make_unique<HttpClient>(HttpClient::Kind::ExchangeWindow))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Datenaustausch mit dem Server"));
    // While the run works the other windows take no input.
    setWindowModality(Qt::ApplicationModal);
    buildControls();
    // Every stored picture moves ProgressBar1 by 2; setProgress1 clamps at 100. With this as the
    // context object, the lambda runs on the window's thread and is disconnected when the window
    // goes.
    connect(&picturePool(), &PictureDownloadPool::pictureStored, this, [this] { advanceProgress1(2); });
    // An error that the run's own reporting let through.
    connect(&m_task, &WindowTask::failed, this, [](const QString &error) { prompter().showError(error); });
    // runEnded reads m_closeAfterRun, which the result callback given to m_task.start stores.
    connect(&m_task, &WindowTask::finished, this, [this] { runEnded(); });
}

// The window cannot close while the run works; a window destroyed anyway waits for the run
// (m_task), which then reports to nobody.
TForm5::~TForm5() = default;

void TForm5::buildControls()
{
    QWidget *side = DialogParts::whiteSidePanel(this, 170);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(DialogParts::namedLabel(QStringLiteral("Serverabgleich"), side, "Label1", true));
    auto *logo = DialogParts::namedLabel(QString(), side, "Image1");
    logo->setPixmap(QPixmap(WidgetArtwork::GroupTasks));
    sideLayout->addWidget(logo);
    sideLayout->addWidget(DialogParts::namedLabel(
        QStringLiteral("Für den Serverabgleich muss eine stehende Internetverbindung bestehen"), side, "Label2"));
    sideLayout->addStretch();

    StatusLabel = DialogParts::namedLabel(QStringLiteral("Verbinde zum Auktionshaus ...."), this, "Label5");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    // ProgressBar1 starts at 15 of 0..100; the run's setProgress1 and picture steps move it from
    // there.
    ProgressBar1->setValue(15);
    ProgressBar1->setTextVisible(false);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    ProgressBar2->setTextVisible(false);

    auto *bars = new QGridLayout;
    bars->addWidget(DialogParts::namedLabel(QStringLiteral("0%"), this, "Label6"), 0, 0);
    bars->addWidget(ProgressBar1, 0, 1);
    bars->addWidget(DialogParts::namedLabel(QStringLiteral("100%"), this, "Label7"), 0, 2);
    bars->addWidget(DialogParts::namedLabel(QStringLiteral("Bilderdownload ...."), this, "Label8"), 1, 1);
    bars->addWidget(DialogParts::namedLabel(QStringLiteral("0%"), this, "Label9"), 2, 0);
    bars->addWidget(ProgressBar2, 2, 1);
    bars->addWidget(DialogParts::namedLabel(QStringLiteral("100%"), this, "Label10"), 2, 2);
    ActivityBar = new QProgressBar(this);
    ActivityBar->setObjectName(QStringLiteral("ActivityBar"));
    ActivityBar->setAccessibleName(QStringLiteral("Übertragung läuft"));
    ActivityBar->setRange(0, 100);
    ActivityBar->setValue(0);
    ActivityBar->setTextVisible(false);
    ActivityBar->setMaximumHeight(6);
    bars->addWidget(ActivityBar, 3, 1);

    auto *main = new QVBoxLayout;
    main->addWidget(DialogParts::namedLabel(
        QStringLiteral("Ihre Auktionen werden vom Server geladen. Bitte haben Sie ein wenig Geduld!"), this, "Label3", true));
    main->addWidget(DialogParts::namedLabel(QStringLiteral("Auktion/ Bilder werden heruntergeladen. Dieser Vorgang kann je "
                                                           "nach Größe einige Minuten in Anspruch nehmen."),
                                            this, "Label4"));
    main->addSpacing(8);
    HouseLabel = DialogParts::namedLabel(QString(), this, "HouseLabel", true);
    HouseLabel->hide();
    main->addWidget(HouseLabel);
    main->addWidget(StatusLabel);
    main->addLayout(bars);
    main->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(side);
    outer->addLayout(main, 1);
    setFixedSize(560, 260);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Single shot: one run per show, started 1000 ms after showEvent.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    m_activityTimer = new QTimer(this);
    // Each 40 ms tick moves ActivityBar by 5 and wraps it; see moveActivity.
    m_activityTimer->setInterval(40);
    connect(m_activityTimer, &QTimer::timeout, this, [this] { moveActivity(); });
}

void TForm5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every show restarts the timer; RunExchange's m_running check keeps a second show from
    // starting a second run.
    Timer1->start();
}

void TForm5::Timer1Timer()
{
    Timer1->stop();
    RunExchange();
}

void TForm5::RunExchange()
{
    if (m_running)
        return;
    // Never interleaves with an unattended run on the same database.
    m_lock = std::make_unique<TransferLock>(m_session.ProgramDir);
    // On failure the message is read before the lock object is dropped. runFinished is still
    // emitted and the dialog rejected, so a starter waiting for the end sees it the same way as
    // after a run.
    if (!m_lock->acquire(0)) {
        const QString why = m_lock->failureMessage();
        m_lock.reset();
        prompter().showMessage(why, {}, Prompter::Kind::Warning);
        emit runFinished();
        done(QDialog::Rejected);
        return;
    }
    // Reset so a choice from an earlier run cannot close the window after this one.
    m_running = true;
    m_closeAfterRun = false;
    m_activityTimer->start();
    // The worker lambda ignores its WorkProgress; its bool result reaches the second lambda as
    // closeAfterRun.
    m_task.start([this](const WorkProgress &) { return runOnWorker(); },
                 [this](bool closeAfterRun) { m_closeAfterRun = closeAfterRun; });
}

bool TForm5::runOnWorker()
{
    // The connection belongs to the thread that uses it.
    Database db(m_session.ProgramDir);
    // aukid 0 runs the master transfer, which works through several auction houses and does not
    // use the window's HttpClient; any other account runs ExchangeRun with m_client.
    if (m_session.house.aukid == 0) {
        MasterTransferRun master(db, m_session, m_relay, picturePool());
        master.run(settings);
        // The database is closed on the same worker thread that opened it, before the result goes
        // back.
        db.close();
        return master.closeWindowAfterRun();
    }
    ExchangeRun run(*m_client, db, m_session, m_relay, picturePool());
    run.runReportingErrors(settings);
    db.close();
    return run.closeWindowAfterRun();
}

void TForm5::runEnded()
{
    m_activityTimer->stop();
    // The lock is held until the run has ended, so no other run on this database can start
    // meanwhile.
    m_lock.reset();
    m_running = false;
    emit runFinished();
    // With m_running now false, a window that stays open can be closed or left with Escape.
    if (m_closeAfterRun)
        done(QDialog::Accepted);
}

void TForm5::moveActivity()
{
    // Moves by 5 and wraps modulo maximum+1 (101): 95 becomes 100, then 105 % 101 = 4, so each
    // sweep starts a little further on.
    ActivityBar->setValue((ActivityBar->value() + 5) % (ActivityBar->maximum() + 1));
}

void TForm5::closeEvent(QCloseEvent *event)
{
    // A run cannot be cancelled once it has started.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TForm5::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape; during a run the key is swallowed.
    if (m_running && event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TForm5::setStatus(const QString &text)
{
    StatusLabel->setText(text);
}

void TForm5::setProgress1(int value)
{
    // Clamped to the bar's range: at 99, a step of 2 gives 100, not 101.
    ProgressBar1->setValue(std::clamp(value, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TForm5::advanceProgress1(int step)
{
    setProgress1(ProgressBar1->value() + step);
}

void TForm5::setProgress2Maximum(int maximum)
{
    // At least 1: a maximum of 0 would make the range 0..0, which QProgressBar shows as a busy
    // indicator rather than as empty or full.
    ProgressBar2->setMaximum(std::max(1, maximum));
}

void TForm5::advanceProgress2()
{
    // Capped at the maximum, so extra steps leave the bar full.
    ProgressBar2->setValue(std::min(ProgressBar2->maximum(), ProgressBar2->value() + 1));
}

void TForm5::fillProgress2()
{
    ProgressBar2->setValue(ProgressBar2->maximum());
}

void TForm5::appendRunLog(const QString &line)
{
    // Kept for runLog(); this window does not show these lines.
    m_runLog.append(line);
}

void TForm5::setHouse(const QString &name)
{
    HouseLabel->setText(QStringLiteral("Auktionshaus: ") + name);
    // An empty name hides the label and adds nothing to the log, though the label text still gets
    // the prefix.
    HouseLabel->setVisible(!name.isEmpty());
    if (!name.isEmpty())
        m_runLog.append(HouseLabel->text());
}

void TForm5::report(ReportKind kind, const QString &text)
{
    // Error shows an error box and UnhandledError goes to showError; NewVersion and Completed
    // share a plain message. The relay waits for each of these, so the run stays paused while the
    // box is open.
    switch (kind) {
    case ReportKind::Error:
        prompter().showMessage(text, {}, Prompter::Kind::Error);
        return;
    case ReportKind::UnhandledError:
        prompter().showError(text);
        return;
    case ReportKind::NewVersion:
    case ReportKind::Completed:
        prompter().showMessage(text);
        return;
    }
}
