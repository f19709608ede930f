/*
 * Shows the backups found under the program folder, writes a new one, or restores a chosen one.
 * The work runs through m_task, and its results come back to backupWritten, restoreEnded or
 * workFailed. FillList rebuilds m_entries and the tree together, so a tree row index is also an
 * index into m_entries. A restore first takes a TransferLock and calls the opener's release
 * callback; m_lock holds that lock until the restore ends or fails, and only a failed restore
 * calls the reopen callback. setWorking switches the buttons and progress bar between idle and
 * busy, reading m_restoring to decide whether cancelling is offered.
 */
#include "ui/dialogs/BackupWindow.h"

#include "core/Prompter.h"
#include "exchange/TransferLock.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseRestore.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Turns a backup's listing count into column text; a negative count is shown as "beschädigt"
// instead of a number, so -1 gives "beschädigt" and 42 gives "42".
QString listingsText(int listings)
{
    return listings < 0 ? QStringLiteral("beschädigt") : QString::number(listings);
}

} // namespace

// The controls must exist before FillList fills the tree and sets the status text; the task's
// progress and failure signals are wired once here for both kinds of work.
BackupWindow::BackupWindow(QString programDir, QWidget *parent) : QDialog(parent), m_programDir(std::move(programDir))
{
    buildControls();
    connect(&m_task, &WindowTask::progressed, this, &BackupWindow::showProgress);
    connect(&m_task, &WindowTask::failed, this, &BackupWindow::workFailed);
    FillList();
}

// Defined here and not in the header because m_lock is a unique_ptr to TransferLock, which the
// header only declares; its deleter needs the complete type included above.
BackupWindow::~BackupWindow() = default;

void BackupWindow::buildControls()
{
    setObjectName(QStringLiteral("BackupWindow"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    auto *intro = new QLabel(
        QStringLiteral("Das Programm sichert die Datenbank und die Bilder jeden Tag beim ersten Start und vor jeder "
                       "Umstellung der Datenbank. Es behält die Sicherungen der letzten 7 Tage und eine je Woche für "
                       "8 Wochen."),
        this);
    intro->setWordWrap(true);
    BackupList = new QTreeWidget(this);
    BackupList->setObjectName(QStringLiteral("BackupList"));
    BackupList->setHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Größe"), QStringLiteral("Auktionen"), QStringLiteral("Datei")});
    BackupList->setRootIsDecorated(false);
    BackupList->setAccessibleName(QStringLiteral("Sicherungen"));
    BackupList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);

    // Makes a named push button that is not an auto-default, so it does not become the dialog's
    // default button when it takes focus.
    const auto button = [this](const char *name, const QString &caption) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(QLatin1String(name));
        created->setAutoDefault(false);
        return created;
    };
    BackupNow = button("BackupNow", QStringLiteral("Jetzt &sichern"));
    RestoreBackup = button("RestoreBackup", QStringLiteral("&Wiederherstellen ..."));
    CancelWork = button("CancelWork", QStringLiteral("Abbrechen"));
    CancelWork->setEnabled(false);
    CloseWindow = button("CloseWindow", QStringLiteral("Schließen"));
    connect(BackupNow, &QPushButton::clicked, this, &BackupWindow::BackupNowClick);
    connect(RestoreBackup, &QPushButton::clicked, this, &BackupWindow::RestoreBackupClick);
    // Cancel goes straight to the task; setWorking enables it only for a backup, never while a
    // restore runs.
    connect(CancelWork, &QPushButton::clicked, &m_task, &WindowTask::cancel);
    connect(CloseWindow, &QPushButton::clicked, this, &BackupWindow::reject);
    // Selecting another row re-enables restoring only while no task runs, so a selection change
    // during work cannot turn the button back on.
    connect(BackupList, &QTreeWidget::itemSelectionChanged, this,
        [this] { RestoreBackup->setEnabled(!m_task.isRunning() && BackupList->currentItem() != nullptr); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BackupNow);
    buttons->addWidget(RestoreBackup);
    buttons->addStretch();
    buttons->addWidget(CancelWork);
    buttons->addWidget(CloseWindow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(BackupList, 1);
    layout->addWidget(StatusText);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(720, 420);
}

void BackupWindow::setDatabaseRelease(std::function<void()> release, std::function<void()> reopen)
{
    m_release = std::move(release);
    m_reopen = std::move(reopen);
}

void BackupWindow::FillList()
{
    // The entries are stored before the tree is rebuilt; RestoreBackupClick looks up the entry by
    // the current item's row, which only matches while both come from this same list.
    m_entries = BackupCatalog::list(m_programDir);
    BackupList->clear();
    for (const BackupCatalog::Entry &entry : m_entries) {
        auto *item = new QTreeWidgetItem(BackupList);
        item->setText(0, entry.written.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        item->setText(1, BackupCatalog::sizeText(entry.bytes));
        item->setText(2, listingsText(entry.listings));
        item->setText(3, QFileInfo(entry.path).fileName());
        item->setToolTip(3, entry.path);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first backup is preselected, so Wiederherstellen works without a click in the list
    // whenever any backup exists.
    if (!m_entries.isEmpty())
        BackupList->setCurrentItem(BackupList->topLevelItem(0));
    RestoreBackup->setEnabled(!m_task.isRunning() && !m_entries.isEmpty());
    // The count chooses the wording: 0 gives the no-backup text, 1 gives "1 Datensicherung", 3
    // gives "3 Datensicherungen".
    StatusText->setText(m_entries.isEmpty() ? QStringLiteral("Es gibt noch keine Datensicherung.")
            : m_entries.size() == 1         ? QStringLiteral("1 Datensicherung")
                                            : QStringLiteral("%1 Datensicherungen").arg(m_entries.size()));
}

void BackupWindow::setWorking(bool working, const QString &status)
{
    BackupNow->setEnabled(!working);
    RestoreBackup->setEnabled(!working && BackupList->currentItem() != nullptr);
    CloseWindow->setEnabled(!working);
    CancelWork->setEnabled(working && !m_restoring);
    ProgressBar1->setVisible(working);
    // A range of 0 to 0 puts the bar in Qt's busy mode until showProgress sets a real range; a
    // restore never reports progress, so its bar stays busy throughout.
    ProgressBar1->setRange(0, 0);
    StatusText->setText(status);
}

void BackupWindow::showProgress(int done, int total, const QString &)
{
    // qMax keeps the maximum at least 1, since a total of 0 would give the 0 to 0 busy range
    // again; for done 0 and total 0 the bar shows 0 of 1.
    ProgressBar1->setRange(0, qMax(total, 1));
    ProgressBar1->setValue(done);
}

void BackupWindow::BackupNowClick()
{
    if (m_task.isRunning())
        return;
    setWorking(true, QStringLiteral("Die Datensicherung wird geschrieben ..."));
    // The work function captures a copy of the folder and not this, so what runs in the task reads
    // no dialog member; only the finishing function uses this.
    const QString programDir = m_programDir;
    m_task.start(
        [programDir](const WorkProgress &progress) {
            return DatabaseBackup::write(programDir, DatabaseBackup::defaultPath(programDir), progress);
        },
        [this](const DatabaseBackup::Summary &written) {
            backupWritten(written.path, written.listings, written.pictures);
        });
}

void BackupWindow::backupWritten(const QString &path, int listings, int pictures)
{
    setWorking(false, {});
    FillList();
    prompter().showMessage(QStringLiteral("Die Datensicherung %1 ist geschrieben (%2 Auktionen, %3 Bilder).")
                               .arg(path)
                               .arg(listings)
                               .arg(pictures));
    emit workEnded();
}

void BackupWindow::RestoreBackupClick()
{
    // A missing current item gives row -1. Such a row is refused, as is a row outside m_entries or
    // any click while a backup or restore is still running.
    const int row = BackupList->indexOfTopLevelItem(BackupList->currentItem());
    if (m_task.isRunning() || row < 0 || row >= m_entries.size())
        return;
    const BackupCatalog::Entry entry = m_entries.at(row);
    const QString question
        = QStringLiteral("Soll die Datensicherung vom %1 (%2 Auktionen) wiederhergestellt werden? "
                         "Der jetzige Stand wird vorher gesichert.")
              .arg(entry.written.toString(QStringLiteral("dd.MM.yyyy HH:mm")), listingsText(entry.listings));
    if (!prompter().askYesNo(question))
        return;
    // A transfer run (also one the system started at night) must not write meanwhile.
    auto lock = std::make_unique<TransferLock>(m_programDir);
    // If the lock cannot be taken, the lock's own failure message is shown and nothing else
    // happens: the database is not released and the local lock object is destroyed on return.
    if (!lock->acquire(0)) {
        prompter().showMessage(lock->failureMessage(), {}, Prompter::Kind::Error);
        return;
    }
    m_lock = std::move(lock);
    // Only after the lock is held is the opener asked to release the database; m_release may be
    // empty, and then the restore starts without it.
    if (m_release)
        m_release();
    // m_restoring must be set before setWorking, which reads it to keep Abbrechen disabled during
    // a restore.
    m_restoring = true;
    setWorking(true, QStringLiteral("Die Datensicherung wird wiederhergestellt ..."));
    const QString programDir = m_programDir;
    const QString backup = entry.path;
    // The restore receives no progress callback; the backup path is captured by value for both the
    // work and the message afterwards.
    m_task.start([programDir, backup](const WorkProgress &) { return DatabaseRestore::restore(programDir, backup); },
        [this, backup](const DatabaseRestore::Summary &summary) {
            restoreEnded(backup, summary.previousState, summary.listings, summary.pictures);
        });
}

void BackupWindow::restoreEnded(const QString &backup, const QString &previousState, int listings, int pictures)
{
    // A successful restore clears the busy state, drops the lock and sets m_restored, so the
    // opener can see through restored() that its shown data is stale; m_reopen is not called here.
    m_restoring = false;
    m_restored = true;
    m_lock.reset();
    setWorking(false, {});
    FillList();
    QString text = QStringLiteral("Die Datensicherung %1 ist wiederhergestellt (%2 Auktionen, %3 Bilder).")
                       .arg(backup)
                       .arg(listings)
                       .arg(pictures);
    if (!previousState.isEmpty())
        text += QStringLiteral("\nDer vorige Stand ist gesichert in %1.").arg(previousState);
    prompter().showMessage(text);
    emit workEnded();
}

void BackupWindow::workFailed(const QString &error)
{
    // The restoring flag is read before it is cleared, so the right message is chosen and only a
    // failed restore reopens the database the opener released.
    const bool wasRestoring = m_restoring;
    m_restoring = false;
    m_lock.reset();
    setWorking(false, {});
    if (wasRestoring && m_reopen)
        m_reopen();
    FillList();
    prompter().showMessage(wasRestoring ? QStringLiteral("Die Wiederherstellung ist fehlgeschlagen: %1").arg(error)
                                        : QStringLiteral("Die Datensicherung ist fehlgeschlagen: %1").arg(error),
        {}, Prompter::Kind::Error);
    emit workEnded();
}

void BackupWindow::reject()
{
    // Escape and the window's close button are ignored while work runs; Schließen itself is
    // already disabled then by setWorking.
    if (m_task.isRunning())
        return;
    QDialog::reject();
}
