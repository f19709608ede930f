/*
 * Saves screenshots of the registration window and the multi-user management window. The
 * management shot first adds a master account and two sub-accounts at different auction houses to
 * the account store, then makes the master the logged-in user and selects the first rows of both
 * lists. saveAll copies the login context before the shots and restores it after them, so the
 * changed user id does not carry over into later shots.
 */
#include "tools/screenshots/AccountWindowShots.h"

#include "core/LoginContext.h"
#include "store/Accounts.h"
#include "ui/accounts/TForm12.h"
#include "ui/accounts/TForm3.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Builds a new account for an auction house under a master; the first value of server is the
// number 52000 + aukid, so aukid 11 gives "52011", and the mail address is the user name plus
// "@example.org". With aukid 0 and master 0 it also serves for the master account itself.
Accounts::NewUser subAccount(const QString &usern, int aukid, const QString &houseName, int masterId,
                             const QString &sellerName)
{
    Accounts::NewUser user;
    user.usern = usern;
    user.password = QStringLiteral("geheim");
    user.auctionHouseName = houseName;
    user.aukid = aukid;
    user.hauptid = masterId;
    user.server = {QString::number(52000 + aukid), QString(), sellerName, QStringLiteral("Domstraße 4"),
                   QStringLiteral("50667"), QStringLiteral("Köln"), QStringLiteral("Deutschland"),
                   QStringLiteral("0221 4711"), usern + QStringLiteral("@example.org")};
    return user;
}

bool saveRegistration(const AccountWindowShots::SaveFunction &save)
{
    TForm3 registration;
    registration.Edit1->setText(QStringLiteral("hanna.berger"));
    registration.Edit2->setText(QStringLiteral("geheim"));
    registration.show();
    return save(&registration, QStringLiteral("registration"));
}

bool saveMultiUserManagement(const AccountWindowShots::SaveFunction &save)
{
    Accounts accounts{loginContext().ProgramDir};
    Accounts::NewUser master = subAccount(QStringLiteral("zentrale-bilder"), 0, QStringLiteral("Morvelia"), 0,
                                          QStringLiteral("Zentrale"));
    // addUser returns the new id, which the two sub-accounts need as their hauptid.
    const int masterId = accounts.addUser(master);
    accounts.addUser(subAccount(QStringLiteral("hanna.berger"), 11, QStringLiteral("Morvelia"), masterId,
                                QStringLiteral("Hanna Berger")));
    accounts.addUser(subAccount(QStringLiteral("antik-stube"), 12, QStringLiteral("Karvento"), masterId,
                                QStringLiteral("Antik-Stube Berger")));
    // The login context points at the master while the management window below is built and shown.
    loginContext().userID = masterId;

    TForm12 management;
    management.show();
    management.ListView1->setCurrentRow(0);
    // The second list may be empty; only then is no item selected in it.
    if (management.ListView2->topLevelItemCount() > 0)
        management.ListView2->setCurrentItem(management.ListView2->topLevelItem(0));
    return save(&management, QStringLiteral("multi-user-management"));
}

} // namespace

bool AccountWindowShots::saveAll(const SaveFunction &save)
{
    const LoginContext before = loginContext();
    bool ok = saveRegistration(save);
    // The second shot runs even when the first failed; ok stays true only if both succeed.
    ok = saveMultiUserManagement(save) && ok;
    loginContext() = before;
    return ok;
}
