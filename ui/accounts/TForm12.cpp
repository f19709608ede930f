/*
 * A dialog that lists the sub-accounts registered under the logged-in master user next to the
 * available auction houses; both lists are read through m_accounts from the login context's
 * program directory. Adding a user opens the registration dialog and reloads the list once it
 * closes. Removing one asks twice, then deletes the sub-account's listings, their pictures and the
 * user. The third button opens the selected house's URL. Each list entry carries the sub-account's
 * fields in item data roles, and removal reads them back from there. The initial load and every
 * handler run inside runGuarded.
 */
#include "ui/accounts/TForm12.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "store/PictureFolder.h"
#include "ui/accounts/TForm3.h"

#include "ui/widgets/DialogParts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

// %1 is filled with the auction house name of the account being removed.
const QString RemoveListingsQuestion = QStringLiteral(
    "Die für %1 vorbereiteten Artikel und alle Auktionen dieses Benutzers werden dabei ebenfalls entfernt. "
    "Fortfahren?");

QLabel *heading(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setBold(true);
    font.setUnderline(true);
    l->setFont(font);
    return l;
}

QPushButton *button(const QString &caption, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, pressing Enter does not press whichever of these buttons has focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TForm12::TForm12(QWidget *parent)
    : QDialog(parent), m_accounts(loginContext().ProgramDir), m_masterId(loginContext().userID)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Multi-Benutzerverwaltung"));
    buildControls();
    // Runs after buildControls because the loaders fill ListView1 and ListView2.
    runGuarded([this] { FormCreate(); });
}

void TForm12::buildControls()
{
    Label1 = new QLabel(QStringLiteral("Verwalten Sie Ihre Benutzer der Auktionshäuser, damit Sie mit dem Morvelias-Tool "
                                       "Ihre Artikel einstellen können."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = heading(QStringLiteral("Angelegte Benutzer"), this, "Label2");
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2->setBuddy(ListView1);
    Button1 = button(QStringLiteral("Hinzufügen"), this, "Button1");
    Button2 = button(QStringLiteral("Entfernen"), this, "Button2");

    Label3 = heading(QStringLiteral("Verfügbare Auktionshäuser"), this, "Label3");
    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("URL")});
    ListView2->setColumnWidth(0, 235);
    ListView2->setColumnWidth(1, 300);
    ListView2->setRootIsDecorated(false);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label3->setBuddy(ListView2);
    Button3 = button(QStringLiteral("URL öffnen"), this, "Button3");

    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm12::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm12::Button3Click);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0, 1, 2);
    layout->addWidget(ListView1, 2, 0, 3, 1);
    layout->addWidget(Button1, 2, 1);
    layout->addWidget(Button2, 3, 1);
    layout->addWidget(Label3, 5, 0, 1, 2);
    layout->addWidget(ListView2, 6, 0, 2, 1);
    layout->addWidget(Button3, 6, 1);
    // Rows 4 and 7 take the spare height, so the buttons stay at the top of their lists.
    layout->setRowStretch(4, 1);
    layout->setRowStretch(7, 1);
    resize(700, 480);
}

void TForm12::FormCreate()
{
    LoadAuctionHouses();
    LoadSubAccounts();
}

void TForm12::LoadAuctionHouses()
{
    const std::vector<Accounts::AuctionHouse> houses = m_accounts.auctionHouses();
    // Cleared before refilling, so a reload never shows an entry twice.
    ListView2->clear();
    for (const Accounts::AuctionHouse &house : houses) {
        // The multi-user entry is where master accounts live, not a house to sell at.
        if (house.id != 0)
            new QTreeWidgetItem(ListView2, {house.name, house.url});
    }
}

void TForm12::LoadSubAccounts()
{
    const std::vector<Accounts::SubAccount> accounts = m_accounts.subAccounts(m_masterId);
    const LoginContext &context = loginContext();
    // One icon is built and shared by every entry.
    const QIcon icon = DialogParts::accountIcon(QColor(0x2b, 0x4f, 0x8a));
    ListView1->clear();
    for (const Accounts::SubAccount &account : accounts) {
        const QString caption =
            account.usern + QStringLiteral("  (") + context.auctionHouseName(account.aukid) + QLatin1Char(')');
        auto *item = new QListWidgetItem(icon, caption, ListView1);
        item->setData(UidRole, account.uid);
        item->setData(PasswordRole, account.password);
        item->setData(UsernRole, account.usern);
        // Stored as a string and turned back into a number with toInt when the account is removed.
        item->setData(AukidRole, QString::number(account.aukid));
        item->setData(IdRole, account.id);
    }
}

void TForm12::Button1Click()
{
    runGuarded([this] {
        {
            // The registration runs the sub-account's first transfer with that account's
            // session; the login stays the master's.
            TForm3 registration(this);
            registration.setMasterId(m_masterId);
            // Connected code can adjust the registration dialog before it runs modally.
            emit registrationOpening(&registration);
            registration.exec();
        }
        LoadSubAccounts();
    });
}

void TForm12::Button2Click()
{
    runGuarded([this] {
        const QList<QListWidgetItem *> selected = ListView1->selectedItems();
        // With nothing selected nothing happens and no message is shown, unlike the URL button.
        if (selected.isEmpty())
            return;
        if (!prompter().askYesNo(QStringLiteral("Benutzer aus dem System entfernen?"), QStringLiteral("MessageBox")))
            return;
        const QListWidgetItem *entry = selected.first();
        // Only the name, house and id are filled here; the uid and password kept in the item are
        // not read.
        Accounts::SubAccount account;
        account.usern = entry->data(UsernRole).toString();
        account.aukid = entry->data(AukidRole).toString().toInt();
        account.id = entry->data(IdRole).toInt();
        // Without the account its listings and the rows prepared for its house could not be
        // reached any more: they go with it, or the account stays.
        if (!prompter().askYesNo(RemoveListingsQuestion.arg(loginContext().auctionHouseName(account.aukid)),
                QStringLiteral("MessageBox")))
            return;
        // Listings are removed before the user, and what that call returns is handed to
        // PictureFolder to delete quietly.
        PictureFolder(loginContext().ProgramDir)
            .removeQuietly(m_accounts.removeSubAccountListings(m_masterId, account));
        m_accounts.removeUser(account.usern, account.aukid);
        // Reloaded so the removed entry disappears from the list.
        LoadSubAccounts();
    });
}

void TForm12::Button3Click()
{
    runGuarded([this] {
        const QList<QTreeWidgetItem *> selected = ListView2->selectedItems();
        if (selected.isEmpty()) {
            prompter().showMessage(QStringLiteral("Sie haben kein Auktionshaus ausgewählt!"));
            return;
        }
        // The URL comes from the last column, which holds the house's URL in the two-column list.
        prompter().openExternally(QUrl(selected.first()->text(ListView2->columnCount() - 1)));
    });
}
