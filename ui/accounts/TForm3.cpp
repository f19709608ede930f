/*
 * Registers an existing account at an auction-house server as a local user. Construction builds
 * the controls and fills the house list from the Accounts store; setMasterId then removes the
 * multi-user house when the window registers a sub-account. "Hinzufügen" runs RegisterUser: it
 * copies the chosen house into a session (and into the login context only for an account of its
 * own), asks the server on a worker through m_task, and stops on a rejected login or a user
 * already stored. Otherwise it adds the user and, unless the house is the multi-user one, runs the
 * first transfer in a modal TForm5 before accepting.
 */
#include "ui/accounts/TForm3.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "exchange/AccountCheck.h"
#include "exchange/HttpClient.h"
#include "ui/exchange/TForm5.h"

#include "ui/widgets/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Preselected in FormCreate by item data; if no house carries this id, findData gives -1, the box
// shows its placeholder, and selectedAuctionHouse returns nothing until the user picks a house.
constexpr int DefaultAuctionHouseId = 11;
// Registering there makes a master account, which sells through sub-accounts.
constexpr int MultiUserHouseId = 0;
const QString ErrorTitle = QStringLiteral("Fehler");

QLabel *label(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// Shows an error-kind message under the shared "Fehler" title.
void showFailure(const QString &text)
{
    prompter().showMessage(text, ErrorTitle, Prompter::Kind::Error);
}

// Copies a stored house's address, id, name and kind into a target. It is used for the new
// session's house and, for an account of its own, for the login context as well.
void useAuctionHouse(AuctionHouse &target, const Accounts::AuctionHouse &house)
{
    target.url = house.url;
    target.aukid = house.id;
    target.name = house.name;
    // The first transfer run forms upload and picture addresses by the house's kind.
    target.typ = house.typ;
}

} // namespace

// The client and the store exist before the body runs, and buildControls must come before
// FormCreate, which fills ComboBox1.
TForm3::TForm3(QWidget *parent)
    : QDialog(parent), m_client(std::make_unique<HttpClient>(HttpClient::Kind::AccountOrUpdateWindow)),
      m_accounts(loginContext().ProgramDir)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Neuen User hinzufügen"));
    buildControls();
    runGuarded([this] { FormCreate(); });
}

TForm3::~TForm3() = default;

void TForm3::buildControls()
{
    // The white panel on the left, 170 wide, holds the heading and the internet hint.
    QWidget *side = DialogParts::whiteSidePanel(this, 170);
    Label1 = label(QStringLiteral("Neuen User anlegen"), side, "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = label(QStringLiteral("Beachten Sie bitte dass eine Verbindung zum Internet bestehen muss"), side, "Label2");
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(Label1);
    sideLayout->addWidget(Label2);
    sideLayout->addStretch();

    Label3 = label(QStringLiteral("Bitte geben Sie Ihren Benutzernamen ein:"), this, "Label3");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label3->setBuddy(Edit1);
    Label4 = label(QStringLiteral("Bitte geben Sie Ihr Passwort ein:"), this, "Label4");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    Label4->setBuddy(Edit2);
    Label5 = label(QStringLiteral("Auktionshaus:"), this, "Label5");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setPlaceholderText(QStringLiteral("-- Bitte wählen"));
    Label5->setBuddy(ComboBox1);

    Button1 = new QPushButton(QStringLiteral("Hinzufügen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Button1 is the default so Enter presses "Hinzufügen"; Button2 never takes over that role
    // when focused.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *fields = new QVBoxLayout;
    // The casts give the initializer list a single element type, QWidget pointers, so the loop can
    // add the labels, edits and combo box alike.
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Edit1),
                       static_cast<QWidget *>(Label4), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(Label5), static_cast<QWidget *>(ComboBox1)})
        fields->addWidget(w);
    fields->addStretch();
    fields->addLayout(buttons);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(side);
    outer->addLayout(fields, 1);
    setFixedSize(520, 240);
}

void TForm3::FormCreate()
{
    // Clearing first keeps a repeated call from listing houses twice. Each item's data is the
    // house id, which both findData lookups in this file search for.
    ComboBox1->clear();
    for (const Accounts::AuctionHouse &house : m_accounts.auctionHouses())
        ComboBox1->addItem(house.name, house.id);
    ComboBox1->setCurrentIndex(ComboBox1->findData(DefaultAuctionHouseId));
}

// Only a non-zero master removes the multi-user house; a later call with 0 does not bring it back.
// Example: setMasterId(5) when house 0 is at index 2 removes index 2, so a sub-account can never
// be registered as a master.
void TForm3::setMasterId(int masterId)
{
    m_masterId = masterId;
    const int multiUser = ComboBox1->findData(MultiUserHouseId);
    if (masterId != 0 && multiUser >= 0)
        ComboBox1->removeItem(multiUser);
}

void TForm3::Button1Click()
{
    // RegisterUser disables Button1 before the server call and returns on several paths, so
    // enabling it here covers all of them.
    runGuarded([this] { RegisterUser(); });
    // Every way that keeps the window open leaves it ready for another try.
    Button1->setEnabled(true);
}

void TForm3::Button2Click()
{
    close();
}

// The lookup goes by the shown name, not by the item's id data.
std::optional<Accounts::AuctionHouse> TForm3::selectedAuctionHouse()
{
    if (ComboBox1->currentIndex() < 0)
        return std::nullopt;
    return m_accounts.auctionHouseNamed(ComboBox1->currentText());
}

void TForm3::RegisterUser()
{
    const std::optional<Accounts::AuctionHouse> house = selectedAuctionHouse();
    if (!house) {
        prompter().showMessage(QStringLiteral("Bitte wählen Sie das Auktionshaus aus!"));
        return;
    }
    // A sub-account is registered for the master: the login stays the master's.
    const bool ownAccount = m_masterId == 0;
    // A copy of the current session; it becomes the new account's session and is handed to the
    // first transfer run.
    AccountSession session = loginContext().session();
    useAuctionHouse(session.house, *house);
    if (ownAccount)
        useAuctionHouse(loginContext(), *house);
    // Disabled for the duration of the blocking server call, so the same registration is not
    // started twice.
    Button1->setEnabled(false);
    const QString userName = Edit1->text();
    const QString password = Edit2->text();
    const QString reply = askServer(*house, userName, password);
    if (AccountCheck::isRejection(reply)) {
        showFailure(QStringLiteral("Die von Ihnen eingegebenen Benutzerdaten sind falsch! Bitte versuchen Sie es erneut!"));
        return;
    }
    // The duplicate check comes after the server accepted the credentials; this case also closes
    // the window.
    if (m_accounts.userExists(userName, house->id)) {
        showFailure(QStringLiteral("Dieser Benutzer ist bereits in der Datenbank vorhanden!"));
        close();
        return;
    }
    const Accounts::ServerData server = AccountCheck::parseReply(reply);
    // The stored user gets m_masterId, so 0 marks an account of its own, and addUser's result
    // becomes the session's user id.
    session.userID = m_accounts.addUser({userName, password, house->name, house->id, m_masterId, server});
    session.usern = userName;
    session.password = password;
    session.uid = server.uid;
    if (ownAccount)
        loginContext().userID = session.userID;
    // A master account has no listings of its own at a server: its sub-accounts have.
    if (house->id == MultiUserHouseId) {
        accept();
        return;
    }
    // The answer decides whether the first run fetches every listing from the server.
    const bool importAll = prompter().askYesNo(
        QStringLiteral("Wollen Sie alle Auktionen importieren? (Zeitkritischer Zustand!)"), QStringLiteral("Auktionsimport"));
    RunFirstTransfer(session, importAll);
    accept();
}

// The worker lambda captures copies of the address and credentials plus the raw client pointer,
// and wraps the client in a fresh AccountCheck for each request. runAndWait gives no value when no
// reply arrived; the user is then told, and an empty text is returned.
QString TForm3::askServer(const Accounts::AuctionHouse &house, const QString &userName, const QString &password)
{
    // While the server is asked the window repaints, but takes no input.
    const std::optional<QString> reply = m_task.runAndWait(
        [client = m_client.get(), url = house.url, userName, password](const WorkProgress &) {
            return AccountCheck(*client).ask(url, userName, password);
        },
        QEventLoop::ExcludeUserInputEvents);
    if (reply)
        return *reply;
    showFailure(QStringLiteral("Verbindung zum Server fehlgeschlagen! Stellen Sie sicher dass eine Internetverbindung "
                               "besteht und versuchen Sie es nochmal!"));
    return {};
}

// The transfer window lives on this stack frame and runs modally. Its settings fetch data, send
// the transfer list and skip a full reload. The emitted pointer is valid only until this method
// returns.
void TForm3::RunFirstTransfer(const AccountSession &session, bool fetchListings)
{
    TForm5 exchange(session, this);
    exchange.settings.userName = session.usern;
    exchange.settings.password = session.password;
    exchange.settings.uid = session.uid;
    exchange.settings.FetchData = true;
    exchange.settings.SendTransferList = true;
    exchange.settings.FetchListings = fetchListings;
    exchange.settings.ReloadAll = false;
    emit exchangeWindowOpening(&exchange);
    exchange.exec();
}
