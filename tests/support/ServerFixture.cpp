/*
 * Sets up one test against a running auction-house server, as if the user had logged in. The
 * server gets an account and a category; the local house row points at the server; a local user
 * row carries the server's uid; and the login context is filled in. The helpers then change the
 * house type, add a ready transfer listing, place pictures, count listings and age the last
 * update, each opening its own Database on the same directory. While the fixture lives, the update
 * server address points at the test server.
 */
#include "tests/support/ServerFixture.h"

#include "core/LoginContext.h"
#include "core/ProcessLocale.h"
#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/DbValues.h"
#include "store/PictureFolder.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"

#include <QColor>
#include <QDateTime>
#include <QImage>

ServerFixture::ServerFixture(const QString &user, const QString &password)
    : m_server(std::make_unique<AuctionHouseServer>(AuctionHouseServer::Options{})), m_user(user), m_password(password)
{
    // Started first, because baseUrl is written into the database and the login context below.
    m_server->start(0);
    m_uid = m_server->addAccount(user, password);
    m_server->addCategory(QString::number(TestCategory), QStringLiteral("Testkategorie"), QStringLiteral("0"));

    LoginContext &context = loginContext();
    Database db{m_dir.path()};
    db.open();
    // The house starts as typ 0; setHouseTyp later changes the database and the context together.
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET url=:url, typ=0 WHERE id=:id"),
                   {{QStringLiteral(":url"), m_server->baseUrl()}, {QStringLiteral(":id"), HouseId}});
    Statement::run(db,
                   QStringLiteral("INSERT INTO user (usern, password, uid, lastupdate, hauptid, aukid) "
                                  "VALUES (:u, :p, :uid, '01.01.1991', 0, :house)"),
                   {{QStringLiteral(":u"), user}, {QStringLiteral(":p"), password}, {QStringLiteral(":uid"), m_uid},
                    {QStringLiteral(":house"), HouseId}});
    // The local id is the highest after the insert; listings and counts use it as userID.
    m_userID = Statement::scalar(db, QStringLiteral("SELECT MAX(id) FROM user")).toInt();
    PictureFolder(m_dir.path()).ensureExists();

    context.url = m_server->baseUrl();
    context.name = QStringLiteral("Morvelia");
    context.MoneySymbol = QStringLiteral("EUR");
    context.aukid = HouseId;
    context.typ = 0;
    context.userID = m_userID;
    context.usern = user;
    context.password = password;
    context.uid = m_uid;
    ProgramInfo::overrideUpdateServerUrl(m_server->baseUrl());
}

ServerFixture::~ServerFixture()
{
    // Reset before the server stops, so later code does not keep the stopped server's address.
    ProgramInfo::overrideUpdateServerUrl({});
    m_server->stop();
}

void ServerFixture::setHouseTyp(int typ)
{
    Database db{m_dir.path()};
    db.open();
    Statement::run(db, QStringLiteral("UPDATE auktionshaus SET typ=:typ WHERE id=:id"),
                   {{QStringLiteral(":typ"), typ}, {QStringLiteral(":id"), HouseId}});
    // The context follows the database, so code that reads either one sees the same typ.
    loginContext().typ = typ;
}

int ServerFixture::addTransferListing(const QString &title, const QString &pic1, const QString &pic2, const QString &pic3)
{
    // Builds a transfer-list listing marked ready, in the test category, with the seller's place,
    // payment and shipping filled in.
    PreparedListing row;
    row.userID = m_userID;
    row.aukID = HouseId;
    row.artliste = ListKinds::TransferList;
    row.status = ListingStatus::Ready;
    row.titel = title;
    row.beschreibung = QStringLiteral("<p>Gut erhalten</p>");
    row.kategorie = TestCategory;
    row.auktionstyp = 1;
    row.dauer = 7;
    row.anzahl = 1;
    row.startpreis = 12.5;
    row.artnr = QStringLiteral("A-1");
    row.plz = QStringLiteral("50667");
    row.ort = QStringLiteral("Köln");
    row.land = QStringLiteral("Deutschland");
    row.zahlungsmethode = QStringLiteral("Überweisung");
    row.versandtrager = 1;
    row.versandkosten = 4.9;
    row.pic1 = pic1;
    row.pic2 = pic2;
    row.pic3 = pic3;
    Database db{m_dir.path()};
    return PreparedListings(db).insert(row);
}

void ServerFixture::writePicture(const QString &name)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    // A plain 320x240 JPEG in the picture folder, under the name a listing's pic fields hold.
    image.save(PictureFolder(m_dir.path()).filePath(name), "JPEG");
}

int ServerFixture::countListings(int listKind) const
{
    Database db{m_dir.path()};
    db.open();
    // Counts only this fixture user's rows in one list.
    return Statement::scalar(db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE userID=:user AND artliste=:list"),
                             {{QStringLiteral(":user"), m_userID}, {QStringLiteral(":list"), listKind}})
        .toInt();
}

void ServerFixture::ageLastUpdate(int seconds)
{
    Database db{m_dir.path()};
    db.open();
    const QString stored = Statement::scalar(db, QStringLiteral("SELECT lastupdate FROM user WHERE id=:id"),
                                             {{QStringLiteral(":id"), m_userID}})
                               .toString();
    // ageLastUpdate(3600) moves the stamp one hour back, so the last update looks that much older.
    // The stamp is written back in the same locale format it was read in.
    const QDateTime aged = ProcessLocale::parseDateTime(stored).addSecs(-seconds);
    Statement::run(db, QStringLiteral("UPDATE user SET lastupdate=:stamp WHERE id=:id"),
                   {{QStringLiteral(":stamp"), ProcessLocale::formatDateTime(aged)}, {QStringLiteral(":id"), m_userID}});
}
