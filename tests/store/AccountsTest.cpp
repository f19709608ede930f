/*
 * Tests Accounts, the store of login accounts and auction houses in the program's database. Each
 * test works in a fresh temporary program directory and builds Accounts from the program directory
 * of the login context, adding users through the newUser helper below. Some results are read back
 * with a plain SQL statement to see the stored row. The cases cover text with quotes kept as
 * written, a master's sub-accounts, the list of auction houses, own accounts with their passwords
 * and download stamps, and the empty row for an unknown house.
 */
#include "store/Accounts.h"
#include "core/LoginContext.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

// Builds a user at house aukid under the master hauptid, with 0 for none. The password and company
// contain quotes, an ampersand and umlauts, which the stored row must keep unchanged. House 12
// gets the name Karvento, every other id Morvelia.
Accounts::NewUser newUser(const QString &usern, int aukid, int hauptid, const QString &sellerName)
{
    Accounts::NewUser user;
    user.usern = usern;
    user.password = QStringLiteral("pass'wort");
    user.auctionHouseName = aukid == 12 ? QStringLiteral("Karvento") : QStringLiteral("Morvelia");
    user.aukid = aukid;
    user.hauptid = hauptid;
    user.server = {QStringLiteral("u-") + usern, QStringLiteral("O'Neill & Söhne"), sellerName, QStringLiteral("Weg 1"),
                   QStringLiteral("50667"), QStringLiteral("Köln"), QStringLiteral("DE"), QStringLiteral("0221"),
                   QStringLiteral("a@b.de")};
    return user;
}

// Lists a master's sub-accounts as name@house in the order subAccounts returns them, so one
// comparison checks both order and membership.
QStringList subAccountNames(Accounts &accounts, int masterId)
{
    QStringList names;
    for (const Accounts::SubAccount &account : accounts.subAccounts(masterId))
        names << account.usern + QLatin1Char('@') + QString::number(account.aukid);
    return names;
}

} // namespace

TEST(Accounts, NewUserRowHoldsTheValuesAsGivenQuotesIncluded)
{
    TempProgramDir dir;
    Accounts accounts{loginContext().ProgramDir};
    const int id = accounts.addUser(newUser(QStringLiteral("o'brien"), 11, 0, QStringLiteral("Brien")));
    ASSERT_GT(id, 0);

    Database db{loginContext().ProgramDir};
    db.open();
    Statement row(db, QStringLiteral("SELECT * FROM user WHERE id=:id"));
    row.bind(QStringLiteral(":id"), id).exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(QStringLiteral("usern")), QStringLiteral("o'brien"));
    EXPECT_EQ(row.text(QStringLiteral("password")), QStringLiteral("pass'wort"));
    EXPECT_EQ(row.text(QStringLiteral("firma")), QStringLiteral("O'Neill & Söhne"));
    // A new row gets 01.01.1991 as its last download stamp and the house name from NewUser.
    EXPECT_EQ(row.text(QStringLiteral("lastupdate")), QStringLiteral("01.01.1991"));
    EXPECT_EQ(row.text(QStringLiteral("auktionshaus")), QStringLiteral("Morvelia"));
    EXPECT_EQ(row.integer(QStringLiteral("aukid")), 11);
    EXPECT_EQ(row.integer(QStringLiteral("hauptid")), 0);

    // The lookup needs both name and house to match exactly, and case counts.
    EXPECT_TRUE(accounts.userExists(QStringLiteral("o'brien"), 11));
    EXPECT_FALSE(accounts.userExists(QStringLiteral("o'brien"), 12));
    EXPECT_FALSE(accounts.userExists(QStringLiteral("O'Brien"), 11));
}

TEST(Accounts, SubAccountsAreTheMastersSortedBySellerNameAndGoByNameAndHouse)
{
    TempProgramDir dir;
    Accounts accounts{loginContext().ProgramDir};
    // The master sits at house 0; its sub-accounts point to it through hauptid.
    const int master = accounts.addUser(newUser(QStringLiteral("chef"), 0, 0, QStringLiteral("Chef")));
    accounts.addUser(newUser(QStringLiteral("zeta"), 11, master, QStringLiteral("Anna")));
    accounts.addUser(newUser(QStringLiteral("alpha"), 11, master, QStringLiteral("Zoe")));
    accounts.addUser(newUser(QStringLiteral("zeta"), 12, master, QStringLiteral("Bert")));
    accounts.addUser(newUser(QStringLiteral("fremd"), 11, master + 100, QStringLiteral("Carl")));
    // The same account name at the same house, kept as an account of its own.
    accounts.addUser(newUser(QStringLiteral("zeta"), 11, 0, QStringLiteral("Anna")));

    // The list is sorted by seller name: Anna, Bert, Zoe. Neither the other master's account nor
    // the second zeta@11 with hauptid 0 belongs to master.
    EXPECT_EQ(subAccountNames(accounts, master),
              (QStringList{QStringLiteral("zeta@11"), QStringLiteral("zeta@12"), QStringLiteral("alpha@11")}));
    EXPECT_TRUE(subAccountNames(accounts, master + 1).isEmpty());

    // Removing by name and house deletes both zeta@11 rows, the sub-account and the account of its
    // own, while zeta@12 stays.
    accounts.removeUser(QStringLiteral("zeta"), 11);
    EXPECT_EQ(subAccountNames(accounts, master), (QStringList{QStringLiteral("zeta@12"), QStringLiteral("alpha@11")}));
    EXPECT_FALSE(accounts.userExists(QStringLiteral("zeta"), 11)) << "every row of that name and house goes";
    EXPECT_TRUE(accounts.userExists(QStringLiteral("zeta"), 12));
}

TEST(Accounts, AuctionHousesSortedByNameAndFoundByName)
{
    TempProgramDir dir;
    Accounts accounts{loginContext().ProgramDir};
    QStringList names;
    for (const Accounts::AuctionHouse &house : accounts.auctionHouses())
        names << house.name;
    // Sorted by name, with the tilde entry last.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Karvento"), QStringLiteral("Lindomarkt"), QStringLiteral("Morvelia"),
                                  QStringLiteral("~ Multiuser ~")}));

    const std::optional<Accounts::AuctionHouse> karvento = accounts.auctionHouseNamed(QStringLiteral("Karvento"));
    ASSERT_TRUE(karvento);
    EXPECT_EQ(karvento->id, 12);
    EXPECT_EQ(karvento->typ, 1);
    // A name containing quotes is matched as literal text and finds no house.
    EXPECT_FALSE(accounts.auctionHouseNamed(QStringLiteral("Karvento' OR '1'='1")));
}

TEST(Accounts, OwnAccountsPasswordsAndTheStampOfTheLastDownload)
{
    TempProgramDir dir;
    Accounts accounts{loginContext().ProgramDir};
    const int own = accounts.addUser(newUser(QStringLiteral("eigen"), 11, 0, QStringLiteral("Anna")));
    accounts.addUser(newUser(QStringLiteral("unter"), 12, own, QStringLiteral("Bert")));

    // Only accounts with hauptid 0 are listed, so the sub-account unter is missing.
    const std::vector<AccountEntry> listed = accounts.ownAccounts();
    ASSERT_EQ(listed.size(), 1u) << "sub-accounts are not listed at the login";
    EXPECT_EQ(listed[0].usern, QStringLiteral("eigen"));
    EXPECT_EQ(listed[0].id, own);
    EXPECT_EQ(listed[0].uid, QStringLiteral("u-eigen"));

    // The new password is stored as written, quote and ampersand included.
    accounts.changePassword(own, QStringLiteral("neu'es & Wort"));
    EXPECT_EQ(accounts.ownAccounts()[0].password, QStringLiteral("neu'es & Wort"));

    // lastUpdate gives the stored stamp, FirstLastUpdate at first, and nullopt when no account has
    // that name at that house. Stamping one account leaves the sub-account's stamp as it was.
    EXPECT_EQ(accounts.lastUpdate(QStringLiteral("eigen"), 11), QString::fromLatin1(Accounts::FirstLastUpdate));
    EXPECT_EQ(accounts.lastUpdate(QStringLiteral("eigen"), 12), std::nullopt);
    accounts.stampLastUpdate(QStringLiteral("eigen"), 11, QStringLiteral("11.12.2026 10:00:00"));
    EXPECT_EQ(accounts.lastUpdateOf(own), QStringLiteral("11.12.2026 10:00:00"));
    EXPECT_EQ(accounts.lastUpdate(QStringLiteral("unter"), 12), QString::fromLatin1(Accounts::FirstLastUpdate));
}

TEST(Accounts, AuctionHouseRowOrEmptyValuesWhenThereIsNone)
{
    TempProgramDir dir;
    Accounts accounts{loginContext().ProgramDir};
    const AuctionHouse karvento = accounts.auctionHouseRow(12);
    EXPECT_EQ(karvento.aukid, 12);
    EXPECT_EQ(karvento.name, QStringLiteral("Karvento"));
    EXPECT_EQ(karvento.typ, 1);
    EXPECT_FALSE(karvento.url.isEmpty());

    // An unknown id gives a default row, with aukid 0 and all texts empty.
    const AuctionHouse none = accounts.auctionHouseRow(99);
    EXPECT_EQ(none.aukid, 0);
    EXPECT_TRUE(none.name.isEmpty() && none.url.isEmpty() && none.MoneySymbol.isEmpty());
    EXPECT_TRUE(none.zust[0].isEmpty());
}
