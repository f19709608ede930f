#pragma once

#include "exchange/SoftwareUpdate.h"
#include "ui/widgets/WindowTask.h"

#include <QDialog>
#include <functional>
#include <memory>

class HttpClient;
class QLabel;
class QProgressBar;
class QTimer;

// The window "Software-Update": checks the version at the update server and, when a newer
// one exists, downloads it, verifies its signature, starts it and ends the program. The
// opener switches its timer on; the check runs when the timer fires, on a worker thread,
// while the window shows its progress.
class TSoftwareupdate : public QDialog {
    Q_OBJECT
public:
    // AppError with the update folder's path when that folder cannot be created.
    explicit TSoftwareupdate(QWidget *parent = nullptr);
    ~TSoftwareupdate() override;

    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    HttpClient &client() { return *m_client; }

    // What "end the program" does once an update was started; quits the application
    // unless replaced (tests).
    void setProgramEnd(std::function<void()> endProgram) { m_endProgram = std::move(endProgram); }

    void FormCreate();
    // Starts the check; checkFinished follows when it is over.
    void Timer1Timer();

protected:
    void reject() override;

signals:
    // The check is over (the window closes right after).
    void checkFinished();

private:
    void buildControls();
    void checkEnded(const SoftwareUpdate::Result &result);
    void startUpdate(const QString &filePath);

    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<SoftwareUpdate> m_update;
    std::function<void()> m_endProgram;
    // Last, so the check ends before what it uses goes.
    WindowTask m_task;
};
