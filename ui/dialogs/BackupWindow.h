#pragma once

#include "store/BackupCatalog.h"
#include "ui/widgets/WindowTask.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TransferLock;

// The window "Datensicherung": lists the backups in Sicherungen/ (date, size, listings),
// makes one now and restores a chosen one after backing up the current state. The work
// runs on a worker thread while the window shows its progress.
class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(QString programDir, QWidget *parent = nullptr);
    ~BackupWindow() override;

    // What the opener does before a restore replaces the database file (close the
    // connections it keeps open) and after a restore that did not happen (open them again).
    void setDatabaseRelease(std::function<void()> release, std::function<void()> reopen);
    // Whether a restore replaced the database; what the opener showed is out of date.
    bool restored() const { return m_restored; }

    QTreeWidget *BackupList = nullptr;
    QPushButton *BackupNow = nullptr;
    QPushButton *RestoreBackup = nullptr;
    QPushButton *CancelWork = nullptr;
    QPushButton *CloseWindow = nullptr;
    QLabel *StatusText = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    void BackupNowClick();
    void RestoreBackupClick();
    // Lists the folder's backups again.
    void FillList();

signals:
    // A backup or a restore ended (well or not), after its message was shown.
    void workEnded();

protected:
    void reject() override;

private:
    void buildControls();
    void setWorking(bool working, const QString &status);
    void showProgress(int done, int total, const QString &text);
    void backupWritten(const QString &path, int listings, int pictures);
    void restoreEnded(const QString &backup, const QString &previousState, int listings, int pictures);
    void workFailed(const QString &error);

    QString m_programDir;
    QList<BackupCatalog::Entry> m_entries;
    std::function<void()> m_release;
    std::function<void()> m_reopen;
    // Held while a restore runs.
    std::unique_ptr<TransferLock> m_lock;
    bool m_restoring = false;
    bool m_restored = false;
    // Last, so running work ends before what it uses goes.
    WindowTask m_task;
};
