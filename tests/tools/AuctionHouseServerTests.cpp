// The auction-house server over real HTTP on 127.0.0.1, driven with httplib's client.

#include "tools/auction-house-server/AuctionHouseServer.h"
#include "tools/auction-house-server/ServerClock.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <array>
#include <future>
#include <thread>

namespace {

using Fault = AuctionHouseServer::Fault;
using Record = QMap<QString, QString>;

// Windows-1252 text from and to the wire.
QString fromWire(const std::string &bytes)
{
    // Code points for the bytes 0x80 to 0x9F, indexed by the byte minus 0x80. Every other byte is
    // taken as the code point of the same value, so 0xE4 becomes U+00E4.
    static const std::array<char16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

std::string toWire(const QString &text)
{
    std::string out;
    // Each character becomes one byte: U+20AC becomes 0x80, and any other character keeps its low
    // eight bits, so Latin-1 text such as "ü" passes through unchanged.
    for (const QChar ch : text)
        out.push_back(ch.unicode() == 0x20AC ? char(0x80) : char(ch.unicode() & 0xFF));
    return out;
}

// The program's UrlEncode: letters and digits stay, a blank is %20, every
// other byte %XX.
std::string urlEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : toWire(text)) {
        const auto b = static_cast<unsigned char>(c);
        // std::isalnum depends on the C locale, which may count high bytes as letters; the b <
        // 0x80 test keeps those bytes encoded. So "ä" (0xE4) goes out as %E4 and "&" as %26.
        if (std::isalnum(b) && b < 0x80)
            out.push_back(char(b));
        else if (b == ' ')
            out += "%20";
        else {
            // Two upper-case hex digits follow, high nibble first: "&" becomes %26.
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 15]);
        }
    }
    return out;
}

// The records of one kind directly under the root, each as child name -> text.
QList<Record> records(const std::string &body, const QString &name, QString *error = nullptr)
{
    // The body is decoded as Windows-1252 before parsing, so umlauts in the records compare equal
    // to QString literals.
    QXmlStreamReader xml(fromWire(body));
    QList<Record> result;
    // The first start element is the root. Its direct children are scanned, and children of other
    // names are skipped whole, so elements deeper down are never taken as records.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != name) {
                xml.skipCurrentElement();
                continue;
            }
            Record current;
            // Each child's text becomes one map entry, and a repeated child name keeps its last
            // text. readElementText reports an error for a child that has elements of its own.
            while (xml.readNextStartElement()) {
                const QString child = xml.name().toString();
                current[child] = xml.readElementText();
            }
            result.append(current);
        }
    }
    // The error is empty when parsing finished cleanly. The result still holds whatever was read
    // before an error.
    if (error)
        *error = xml.hasError() ? xml.errorString() : QString();
    return result;
}

class AuctionHouseServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own data folder, so stored listings and pictures never leak between
        // tests.
        ASSERT_TRUE(dir.isValid());
        // The second option, the seed file, is empty here; the demo account "demo" and its
        // listings, which the tests rely on, are then present.
        server = std::make_unique<AuctionHouseServer>(AuctionHouseServer::Options{dir.path(), {}});
        // start() without a port returns the port it bound, and the tests reach the server only
        // through this number.
        port = server->start();
        ASSERT_GT(port, 0);
    }

    std::unique_ptr<httplib::Client> client(int readTimeoutSeconds = 5) const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        // httplib's URL encoding is off, so paths go out byte for byte as urlEncode and toWire
        // built them. Each test chooses what gets encoded, for example a password sent as typed.
        c->set_url_encode(false);
        // The default is five seconds. FaultSwitches passes 1 to see a stalled reply end quickly,
        // and 30 for a request that stop() must cut.
        c->set_read_timeout(readTimeoutSeconds, 0);
        c->set_connection_timeout(2, 0);
        return c;
    }

    // Each request uses a new client, so no connection is reused across requests or across a
    // server restart.
    httplib::Result get(const std::string &path) const { return client()->Get(path.c_str()); }

    httplib::Result post(const std::string &path, const std::string &body) const
    {
        return client()->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }

    std::string listingsPath(const QString &user, const QString &pass, int list, int page = 0,
                             const QString &lastUpdate = QStringLiteral("01.01.1991"), int days = 60,
                             int aukId = 11) const
    {
        QString stamp = lastUpdate;
        // Only the blanks in the stamp are encoded, as %20; dots, colons and dashes go out raw. So
        // "01.01.1991 12:00:00" becomes "01.01.1991%2012:00:00".
        return "/api/XMLAuctions.php?user=" + urlEncode(user) + "&pass=" + urlEncode(pass)
            + "&aukID=" + std::to_string(aukId) + "&ShowAuktions=" + std::to_string(list) + "&no="
            + std::to_string(page) + "&LastDate=" + std::to_string(days) + "&LastUpdate="
            + toWire(stamp.replace(QLatin1Char(' '), QLatin1String("%20")));
    }

    QList<Record> listings(const QString &user, const QString &pass, int list, int page = 0,
                           const QString &lastUpdate = QStringLiteral("01.01.1991"), int days = 60,
                           int aukId = 11, int *max = nullptr) const
    {
        const auto res = get(listingsPath(user, pass, list, page, lastUpdate, days, aukId));
        EXPECT_TRUE(res);
        if (!res)
            return {};
        EXPECT_EQ(res->status, 200);
        // With max given, the max field of the single pages record is read. A missing record or
        // field gives -1.
        if (max) {
            const QList<Record> pages = records(res->body, QStringLiteral("pages"));
            EXPECT_EQ(pages.size(), 1);
            *max = pages.value(0).value(QStringLiteral("max"), QStringLiteral("-1")).toInt();
        }
        // XML errors are not checked here; a broken body just yields fewer records.
        return records(res->body, QStringLiteral("auktionen"));
    }

    // The 33 fields of a listing upload in the program's order.
    std::string uploadBody(const QMap<QString, QString> &changes = {}, const QString &user = QStringLiteral("demo"),
                           const QString &password = QStringLiteral("demo1234"), bool encodeCredentials = true) const
    {
        // The defaults form an upload the server accepts for the demo account. A test changes one
        // field at a time to reach a single error marker.
        QList<QPair<QString, QString>> fields = {
            {"titel", "Kaffeemühle aus Messing & Holz"}, {"description", "<p>Schöne <b>alte</b> Mühle</p>"},
            {"category", "5"}, {"minimum_bid", "12,5"}, {"duration", "7"}, {"location", "Köln"},
            {"location_zip", "50667"}, {"location_land", "Deutschland"}, {"shipping", "1"},
            {"payment", "Überweisung,PayPal"}, {"international", "0"}, {"menge", "1"}, {"fett", "1"},
            {"marker", "0"}, {"topkat", "0"}, {"zustand", "2"}, {"artnr", "A-17"}, {"buynow", "0"},
            {"versand", "4,9"}, {"versandoption", "DHL Päckchen (Inland)"}, {"versandkostenoption", "0"},
            {"auktyp", "1"}, {"wiedereinstellen", "0"}, {"galerie", "0"}, {"fsk", "0"}, {"mwst", "0"},
            {"startseite", "0"}, {"minpreis", "0"}, {"bilder", "2"}};
        std::string body;
        for (const auto &f : fields) {
            const QString value = changes.value(f.first, f.second);
            // The value "<absent>" drops the field from the body altogether. An empty value, by
            // contrast, is still sent as "field=".
            if (value != QLatin1String("<absent>"))
                body += toWire(f.first) + "=" + urlEncode(value) + "&";
        }
        body += "sprache=DE&";
        // schluessel=1 is sent unless changes set it to "<absent>"; client_ref is sent only when
        // changes name it.
        if (changes.value(QStringLiteral("schluessel")) != QLatin1String("<absent>"))
            body += "schluessel=1&";
        if (changes.contains(QStringLiteral("client_ref")))
            body += "client_ref=" + urlEncode(changes.value(QStringLiteral("client_ref"))) + "&";
        // With encodeCredentials false, the name and password go out raw, so "a&b=c" reaches the
        // server with its "&" and "=" unescaped.
        body += "benutzername=" + (encodeCredentials ? urlEncode(user) : toWire(user)) + "&";
        body += "passwort=" + (encodeCredentials ? urlEncode(password) : toWire(password)) + "&";
        return body;
    }

    std::string upload(const std::string &body, const char *path = "/asend.php") const
    {
        const auto res = post(path, body);
        EXPECT_TRUE(res);
        // A missing reply becomes "<no reply>", which matches no id or marker that the tests
        // compare with.
        return res ? res->body : std::string("<no reply>");
    }

    std::string picturePath(int id, const QString &user = QStringLiteral("demo"),
                            const QString &password = QStringLiteral("demo1234")) const
    {
        // The picture upload path for a listing; the credentials travel in the query, not in the
        // multipart body.
        return "/api/abild.php?auktionid=" + std::to_string(id) + "&schluessel=1&benutzername=" + urlEncode(user)
            + "&passwort=" + urlEncode(password) + "&auktyp=1";
    }

    QTemporaryDir dir;
    std::unique_ptr<AuctionHouseServer> server;
    quint16 port = 0;
};

// Returns an empty record when the id is absent, so isEmpty() shows that a listing is not in a
// list.
Record byId(const QList<Record> &list, int id)
{
    for (const Record &r : list) {
        if (r.value(QStringLiteral("id")) == QString::number(id))
            return r;
    }
    return {};
}

} // namespace

TEST_F(AuctionHouseServerTest, DemoSeedIsRealisticAndQuick)
{
    QTemporaryDir other;
    QElapsedTimer timer;
    timer.start();
    // A second server built on an empty folder seeds the demo data, and must do so in under two
    // seconds.
    AuctionHouseServer fresh(AuctionHouseServer::Options{other.path(), {}});
    EXPECT_LT(timer.elapsed(), 2000);

    // An empty catno counts as unknown, so the whole master data comes back, including every
    // category.
    const auto res = get("/api/XMLDaten.php?catno=&aukID=11&uid=4711");
    ASSERT_TRUE(res);
    const QList<Record> categories = records(res->body, QStringLiteral("kategorien"));
    EXPECT_GE(categories.size(), 2000);
    QHash<QString, QString> parent;
    // Maps each category to its parent, so depth can be counted by walking up to pid 0.
    for (const Record &c : categories)
        parent[c.value("id")] = c.value("pid");
    int deepest = 0;
    for (const Record &c : categories) {
        int depth = 1;
        // Depth counts the category itself plus each ancestor, and the cap of 10 stops a loop in
        // the parent links. A category with pid 0 has depth 1, and its child has depth 2.
        for (QString p = c.value("pid"); p != QLatin1String("0") && depth < 10; p = parent.value(p))
            ++depth;
        deepest = std::max(deepest, depth);
    }
    // The demo tree must reach exactly six levels.
    EXPECT_EQ(deepest, 6);
    EXPECT_EQ(categories.first().value("name"), QStringLiteral("Antiquitäten & Kunst"));

    // Lists 0, 1 and 2 hold running, sold and unsold listings, as EndedListingsMoveBetweenLists
    // shows. Each must hold at least five demo listings, at least one of them with a picture.
    for (int list = 0; list < 3; ++list) {
        const QList<Record> demo = listings("demo", "demo1234", list);
        EXPECT_GE(demo.size(), 5) << "list " << list;
        bool withPicture = false;
        for (const Record &r : demo) {
            // Every listing record carries 62 fields; a pic1 of "0" means no picture.
            EXPECT_EQ(r.size(), 62);
            withPicture = withPicture || r.value("pic1") != QLatin1String("0");
        }
        EXPECT_TRUE(withPicture);
    }
}

TEST_F(AuctionHouseServerTest, AccountCheckAnswersNineFieldsOrError)
{
    // The same checksum parameter goes with every account check. With any other value the reply is
    // an error, as the last bad case shows.
    const std::string check = "&checksum=wbna61kqy4083mtrge716";
    auto res = get("/api/cuser.php?user=demo&pass=demo1234" + check);
    ASSERT_TRUE(res);
    // The reply is nine fields separated by "|", the first being the account's uid.
    EXPECT_EQ(fromWire(res->body),
              QStringLiteral("4711||Erika Mustermann|Heidestraße 17|51147|Köln|Deutschland|0221 4711815|demo@morvelia.example"));

    // An encoded name with umlaut and blanks; the password encoded or as typed.
    const QString uid = server->addAccount(QStringLiteral("Müller & Co"), QStringLiteral("pa%ss=1"));
    // Both the encoded and the raw password must find the account and answer its uid.
    for (const std::string &pass : {urlEncode("pa%ss=1"), std::string("pa%ss=1")}) {
        res = get("/api/cuser.php?user=" + urlEncode("Müller & Co") + "&pass=" + pass + check);
        ASSERT_TRUE(res);
        const QStringList fields = fromWire(res->body).split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 9) << res->body;
        EXPECT_EQ(fields[0], uid);
    }

    // A wrong password, an unknown user and a wrong checksum each answer with a body containing
    // "error".
    for (const std::string &bad : {"/api/cuser.php?user=demo&pass=demo12345" + check,
                                  "/api/cuser.php?user=nobody&pass=demo1234" + check,
                                  std::string("/api/cuser.php?user=demo&pass=demo1234&checksum=x")}) {
        res = get(bad);
        ASSERT_TRUE(res);
        EXPECT_NE(res->body.find("error"), std::string::npos) << bad;
    }
}

TEST_F(AuctionHouseServerTest, MasterDataFullForUnknownCatnoPartialForCurrent)
{
    // The seven sections of a full answer. Each must appear for an unknown catno, and none for the
    // current one.
    const QStringList sections = {"kategorien", "einstelldauer_shop", "einstelldauer", "einstellgebuehr",
                                  "preise", "zahlmethoden", "laender"};
    const int catno = server->catalogueNumber();
    // Empty, zero, non-numeric and a number above the current one all count as unknown; for
    // example catno+5 while the server is at catno.
    for (const std::string &unknown : {std::string(""), std::string("0"), std::string("abc"), std::to_string(catno + 5)}) {
        const auto res = get("/api/XMLDaten.php?catno=" + unknown + "&aukID=11&uid=4711");
        ASSERT_TRUE(res);
        for (const QString &s : sections)
            EXPECT_FALSE(records(res->body, s).isEmpty()) << s.toStdString() << " for catno " << unknown;
        EXPECT_EQ(records(res->body, "catno").value(0).value("id"), QString::number(catno));
    }
    const QList<Record> fees = records(get("/api/XMLDaten.php?catno=0&aukID=11&uid=1")->body, "einstellgebuehr");
    // The first fee bracket covers 1,00 to 9,99 with a fee of 0,10, all with comma decimals.
    EXPECT_EQ(fees.first(), (Record{{"id", "1"}, {"min", "1,00"}, {"max", "9,99"}, {"preis", "0,10"}}));

    // Current: nothing but the number.
    auto res = get("/api/XMLDaten.php?catno=" + std::to_string(catno) + "&aukID=11&uid=4711");
    ASSERT_TRUE(res);
    for (const QString &s : sections)
        EXPECT_TRUE(records(res->body, s).isEmpty()) << s.toStdString();
    EXPECT_EQ(records(res->body, "catno").value(0).value("id"), QString::number(catno));

    // A change of the payment methods: a client at the old number gets that section only.
    const int next = server->touchMasterData("zahlmethoden");
    // touchMasterData raises the catalogue number by one and marks one section changed. A client
    // at the old number gets only that section, together with the new number.
    EXPECT_EQ(next, catno + 1);
    res = get("/api/XMLDaten.php?catno=" + std::to_string(catno) + "&aukID=11&uid=4711");
    ASSERT_TRUE(res);
    EXPECT_EQ(records(res->body, "zahlmethoden").size(), 8);
    EXPECT_TRUE(records(res->body, "kategorien").isEmpty());
    EXPECT_EQ(records(res->body, "catno").value(0).value("id"), QString::number(next));

    // addCategory also moves the number on, so a client at next gets the full category list with
    // the new one last, but no payment methods.
    server->addCategory("9001", "Neue Kategorie", "0");
    res = get("/api/XMLDaten.php?catno=" + std::to_string(next) + "&aukID=11&uid=4711");
    const QList<Record> categories = records(res->body, "kategorien");
    EXPECT_GE(categories.size(), 2001);
    EXPECT_EQ(categories.last().value("name"), QStringLiteral("Neue Kategorie"));
    EXPECT_TRUE(records(res->body, "zahlmethoden").isEmpty());
}

TEST_F(AuctionHouseServerTest, ListingsArePagedAndFiltered)
{
    // 450 listings at 200 per page fill pages 0, 1 and 2 with 200, 200 and 50. max is the last
    // page index, 2, and page 3 is empty.
    server->addAccount("seller", "geheim");
    const QList<int> ids = server->addListings("seller", 0, "Artikel", 450);
    ASSERT_EQ(ids.size(), 450);

    int max = -1;
    QList<Record> page = listings("seller", "geheim", 0, 0, "01.01.1991", 60, 11, &max);
    EXPECT_EQ(max, 2);
    ASSERT_EQ(page.size(), 200);
    EXPECT_EQ(page.first().value("id"), QString::number(ids.first()));
    EXPECT_EQ(page.first().size(), 62);
    EXPECT_EQ(listings("seller", "geheim", 0, 1).size(), 200);
    EXPECT_EQ(listings("seller", "geheim", 0, 2).last().value("id"), QString::number(ids.last()));
    EXPECT_EQ(listings("seller", "geheim", 0, 2).size(), 50);
    EXPECT_TRUE(listings("seller", "geheim", 0, 3).isEmpty());
    // An empty list reports max 0, the same value a one-page list gives.
    EXPECT_TRUE(listings("seller", "geheim", 1, 0, "01.01.1991", 60, 11, &max).isEmpty());
    EXPECT_EQ(max, 0);

    // Values in wire form; sold and unsold lists; the day count limits the ended lists.
    const int sold = server->addListing("seller", 1, "Spieluhr für 12,50 €",
                                        {{"startpreis", "12.5"}, {"gebote", "3"}, {"gebotspreis", "17,25"},
                                         {"ende", "now-2d"}},
                                        1);
    // This listing ended 90 days ago, so it shows only when the day count reaches back that far:
    // missing at 60, present at 120.
    const int old = server->addListing("seller", 2, "Alter Ladenhüter", {{"ende", "now-90d"}});
    const Record r = byId(listings("seller", "geheim", 1), sold);
    EXPECT_EQ(r.value("titel"), QStringLiteral("Spieluhr für 12,50 €"));
    // A start price given as "12.5" comes back in wire form, "12,50", with two decimals and a
    // comma.
    EXPECT_EQ(r.value("startpreis"), "12,50");
    EXPECT_EQ(r.value("gebotspreis"), "17,25");
    EXPECT_EQ(r.value("gebote"), "3");
    // pic1 must name the listing's first stored picture as receivedPictures lists it; a pic2 of
    // "0" means none.
    EXPECT_EQ(r.value("pic1"), server->receivedPictures(sold).value(0));
    EXPECT_EQ(r.value("pic2"), "0");
    // "now-2d" sets the end two days back, so daysTo the present is 2.
    EXPECT_EQ(QDateTime::fromString(r.value("ende"), "yyyy-MM-dd HH:mm:ss").daysTo(QDateTime::currentDateTime()), 2);
    EXPECT_TRUE(listings("seller", "geheim", 2, 0, "01.01.1991", 60).isEmpty());
    EXPECT_EQ(byId(listings("seller", "geheim", 2, 0, "01.01.1991", 120), old).value("titel"),
              QStringLiteral("Alter Ladenhüter"));

    // Only what changed since the last update, in the stamp forms clients write.
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    // A LastUpdate one minute in the future, written in any of three stamp forms, must filter out
    // every listing. "dd.MM.yy" covers a two-digit year.
    for (const QString &stamp : {later.toString("dd.MM.yyyy HH:mm:ss"), later.toString("dd.MM.yy HH:mm:ss"),
                                 later.toString("yyyy-MM-dd HH:mm:ss")})
        EXPECT_TRUE(listings("seller", "geheim", 0, 0, stamp).isEmpty()) << stamp.toStdString();
    // A stamp before all listings returns the full first page of 200.
    EXPECT_EQ(listings("seller", "geheim", 0, 0, "01.01.1990").size(), 200);
    // Two seconds later, without waiting for them.
    ServerClock::advance(2);
    // The server clock was moved two seconds ahead, so this listing changed after every earlier
    // one. A stamp one second before the moved clock returns it alone.
    const int fresh = server->addListing("seller", 0, "Ganz neu");
    const QList<Record> changed =
        listings("seller", "geheim", 0, 0, ServerClock::now().addSecs(-1).toString("dd.MM.yyyy HH:mm:ss"));
    // The clock is reset before the assertions, so a failing ASSERT cannot leave it moved for
    // later tests.
    ServerClock::reset();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().value("id"), QString::number(fresh));

    // Someone else's listings are not in the list; a wrong password is refused.
    EXPECT_TRUE(byId(listings("demo", "demo1234", 0), fresh).isEmpty());
    // A wrong password answers 403, with an error body and no records.
    const auto res = get(listingsPath("seller", "falsch", 0));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_NE(res->body.find("error"), std::string::npos);
    EXPECT_TRUE(records(res->body, "auktionen").isEmpty());
}

TEST_F(AuctionHouseServerTest, UploadAnswersIdOrMarker)
{
    // A successful upload answers the new listing's id as plain text; a refused one answers
    // "ERROR" followed by a digit.
    const std::string id = upload(uploadBody());
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(id.find("ERROR"), std::string::npos) << id;
    const Record r = byId(listings("demo", "demo1234", 0), std::stoi(id));
    EXPECT_EQ(r.value("titel"), QStringLiteral("Kaffeemühle aus Messing & Holz"));
    EXPECT_EQ(r.value("beschreibung"), QStringLiteral("<p>Schöne <b>alte</b> Mühle</p>"));
    // The "12,5" sent comes back as "12,50", and the shipping cost "4,9" as "4,90".
    EXPECT_EQ(r.value("startpreis"), "12,50");
    EXPECT_EQ(r.value("versandkosten"), "4,90");
    EXPECT_EQ(r.value("zahlungsmethode"), QStringLiteral("Überweisung,PayPal"));
    EXPECT_EQ(r.value("fett"), "1");
    EXPECT_EQ(r.value("dauer"), "7");
    EXPECT_EQ(r.value("pic1"), "0");
    // A duration of 7 puts the end seven days after the start.
    const QDateTime start = QDateTime::fromString(r.value("start"), "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(start.daysTo(QDateTime::fromString(r.value("ende"), "yyyy-MM-dd HH:mm:ss")), 7);

    // The typ 1 address and credentials as typed, with a password holding "&".
    server->addAccount("Händler Süd", "a&b=c");
    // The credentials go raw to the /api path, and the listing must land in list 0.
    const std::string other = upload(uploadBody({}, "Händler Süd", "a&b=c", false), "/api/asend.php");
    EXPECT_EQ(other.find("ERROR"), std::string::npos) << other;
    EXPECT_EQ(server->listOf(std::stoi(other)), 0);

    // The account created here with true is one of the two that answer ERROR7 below, the other
    // being "gesperrt".
    server->addAccount("neu", "neu12345", true);
    // Each body below breaks one rule and must draw one marker. A missing schluessel gives 1; a
    // start price of 0,50 gives 2; an unknown category, a duration of 8, an empty title or a
    // non-numeric price give 3. An unknown user gives 4, a price of 150000 gives 5, a wrong
    // password gives 6 on both paths, and "neu" and "gesperrt" give 7.
    EXPECT_EQ(upload(uploadBody({{"schluessel", "<absent>"}})), "ERROR1");
    EXPECT_EQ(upload(uploadBody({{"minimum_bid", "0,50"}})), "ERROR2");
    EXPECT_EQ(upload(uploadBody({{"category", "987654"}})), "ERROR3");
    EXPECT_EQ(upload(uploadBody({{"duration", "8"}})), "ERROR3");
    EXPECT_EQ(upload(uploadBody({{"titel", ""}})), "ERROR3");
    EXPECT_EQ(upload(uploadBody({{"minimum_bid", "zwölf"}})), "ERROR3");
    EXPECT_EQ(upload(uploadBody({}, "niemand", "x")), "ERROR4");
    EXPECT_EQ(upload(uploadBody({{"minimum_bid", "150000"}})), "ERROR5");
    EXPECT_EQ(upload(uploadBody({}, "demo", "demo12345")), "ERROR6");
    EXPECT_EQ(upload(uploadBody({}, "demo", "demo12345"), "/api/asend.php"), "ERROR6");
    EXPECT_EQ(upload(uploadBody({}, "neu", "neu12345")), "ERROR7");
    EXPECT_EQ(upload(uploadBody({}, "gesperrt", "gesperrt1")), "ERROR7");
    // A shop article takes a shop category and a shop duration.
    const std::string shop = upload(uploadBody({{"auktyp", "4"}, {"category", "301"}, {"duration", "90"}}));
    // Auction type 4 with category 301 and a duration of 90 must be accepted.
    EXPECT_EQ(shop.find("ERROR"), std::string::npos) << shop;
}

TEST_F(AuctionHouseServerTest, UploadSentAgainUnderItsClientReferenceIsStoredOnce)
{
    // Counts the account's running listings on page 0 only.
    const auto running = [&](const QString &user, const QString &password) {
        return listings(user, password, 0).size();
    };
    const qsizetype before = running("demo", "demo1234");
    const std::string first = upload(uploadBody({{"client_ref", "5f0c-7"}}));
    ASSERT_EQ(first.find("ERROR"), std::string::npos) << first;
    // A repeat under the same client_ref returns the first id, even on the other path and with a
    // changed title, and the first listing stays as it was.
    EXPECT_EQ(upload(uploadBody({{"client_ref", "5f0c-7"}})), first);
    EXPECT_EQ(upload(uploadBody({{"client_ref", "5f0c-7"}, {"titel", "Geändert"}}), "/api/asend.php"), first)
        << "the listing stored first, as it was";
    EXPECT_EQ(byId(listings("demo", "demo1234", 0), std::stoi(first)).value("titel"),
              QStringLiteral("Kaffeemühle aus Messing & Holz"));

    EXPECT_NE(upload(uploadBody({{"client_ref", "5f0c-8"}})), first);
    // Two uploads without a reference give two different ids.
    EXPECT_NE(upload(uploadBody()), upload(uploadBody())) << "without a reference every upload is new";
    EXPECT_EQ(upload(uploadBody({{"client_ref", "5f0c-9"}, {"category", "987654"}})), "ERROR3");
    // Four new listings: the first one, the one under 5f0c-8 and the two without a reference. The
    // refused 5f0c-9 adds none.
    EXPECT_EQ(running("demo", "demo1234"), before + 4);

    server->addAccount("anna", "anna1234");
    const std::string annas = upload(uploadBody({{"client_ref", "5f0c-7"}}, "anna", "anna1234"));
    // The same reference under another account makes a new listing. A wrong password answers
    // ERROR6, not the stored id.
    EXPECT_NE(annas, first) << "a reference counts within its account";
    EXPECT_EQ(upload(uploadBody({{"client_ref", "5f0c-7"}}, "anna", "falsch")), "ERROR6");
}

TEST_F(AuctionHouseServerTest, StoreOfAnEarlierVersionLearnsClientReferences)
{
    // The server is released first, so its database can be altered under a connection of another
    // name.
    server.reset();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("server.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The index and the column are removed to leave a store without client references. The
        // restarted server must still recognise a repeated reference.
        ASSERT_TRUE(query.exec(QStringLiteral("DROP INDEX listings_client_ref")));
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE listings DROP COLUMN client_ref")));
        db.close();
    }
    // The connection is removed only after db has gone out of scope, since
    // QSqlDatabase::removeDatabase expects no live handle.
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    server = std::make_unique<AuctionHouseServer>(AuctionHouseServer::Options{dir.path(), {}});
    port = server->start();

    const std::string first = upload(uploadBody({{"client_ref", "alt-1"}}));
    ASSERT_EQ(first.find("ERROR"), std::string::npos) << first;
    EXPECT_EQ(upload(uploadBody({{"client_ref", "alt-1"}})), first);
}

TEST_F(AuctionHouseServerTest, PicturesAreStoredAndServedByBothRules)
{
    const int id = std::stoi(upload(uploadBody()));
    // The first pictures of listings 100001 and 100002 exist without any upload here, and supply
    // real JPEG bytes; the check is on the JPEG start marker.
    const QByteArray jpeg1 = server->pictureBytes(server->receivedPictures(100001).value(0));
    const QByteArray jpeg2 = server->pictureBytes(server->receivedPictures(100002).value(0));
    ASSERT_TRUE(jpeg1.startsWith("\xFF\xD8"));
    httplib::MultipartFormDataItems items = {{"bild1", jpeg1.toStdString(), "7_1.jpg", "image/jpeg"},
                                             {"bild2", jpeg2.toStdString(), "7_2.jpg", "image/jpeg"}};

    // Someone else's password: refused, nothing stored.
    auto res = client()->Post(picturePath(id, "demo", "falsch").c_str(), items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_TRUE(server->receivedPictures(id).isEmpty());
    // Bytes that are not a JPEG answer 400.
    res = client()->Post(picturePath(id).c_str(), httplib::MultipartFormDataItems{{"bild1", "GIF89a", "x.gif", "image/gif"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);

    // Valid JPEGs with the right password are stored, in the order of the form fields.
    res = client()->Post(picturePath(id).c_str(), items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const QStringList names = server->receivedPictures(id);
    ASSERT_EQ(names.size(), 2);

    // typ 0 (Morvelia): flat names through filedownload.php.
    const Record flat = byId(listings("demo", "demo1234", 0, 0, "01.01.1991", 60, 11), id);
    // House 11 gives flat picture names, and the unused third slot reads "0".
    EXPECT_EQ(flat.value("pic1"), names[0]);
    EXPECT_EQ(flat.value("pic2"), names[1]);
    EXPECT_EQ(flat.value("pic3"), "0");
    // A flat name is fetched through filedownload.php, and must come back with the JPEG type and
    // the exact bytes.
    res = get("/api/filedownload.php?datei=" + names[1].toStdString());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(QByteArray::fromStdString(res->body), jpeg2);

    // typ 1 (Karvento): the six-character folder, fetched under the base URL; the local
    // name without the seventh character is the flat name.
    const QString folderName = byId(listings("demo", "demo1234", 0, 0, "01.01.1991", 60, 12), id).value("pic1");
    // House 12 gives the same name with a "/" after six characters, e.g. "abcdef/999_1.jpg" for
    // "abcdef999_1.jpg", and serves the picture at that path from the root.
    ASSERT_EQ(folderName.size(), names[0].size() + 1);
    EXPECT_EQ(folderName.at(6), QLatin1Char('/'));
    EXPECT_EQ(QString(folderName).remove(6, 1), names[0]);
    res = get("/" + folderName.toStdString());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(QByteArray::fromStdString(res->body), jpeg1);

    // A path leading out of the picture folder, and names of no stored picture, flat or with a
    // folder, all answer 404.
    for (const char *missing : {"/api/filedownload.php?datei=../server.sqlite",
                                      "/api/filedownload.php?datei=abcdef999_1.jpg", "/abcdef/999_1.jpg"}) {
        res = get(missing);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << missing;
    }
}

TEST_F(AuctionHouseServerTest, UpdateServerAnswersZeroOrFileName)
{
    auto check = [this](const char *version) {
        const auto res = get(std::string("/veltrano/version_check.php?soft=Morvelia&version=") + version);
        return res ? res->body : std::string("<no reply>");
    };
    // Before a current version is set, every version answers "0".
    EXPECT_EQ(check("13.100"), "0");
    server->setCurrentVersion("13.200", "veltrano_13200.exe");
    // Once 13.200 is current, an older version gets the file name, while an equal one and "14.1"
    // get "0".
    EXPECT_EQ(check("13.100"), "veltrano_13200.exe");
    EXPECT_EQ(check("13.200"), "0");
    EXPECT_EQ(check("14.1"), "0");

    // The announced file answers with a non-empty body without the test placing it. Other files
    // come from updates/<soft> under the data folder, and an absent one answers 404.
    auto res = get("/veltrano/Morvelia/veltrano_13200.exe");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_FALSE(res->body.empty());
    ASSERT_TRUE(QDir(dir.path()).mkpath("updates/Morvelia"));
    QFile file(dir.filePath("updates/Morvelia/patch.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PATCH");
    file.close();
    res = get("/veltrano/Morvelia/patch.bin");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "PATCH");
    res = get("/veltrano/Morvelia/other.exe");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_F(AuctionHouseServerTest, HandbookIsServedFromItsFolderOnly)
{
    // The fixture's server has no handbook folder.
    auto res = get("/hilfe.html");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);

    QTemporaryDir help;
    ASSERT_TRUE(QDir(help.path()).mkpath("bilder"));
    for (const auto &[name, content] : {std::pair{"hilfe.html", "<html>Handbuch</html>"}, {"bilder/main.png", "PNG"},
             {"geheim.txt", "secret"}}) {
        QFile file(help.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A server with default options, whose help folder is set before it starts.
    AuctionHouseServer withHelp(AuctionHouseServer::Options{});
    withHelp.setHelpDir(help.path());
    httplib::Client c("127.0.0.1", withHelp.start());
    struct Case {
        const char *path;
        int status;
        const char *type;
        const char *body;
    };
    // Only the html page and the files under bilder are served. Other files in the help folder,
    // and paths stepping out with "..", answer 404.
    const Case cases[] = {
        {"/hilfe.html", 200, "text/html; charset=utf-8", "<html>Handbuch</html>"},
        {"/bilder/main.png", 200, "image/png", "PNG"},
        {"/bilder/other.png", 404, nullptr, nullptr},
        {"/geheim.txt", 404, nullptr, nullptr},
        {"/bilder/../geheim.txt", 404, nullptr, nullptr},
    };
    for (const Case &test : cases) {
        const auto reply = c.Get(test.path);
        ASSERT_TRUE(reply) << test.path;
        EXPECT_EQ(reply->status, test.status) << test.path;
        if (test.type) {
            EXPECT_EQ(reply->get_header_value("Content-Type"), test.type) << test.path;
            EXPECT_EQ(reply->body, test.body) << test.path;
        }
    }
}

TEST_F(AuctionHouseServerTest, EndedListingsMoveBetweenLists)
{
    // a is sold through the admin endpoint, and b is ended unsold, after which ending it again
    // fails either way. due is already past its end, so it leaves the running list without being
    // ended.
    const int a = server->addListing("demo", 0, "Wird verkauft", {{"startpreis", "20"}});
    const int b = server->addListing("demo", 0, "Bleibt liegen");
    const int due = server->addListing("demo", 0, "Schon abgelaufen", {{"ende", "now-1m"}});

    auto res = post("/admin/end?id=" + std::to_string(a) + "&sold=1", "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(server->endListing(b, false));
    EXPECT_FALSE(server->endListing(b, true));
    res = post("/admin/end?id=" + std::to_string(b) + "&sold=1", "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);

    const QList<Record> running = listings("demo", "demo1234", 0);
    EXPECT_TRUE(byId(running, a).isEmpty());
    EXPECT_TRUE(byId(running, due).isEmpty());
    const Record sold = byId(listings("demo", "demo1234", 1), a);
    // A listing sold without bids shows one bid, at its start price of 20,00.
    EXPECT_EQ(sold.value("gebote"), "1");
    EXPECT_EQ(sold.value("gebotspreis"), "20,00");
    EXPECT_LE(QDateTime::fromString(sold.value("ende"), "yyyy-MM-dd HH:mm:ss"), QDateTime::currentDateTime());
    const QList<Record> unsold = listings("demo", "demo1234", 2);
    EXPECT_FALSE(byId(unsold, b).isEmpty());
    EXPECT_FALSE(byId(unsold, due).isEmpty());
}

TEST_F(AuctionHouseServerTest, CommandLineEndsListings)
{
    const int id = server->addListing("demo", 0, "Per Kommandozeile");
    QProcess process;
    // The server program runs as a separate process on the same data folder while this server is
    // still running. Ending a listing that has already ended exits with 1.
    process.start(QStringLiteral(AUCTION_HOUSE_SERVER_EXE),
                  {"--data", dir.path(), "--end", QString::number(id), "--sold"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // listOf sees the change made by the other process: 1 for sold.
    EXPECT_EQ(server->listOf(id), 1);
    process.start(QStringLiteral(AUCTION_HOUSE_SERVER_EXE), {"--data", dir.path(), "--end", QString::number(id), "--unsold"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
}

TEST_F(AuctionHouseServerTest, FaultSwitches)
{
    const std::string path = "/api/XMLDaten.php?catno=0&aukID=11&uid=4711";
    const std::string normal = get(path)->body;

    // Faults are set per path. Refuse leaves the request without a result, while other paths still
    // answer.
    server->setFault("/api/XMLDaten.php", Fault::Refuse);
    auto res = get(path);
    EXPECT_FALSE(res);
    // Other paths are not touched.
    EXPECT_TRUE(get("/veltrano/version_check.php?soft=Morvelia&version=13.100"));

    server->setFault("/api/XMLDaten.php", Fault::DropMidReply);
    res = get(path);
    EXPECT_FALSE(res);
    // DropMidReply cuts the connection during the reply, which httplib reports as a read error.
    EXPECT_EQ(res.error(), httplib::Error::Read);

    server->setFault("/api/XMLDaten.php", Fault::BrokenXml);
    res = get(path);
    ASSERT_TRUE(res);
    // BrokenXml keeps status 200, so only the parser notices the fault.
    EXPECT_EQ(res->status, 200);
    QString error;
    records(res->body, "kategorien", &error);
    EXPECT_FALSE(error.isEmpty());

    server->setFault("/api/XMLDaten.php", Fault::Marker, "ERROR7");
    res = get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "ERROR7");

    // The argument is in milliseconds here: 600 delays the normal reply by at least 0.6 s.
    server->setFault("/api/XMLDaten.php", Fault::Delay, "600");
    QElapsedTimer timer;
    timer.start();
    res = get(path);
    ASSERT_TRUE(res);
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_EQ(res->body, normal);

    server->setFault("/api/XMLDaten.php", Fault::Stall);
    timer.restart();
    // Stall holds the reply; a read timeout of one second must end the request well within three
    // seconds.
    res = client(1)->Get(path.c_str());
    EXPECT_FALSE(res);
    EXPECT_LT(timer.elapsed(), 3000);

    // Through the admin endpoint; a stalled request does not hold up stop().
    server->clearFaults();
    EXPECT_EQ(get(path)->body, normal);
    // The same fault can be set over HTTP, with the path and kind in the query.
    res = post("/admin/fault?path=/asend.php&kind=stall", "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // A background post to the stalled path gives the server a request to hold when stop() is
    // called. The 300 ms pause lets it arrive first, which requestCount confirms.
    auto stalled = std::async(std::launch::async, [this] {
        return bool(client(30)->Post("/asend.php", uploadBody(), "application/x-www-form-urlencoded"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GE(server->requestCount("/asend.php"), 1);
    timer.restart();
    server->stop();
    // stop() must return within 1.5 s despite the held request, and the background client must see
    // its request fail.
    EXPECT_LT(timer.elapsed(), 1500);
    ASSERT_EQ(stalled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(stalled.get());
    // Eight requests reached XMLDaten.php: the normal one, then Refuse, DropMidReply, BrokenXml,
    // Marker, Delay and Stall, and the one after clearFaults.
    EXPECT_EQ(server->requestCount("/api/XMLDaten.php"), 8);

    // It starts again on the same port.
    EXPECT_EQ(server->start(port), port);
    // Fault::None lifts the stall from /asend.php, so the upload reaches validation and draws
    // ERROR2.
    server->setFault("/asend.php", Fault::None);
    EXPECT_EQ(upload(uploadBody({{"minimum_bid", "0,50"}})), "ERROR2");
}

TEST(AuctionHouseServerSeed, SeedFileReplacesTheDemo)
{
    QTemporaryDir dir;
    // A throwaway demo server supplies real JPEG bytes for the seed's picture.
    const QByteArray jpeg = [] {
        AuctionHouseServer demo(AuctionHouseServer::Options{});
        return demo.pictureBytes(demo.receivedPictures(100001).value(0));
    }();
    QFile picture(dir.filePath("lampe.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(jpeg);
    picture.close();
    QFile seed(dir.filePath("seed.json"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    // The picture is named relative to the seed's folder. "demo" for einstellgebuehr keeps the
    // demo fee table, whose six brackets appear below, while laender, absent from the seed, comes
    // back empty.
    seed.write(R"({
        "catno": 7,
        "houses": [{"id": 11, "name": "Morvelia", "typ": 0}],
        "kategorien": [{"id": "1", "name": "Lampen", "pid": "0"}],
        "einstelldauer": [{"tage": 7, "bez": "7 Tage"}],
        "einstellgebuehr": "demo",
        "accounts": [{"user": "anna", "password": "a1", "name": "Anna Beispiel"}],
        "listings": [{"user": "anna", "list": 0, "titel": "Tischlampe", "kategorie": 1,
                      "startpreis": "15,00", "ende": "now+2d", "pictures": ["lampe.jpg"]}],
        "update": {"version": "13.200", "file": "update.exe"}
    })");
    seed.close();

    // The data folder is a fresh subfolder. The seed is read on construction, so the catalogue
    // number is already 7 before start.
    AuctionHouseServer server(AuctionHouseServer::Options{dir.filePath("data"), dir.filePath("seed.json")});
    EXPECT_EQ(server.catalogueNumber(), 7);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/api/XMLDaten.php?catno=0&aukID=11&uid=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(records(res->body, "kategorien").size(), 1);
    EXPECT_EQ(records(res->body, "einstellgebuehr").size(), 6);
    EXPECT_TRUE(records(res->body, "laender").isEmpty());
    res = client.Get("/api/XMLAuctions.php?user=anna&pass=a1&aukID=11&ShowAuktions=0&no=0&LastDate=60&LastUpdate=01.01.1991");
    ASSERT_TRUE(res);
    const QList<Record> list = records(res->body, "auktionen");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].value("titel"), "Tischlampe");
    // The seeded listing's picture is stored under a name the server chooses, with the same bytes.
    EXPECT_EQ(server.pictureBytes(list[0].value("pic1")), jpeg);
    res = client.Get("/api/cuser.php?user=demo&pass=demo1234&checksum=wbna61kqy4083mtrge716");
    ASSERT_TRUE(res);
    // The demo account does not exist once a seed file is given.
    EXPECT_NE(res->body.find("error"), std::string::npos);
    res = client.Get("/veltrano/version_check.php?soft=Morvelia&version=13.100");
    ASSERT_TRUE(res);
    // The seed's update entry makes version 13.100 receive its file name.
    EXPECT_EQ(res->body, "update.exe");
}
