/*
 * Drives the login window. The constructor builds the controls, then FormCreate stores the program
 * directory in the login context. It runs the database check and the daily backup on worker
 * threads, offers a restore for a damaged database and loads the auction-house names. Each
 * programmatic show closes the previous main window and reloads the account list. Selecting an
 * entry reveals the password field, and Login is enabled only while the typed text matches the
 * entry's stored password. Logging in fills the login context, creates a TForm1 kept in
 * m_mainWindows and hides this window. Closing it ends the application, while Escape is ignored.
 */
#include "ui/login/TForm2.h"
#include "ui/accounts/TForm3.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "core/Prompter.h"
#include "store/AuctionHouseNames.h"
#include "store/AutomaticBackup.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseRestore.h"
#include "store/PictureFolder.h"
#include "ui/login/LoginContextFiller.h"
#include "ui/login/PasswordChange.h"
#include "ui/main/MainWindowIcons.h"
#include "ui/main/TForm1.h"

#include "ui/widgets/DialogParts.h"
#include "ui/widgets/WindowTask.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QShowEvent>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The database check and the daily backup run on a worker thread. The window only paints
// meanwhile; a progress window appears when the work takes longer than a moment (the backup
// of a large database).
template <typename Work> auto runAtStart(const QString &text, Work work)
{
    // A null cancel text gives no cancel button; the range 0..0 shows a busy bar until progress
    // arrives.
    QProgressDialog progress(text, QString(), 0, 0);
    progress.setObjectName(QStringLiteral("StartProgress"));
    progress.setWindowTitle(QStringLiteral("Veltrano"));
    // The dialog appears only when the work takes longer than 400 ms.
    progress.setMinimumDuration(400);
    auto *bar = new QProgressBar(&progress);
    bar->setRange(0, 0);
    progress.setBar(bar);
    WindowTask task;
    // The first progress report turns the busy bar into a counted one, e.g. done 3 of total 10
    // shows 30 %.
    QObject::connect(&task, &WindowTask::progressed, &progress, [bar](int done, int total) {
        bar->setRange(0, total);
        bar->setValue(done);
    });
    // While waiting, user input is excluded, so the login window cannot be used before the work
    // ends; the work's result is returned.
    return task.runAndWait(std::move(work), QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TForm2::TForm2(const QString &programDir, QWidget *parent)
    : QDialog(parent), m_accounts(ProgramInfo::withTrailingSeparator(programDir))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Morvelia"));
    // The controls must exist first, because FormCreate writes Label2 and the window title.
    buildControls();
    FormCreate(programDir);
}

void TForm2::buildControls()
{
    Label3 = new QLabel(QStringLiteral("Vorhandene Benutzernamen"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    Label3->setBuddy(ListView1);
    Label4 = new QLabel(QStringLiteral("Passwort:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    // The password field stays hidden and disabled until an entry is selected.
    Edit1->setEnabled(false);
    Edit1->hide();
    Label4->setBuddy(Edit1);

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off on every button and Button3 set as default, Enter triggers Login,
        // and only while it is enabled.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("&Neu"));
    Button6 = button("Button6", QStringLiteral("Passwort ändern"));
    Button2 = button("Button2", QStringLiteral("&Entfernen"));
    Button3 = button("Button3", QStringLiteral("&Login"));
    Button6->setEnabled(false);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    Button3->setDefault(true);
    QFont loginFont = Button3->font();
    loginFont.setBold(true);
    Button3->setFont(loginFont);
    Button3->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #800000; }"));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(16, 16));
    connect(ListView1, &QListWidget::itemSelectionChanged, this, &TForm2::selectionChanged);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);

    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("SidePanel"));
    side->setAutoFillBackground(true);
    QPalette sidePalette = side->palette();
    sidePalette.setColor(QPalette::Window, Qt::white);
    side->setPalette(sidePalette);
    auto *label5 = new QLabel(QStringLiteral("Loggen Sie sich ein"), side);
    label5->setObjectName(QStringLiteral("Label5"));
    auto *label1 = new QLabel(
        QStringLiteral("Sollte Ihr Benutzer hier nicht auftauchen, so klicken Sie auf neu um diesen hinzuzufügen."),
        side);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Version:"), side);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    label5->setFont(bold);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(label5);
    sideLayout->addWidget(label1);
    sideLayout->addStretch();
    auto *image1 = new QLabel(side);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(MainWindowIcons::logo(QSize(156, 40)));
    sideLayout->addWidget(image1);
    sideLayout->addWidget(Label2);
    side->setFixedWidth(180);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button6, Button2})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto *main = new QVBoxLayout;
    main->addWidget(Label3);
    main->addWidget(ListView1);
    main->addWidget(Label4);
    main->addWidget(Edit1);
    main->addLayout(buttons);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(side);
    outer->addLayout(main);
    setFixedSize(640, 340);
}

void TForm2::FormCreate(const QString &programDir)
{
    Label2->setText(QStringLiteral("Version: ") + ProgramInfo::version());
    LoginContext &context = loginContext();
    // Set before the checks, because the worker lambdas copy dir from here instead of reading the
    // shared context.
    context.ProgramDir = ProgramInfo::withTrailingSeparator(programDir);
    const QString dir = context.ProgramDir;
    const DatabaseCheck::Result check = runAtStart(QStringLiteral("Die Datenbank wird geprüft ..."),
        [dir](const WorkProgress &) { return DatabaseCheck::atStart(dir); });
    // A damaged database is reported, and a restore offered, before the backup runs.
    if (check.damaged)
        offerRestore(DatabaseCheck::message(context.ProgramDir, check));
    const QString backupFailure = runAtStart(QStringLiteral("Datensicherung ..."),
        [dir](const WorkProgress &report) { return AutomaticBackup::atStart(dir, QDate::currentDate(), report); });
    // An empty text means the backup succeeded or had nothing to do.
    if (!backupFailure.isEmpty())
        prompter().showMessage(backupFailure, {}, Prompter::Kind::Warning);
    // Each step stops the rest on failure; the program goes on with what was done.
    runGuarded([&] {
        PictureFolder(context.ProgramDir).ensureExists();
        // Id 0 gets its display name before the names from the database are loaded.
        context.setAuctionHouseName(0, QStringLiteral("~ Multiuser ~"));
        AuctionHouseNames::load(context);
        setWindowTitle(QStringLiteral("Morvelia -- Veltrano"));
    });
}

// After a damaged database was set aside: the newest backup, when there is one, or the
// empty database the program has already begun with.
void TForm2::offerRestore(const QString &damagedMessage)
{
    const QString programDir = loginContext().ProgramDir;
    const QString newest = DatabaseBackup::newest(programDir);
    // Without a backup, only the damage message is shown.
    if (newest.isEmpty()) {
        prompter().showMessage(damagedMessage, {}, Prompter::Kind::Error);
        return;
    }
    const QString question = damagedMessage
        + QStringLiteral("\n\nSoll stattdessen die neueste Datensicherung %1 wiederhergestellt werden? Mit „Nein“ "
                         "bleibt es bei der leeren Datenbank.")
              .arg(newest);
    // Answering No keeps the empty database.
    if (!prompter().askYesNo(question))
        return;
    runGuarded([&] {
        // If the restore fails, runGuarded stops before the success message.
        const DatabaseRestore::Summary restored = DatabaseRestore::restore(programDir, newest);
        prompter().showMessage(QStringLiteral("Die Datensicherung %1 ist wiederhergestellt (%2 Auktionen, %3 Bilder).")
                                   .arg(newest)
                                   .arg(restored.listings)
                                   .arg(restored.pictures));
    });
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows made by the program (the first show, and the show after a change of user) reload
    // the list; a window-system show such as restoring from minimised does not.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::FormShow()
{
    // m_mainWindow is a QPointer and is null once that window is gone; the window stays owned by
    // m_mainWindows and is only closed here.
    if (TForm1 *mainWindow = m_mainWindow) {
        mainWindow->close();
        m_mainWindow = nullptr;
    }
    runGuarded([this] { LoadAccountList(); });
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject(); the flag lets that one call through, while reject()
    // ignores Escape at other times.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
    // The program ends only when the close was accepted.
    if (event->isAccepted())
        QCoreApplication::exit(0);
}

void TForm2::reject()
{
    if (m_closing)
        QDialog::reject();
}

void TForm2::LoadAccountList()
{
    ListView1->clear();
    const LoginContext &context = loginContext();
    // Every entry shares the same account icon.
    const QIcon icon = DialogParts::accountIcon(QColor(0x4a, 0x6d, 0x22));
    for (const AccountEntry &account : m_accounts.ownAccounts()) {
        auto *item = new QListWidgetItem(icon, account.caption(context), ListView1);
        item->setData(UidRole, account.uid);
        item->setData(PasswordRole, account.password);
        item->setData(UsernRole, account.usern);
        // aukid and id are stored as text and turned back into numbers with toInt in
        // selectedAccount.
        item->setData(AukidRole, QString::number(account.aukid));
        item->setData(IdRole, QString::number(account.id));
    }
}

std::optional<AccountEntry> TForm2::selectedAccount() const
{
    if (!m_selected)
        return std::nullopt;
    // Rebuilt from the item's role data in AccountEntry's field order; a non-numeric stored id
    // would turn into 0.
    return AccountEntry{m_selected->data(UidRole).toString(), m_selected->data(PasswordRole).toString(),
        m_selected->data(UsernRole).toString(), m_selected->data(AukidRole).toString().toInt(),
        m_selected->data(IdRole).toString().toInt()};
}

void TForm2::selectionChanged()
{
    const QList<QListWidgetItem *> selected = ListView1->selectedItems();
    QListWidgetItem *now = selected.isEmpty() ? nullptr : selected.first();
    // Clicking the already selected entry keeps the typed password.
    if (now == m_selected)
        return;
    // The old entry is let go first, which empties the password field, so a password typed
    // for one account never opens another.
    if (QListWidgetItem *previous = m_selected) {
        m_selected = nullptr;
        ListView1SelectItem(previous, false);
    }
    if (now) {
        m_selected = now;
        ListView1SelectItem(now, true);
    }
}

void TForm2::ListView1SelectItem(QListWidgetItem *, bool selected)
{
    if (!selected)
        Edit1->clear();
    Edit1->setVisible(selected);
    Edit1->setEnabled(selected);
    Label4->setVisible(selected);
    Button2->setEnabled(selected);
    Button6->setEnabled(selected);
    if (selected)
        Edit1->setFocus();
    else
        Edit1Change();
}

void TForm2::Edit1Change()
{
    const std::optional<AccountEntry> account = selectedAccount();
    // Exact, case-sensitive match of the typed text with the stored password.
    Button3->setEnabled(account && Edit1->text() == account->password);
}

void TForm2::Button1Click()
{
    runGuarded([this] {
        openRegistration();
        // Reloaded after the registration dialog closes, so a new account appears at once.
        LoadAccountList();
    });
}

void TForm2::openRegistration()
{
    TForm3 registration(this);
    registration.setMasterId(0);
    registration.exec();
}

void TForm2::Button2Click()
{
    runGuarded([this] {
        const std::optional<AccountEntry> account = selectedAccount();
        if (!account)
            return;
        if (!prompter().askYesNo(QStringLiteral("Benutzer aus dem System entfernen?"), QStringLiteral("MessageBox")))
            return;
        // The user is removed by user name together with auction-house id.
        m_accounts.removeUser(account->usern, account->aukid);
        LoadAccountList();
    });
}

void TForm2::Button6Click()
{
    runGuarded([this] {
        const std::optional<AccountEntry> account = selectedAccount();
        // The list is reloaded only when the change was made.
        if (account && PasswordChange(m_accounts).run(*account))
            LoadAccountList();
    });
}

void TForm2::Button3Click()
{
    runGuarded([this] {
        const std::optional<AccountEntry> account = selectedAccount();
        // The password is checked again here, not only through the button's enabled state.
        if (!account || Edit1->text() != account->password)
            return;
        LoginContext &context = loginContext();
        // The auction-house fields are filled before the main window is created and titled with
        // context.name.
        LoginContextFiller(context.ProgramDir).fillAuctionHouse(context, account->aukid);
        // A window of its own, not a child of the login window: Qt counts a window whose
        // parent is hidden as secondary, and would end the program when a box over it closes.
        auto *mainWindow = new TForm1;
        // Owned by m_mainWindows for the rest of the program; m_mainWindow only points at the
        // newest one.
        m_mainWindows.emplace_back(mainWindow);
        m_mainWindow = mainWindow;
        mainWindow->SetUpAccount(account->usern, account->password, account->uid, this);
        context.userID = account->id;
        mainWindow->setWindowTitle(context.name + QStringLiteral(" -- Auktionshaus Veltrano"));
        mainWindow->show();
        // Hidden rather than closed, since closing this window ends the program.
        hide();
    });
}
