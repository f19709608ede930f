/*
 * Runs the update check in a dialog. The constructor builds the HTTP client and the SoftwareUpdate
 * that uses it, and FormCreate makes sure the update folder exists. When the timer fires,
 * Timer1Timer starts the check through m_task; the task's progress moves the bar and its failure
 * shows an error. checkEnded turns the result's outcome into a message or, for a ready file, into
 * startUpdate, then emits checkFinished and closes the window as accepted. The program ends only
 * when the downloaded file could be opened.
 */
#include "ui/dialogs/TSoftwareupdate.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "core/Prompter.h"
#include "exchange/HttpClient.h"
#include "exchange/SoftwareUpdate.h"
#include "exchange/UpdateSignature.h"

#include "ui/widgets/DialogParts.h"
#include "ui/widgets/WidgetArtwork.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString CurrentText = QStringLiteral("Ihre Version ist auf dem aktuellen Stand!");
const QString FailedText = QStringLiteral("Versionsaustausch fehlgeschlagen! Bitte prüfen Sie die Internetverbinung.");
const QString UnverifiedText = QStringLiteral(
    "Das Update konnte nicht als echt bestätigt werden: seine Signatur fehlt oder stimmt nicht. "
    "Die heruntergeladene Datei wurde gelöscht und nicht gestartet.");
const QString BadNameText = QStringLiteral(
    "Der Update-Server nennt einen unzulässigen Dateinamen (%1). Es wurde nichts heruntergeladen.");
const QString NotStartedText = QStringLiteral(
    "Das Update %1 wurde heruntergeladen, konnte aber nicht gestartet werden. Bitte starten Sie es selbst.");

} // namespace

// Member order matters: m_client is declared before m_update, so it exists when its reference is
// passed in, and the public key is parsed from ProgramInfo's hex text. m_endProgram defaults to
// quitting the event loop with code 0.
TSoftwareupdate::TSoftwareupdate(QWidget *parent)
    : QDialog(parent), m_client(std::make_unique<HttpClient>(HttpClient::Kind::AccountOrUpdateWindow)),
      m_update(std::make_unique<SoftwareUpdate>(*m_client, loginContext().ProgramDir, loginContext().name,
                                                UpdateSignature::publicKeyFromHex(ProgramInfo::updatePublicKeyHex()))),
      m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("Softwareupdate"));
    setWindowTitle(QStringLiteral("Software-Update"));
    buildControls();
    // Progress values go straight into the bar's 0 to 100 range, replacing the initial 15.
    connect(&m_task, &WindowTask::progressed, ProgressBar1, &QProgressBar::setValue);
    // A failure of the task only shows the error text here.
    connect(&m_task, &WindowTask::failed, this, [](const QString &error) { prompter().showError(error); });
    FormCreate();
}

TSoftwareupdate::~TSoftwareupdate() = default;

void TSoftwareupdate::buildControls()
{
    QWidget *side = DialogParts::whiteSidePanel(this, 170);
    auto *sideLayout = new QVBoxLayout(side);
    auto *logo = DialogParts::namedLabel(QString(), side, "Image1");
    logo->setPixmap(QPixmap(WidgetArtwork::GroupTasks));
    sideLayout->addWidget(logo);
    sideLayout->addWidget(
        DialogParts::namedLabel(QStringLiteral("Für den Serverabgleich muss eine Internetverbindung bestehen"), side, "Label1"));
    Label3 = DialogParts::namedLabel(QStringLiteral("Version: "), side, "Label3", true);
    sideLayout->addWidget(Label3);
    sideLayout->addStretch();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    // The bar starts at 15 of 100 before the check reports anything.
    ProgressBar1->setValue(15);
    ProgressBar1->setTextVisible(false);
    auto *bar = new QGridLayout;
    bar->addWidget(DialogParts::namedLabel(QStringLiteral("0%"), this, "Label5"), 0, 0);
    bar->addWidget(ProgressBar1, 0, 1);
    bar->addWidget(DialogParts::namedLabel(QStringLiteral("100%"), this, "Label6"), 0, 2);

    auto *main = new QVBoxLayout;
    main->addWidget(DialogParts::namedLabel(QStringLiteral("Software-Update"), this, "Label2", true));
    main->addWidget(DialogParts::namedLabel(
        QStringLiteral("1.) Versionsaustausch von PC zum Server  2.) Verfügbare Updates werden geprüft   "
                       "3.) Updates werden heruntergeladen      4.) Software wird neu gestartet"),
        this, "Label4"));
    main->addSpacing(8);
    main->addLayout(bar);
    main->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(side);
    outer->addLayout(main, 1);
    setFixedSize(520, 220);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The timer is created stopped; nothing in this class starts it, and the check runs only on
    // its timeout.
    connect(Timer1, &QTimer::timeout, this, [this] { runGuarded([this] { Timer1Timer(); }); });
}

void TSoftwareupdate::FormCreate()
{
    m_update->ensureUpdateFolder();
}

void TSoftwareupdate::Timer1Timer()
{
    // Stopped first so the check starts once, even though the timer would otherwise fire every
    // second.
    Timer1->stop();
    Label3->setText(QStringLiteral("Version: ") + ProgramInfo::version());
    // The work captures the raw SoftwareUpdate pointer; m_update is declared before m_task and so
    // is destroyed after it. The result handler also runs through runGuarded.
    m_task.start([update = m_update.get()](const WorkProgress &progress) { return update->run(progress); },
                 [this](const SoftwareUpdate::Result &result) { runGuarded([&] { checkEnded(result); }); });
}

void TSoftwareupdate::checkEnded(const SoftwareUpdate::Result &result)
{
    // Only Ready tries to start the file; a bad file name puts the server's name from
    // result.detail into the message. Every outcome then ends the same way below.
    switch (result.outcome) {
    case SoftwareUpdate::Outcome::Current:
        prompter().showMessage(CurrentText);
        break;
    case SoftwareUpdate::Outcome::ConnectionFailed:
        prompter().showMessage(FailedText, {}, Prompter::Kind::Warning);
        break;
    case SoftwareUpdate::Outcome::BadFileName:
        prompter().showMessage(BadNameText.arg(result.detail), {}, Prompter::Kind::Warning);
        break;
    case SoftwareUpdate::Outcome::Unverified:
        prompter().showMessage(UnverifiedText, {}, Prompter::Kind::Warning);
        break;
    case SoftwareUpdate::Outcome::Ready:
        startUpdate(result.filePath);
        break;
    }
    // Emitted, and the window closed as accepted, for each outcome, including warnings and an
    // update that could not be started.
    emit checkFinished();
    done(QDialog::Accepted);
}

void TSoftwareupdate::reject()
{
    // The check cannot be stopped half way; the window closes when it is over.
    if (!m_task.isRunning())
        QDialog::reject();
}

void TSoftwareupdate::startUpdate(const QString &filePath)
{
    // The downloaded file is handed to the system to open. If that fails, its path is shown so the
    // user can start it, and the program keeps running.
    if (!prompter().openExternally(QUrl::fromLocalFile(filePath))) {
        prompter().showMessage(NotStartedText.arg(filePath), {}, Prompter::Kind::Warning);
        return;
    }
    // The program is ended only after the file was opened; by default this quits, and checkEnded
    // still closes the window afterwards.
    m_endProgram();
}
