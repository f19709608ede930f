/*
 * Tests TransferListUploader against the fixture's auction house server, or against a
 * LocalHttpServer that answers /asend.php with a fixed body. The Upload helper bundles an HTTP
 * client, the database in the fixture directory and a RecordingProgress. It runs one upload with
 * the fixture's credentials and keeps closeWindowAfterRun. Tests then check whether the row is
 * still in auktionen, which prompts ScriptedPrompter saw, what the server received and what the
 * run log holds. A row the server accepts leaves the transfer list and its pictures leave the
 * picture folder, while refusals, lost replies and characters the wire cannot carry keep it.
 */
#include "RecordingProgress.h"

#include "core/LoginContext.h"
#include "exchange/HttpClient.h"
#include "exchange/TransferListUploader.h"
#include "store/Database.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "store/UploadReferences.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace {

struct Upload {
    explicit Upload(ServerFixture &fixture) : fixture(fixture) { client.setStallTimeout(2000); }

    void run()
    {
        // The session is read from loginContext when run is called, so a test that points
        // loginContext().url at a fake server beforehand sends this upload there.
        const AccountSession session = loginContext().session();
        TransferListUploader uploader(client, db, session, progress);
        uploader.UploadTransferList({fixture.user(), fixture.password()});
        closes = uploader.closeWindowAfterRun();
    }

    bool stillListed(int id)
    {
        // True only when exactly one row with this id is left in auktionen.
        return Statement::scalar(
                   db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE id=:id"), {{QStringLiteral(":id"), id}})
                   .toInt()
            == 1;
    }

    ServerFixture &fixture;
    HttpClient client{HttpClient::Kind::ExchangeWindow};
    // db is built from fixture in its initializer, which works because fixture is declared first
    // and so is bound before db is constructed.
    Database db{fixture.dir().path()};
    RecordingProgress progress;
    bool closes = false;
};

} // namespace

TEST(TransferListUploader, SendsAListingWithItsPicturesAndRemovesIt)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    // Both pictures are in the picture folder before the run, so their absence afterwards shows
    // they were removed with the listing.
    fixture.writePicture(QStringLiteral("save1_1_kunde.jpg"));
    fixture.writePicture(QStringLiteral("save3_1_kunde.jpg"));
    const int id = fixture.addTransferListing(QStringLiteral("Omas \"gute\" Vase & Schale"),
        QStringLiteral("save1_1_kunde.jpg"), QStringLiteral("0"), QStringLiteral("save3_1_kunde.jpg"));
    Upload upload(fixture);
    upload.run();

    EXPECT_FALSE(upload.stillListed(id));
    EXPECT_FALSE(PictureFolder(loginContext().ProgramDir).contains(QStringLiteral("save1_1_kunde.jpg")));
    EXPECT_FALSE(PictureFolder(loginContext().ProgramDir).contains(QStringLiteral("save3_1_kunde.jpg")));
    // The server id is the text after the last space of the run log line "Beginne Bilderupload mit
    // ID N"; without that line toInt gives 0 and ASSERT_GT stops the test.
    const QString logged = upload.progress.runLog.filter(QStringLiteral("Beginne Bilderupload mit ID ")).value(0);
    const int serverId = logged.mid(logged.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
    ASSERT_GT(serverId, 0);
    EXPECT_EQ(fixture.server().receivedPictures(serverId).size(), 2);
    EXPECT_EQ(fixture.server().listOf(serverId), 0);
    EXPECT_EQ(fixture.server().listingRecord(serverId).value(QStringLiteral("titel")),
        QStringLiteral("Omas \"gute\" Vase & Schale"));
}

TEST(TransferListUploader, FieldsTravelInTheirOrderAndEncodings)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    LocalHttpServer fake;
    // The fake answers 4711 inside an HTML body ending in CRLF, and the picture request must carry
    // auktionid=4711, so the number is read out of that wrapper.
    fake.reply("/asend.php", QByteArray("<HTML><BODY>4711</BODY></HTML>\r\n"));
    loginContext().url = fake.baseUrl();
    fixture.writePicture(QStringLiteral("save2_1_kunde.jpg"));
    const int id = fixture.addTransferListing(
        QStringLiteral("Müller & Co."), QString(), QStringLiteral("save2_1_kunde.jpg"), QStringLiteral("ab"));
    Upload upload(fixture);
    upload.run();

    // Exactly two requests are sent: the listing form first, then the picture upload.
    ASSERT_EQ(fake.requestCount(), 2);
    const LocalHttpServer::Request form = fake.requests().at(0);
    // ü travels as the single byte %FC, and even '.', '&' and '=' are percent-encoded, so the form
    // is not UTF-8 and escapes more than reserved characters.
    EXPECT_TRUE(form.body.startsWith("titel=M%FCller%20%26%20Co%2E&description="));
    EXPECT_TRUE(form.body.contains("&bilder=1&sprache=DE&schluessel=1&client_ref="));
    EXPECT_TRUE(form.body.endsWith("&benutzername=kunde%2Eeins&passwort=ge%26heim%3D1&"));
    EXPECT_TRUE(form.body.contains("&minimum_bid=12%2C5&")) << "amounts carry the decimal comma";
    EXPECT_TRUE(form.body.contains("&shipping=1&"));
    EXPECT_TRUE(form.body.contains("&international=0&"));
    // Field names are cut at the first '=' of each pair, and the empty piece after the trailing
    // '&' is skipped; this leaves 34 names, whose positions 2, 21 and 31 are pinned.
    const QList<QByteArray> names = [&] {
        QList<QByteArray> result;
        for (const QByteArray &pair : form.body.split('&'))
            if (!pair.isEmpty())
                result.append(pair.left(pair.indexOf('=')));
        return result;
    }();
    EXPECT_EQ(names.size(), 34);
    EXPECT_EQ(names.at(2), QByteArray("category"));
    EXPECT_EQ(names.at(21), QByteArray("auktyp"));
    EXPECT_EQ(names.at(31), QByteArray("client_ref"));
    // The 32nd pair holds client_ref, which, once decoded, must equal the reference
    // UploadReferences keeps for the row.
    const QByteArray reference = form.body.split('&').at(31).mid(int(strlen("client_ref=")));
    EXPECT_EQ(QString::fromLatin1(QByteArray::fromPercentEncoding(reference)), UploadReferences(upload.db).of(id));

    const LocalHttpServer::Request pictures = fake.requests().at(1);
    EXPECT_EQ(pictures.path, QByteArray("/api/abild.php"));
    EXPECT_EQ(pictures.queryValue("auktionid"), QByteArray("4711"));
    EXPECT_EQ(pictures.queryValue("passwort"), fixture.password().toUtf8());
    // One picture file gives one multipart part, named bild1 and sent as image/jpeg.
    ASSERT_EQ(pictures.parts.size(), 1);
    EXPECT_EQ(pictures.parts.at(0).name, QByteArray("bild1"));
    EXPECT_EQ(pictures.parts.at(0).contentType, QByteArray("image/jpeg"));
}

TEST(TransferListUploader, ListingWhoseReplyWasLostIsStoredOnceWhenSentAgain)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.writePicture(QStringLiteral("save1_1_kunde.jpg"));
    const int id = fixture.addTransferListing(QStringLiteral("Vase"), QStringLiteral("save1_1_kunde.jpg"));
    // DropMidReply lets the server store the listing but loses its reply, so the first run reports
    // a transfer error and keeps the row.
    fixture.server().setFault(QStringLiteral("/asend.php"), AuctionHouseServer::Fault::DropMidReply);
    prompts.expectMessage(QStringLiteral("Fehler bei der Übertragung: *"));
    Upload dropped(fixture);
    dropped.run();
    prompts.verify();
    EXPECT_TRUE(dropped.stillListed(id));
    ASSERT_EQ(fixture.server().listingTitles().values().count(QStringLiteral("Vase")), 1) << "the server stored it";

    fixture.server().clearFaults();
    Upload again(fixture);
    // The second run sends the form again, yet the server still holds one Vase; the pictures go up
    // under that same server id.
    again.run();
    EXPECT_FALSE(again.stillListed(id));
    const QMap<int, QString> titles = fixture.server().listingTitles();
    EXPECT_EQ(titles.values().count(QStringLiteral("Vase")), 1) << "sent again, stored once";
    EXPECT_EQ(again.progress.runLog.filter(QStringLiteral("Beginne Bilderupload mit ID ")),
        QStringList{QStringLiteral("Beginne Bilderupload mit ID %1").arg(titles.key(QStringLiteral("Vase")))});
    EXPECT_EQ(fixture.server().receivedPictures(titles.key(QStringLiteral("Vase"))).size(), 1)
        << "the pictures follow on the second run";
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 2) << "one request per run";
}

TEST(TransferListUploader, RefusalsKeepTheListingAndNameTheReason)
{
    // Known ERROR codes map to their own messages, and ERROR inside HTML or unrecognised text gets
    // the general message. An empty body, digits after a broken tag, digits in p tags, an id with
    // an inner space and a 41-character id are each treated as having no auction number.
    const struct {
        const char *reply;
        const char *message;
    } cases[] = {
        {"ERROR12", "Fehler bei der Authentifizierung"},
        {"ERROR2", "Minimum des Einstellpreises ist unterschritten. Bitte prüfen Sie den Startpreis!"},
        {"ERROR3", "Auktion konnte nicht eingestellt werden!"},
        {"ERROR4", "User ID nicht auslesbar ! Benutzer falsch?"},
        {"ERROR5", "Es wurden keine Gebühren berechnet! Melden Sie dies bitte aus Fairness dem Admin"},
        {"ERROR6", "Benutzerdaten (User/Password)stimmen nicht überein!"},
        {"ERROR7",
            "Sie sind für das Einstellen von Auktionen gesperrt oder evtl. nicht freigeschaltet! Guthaben "
            "können auch unterschritten sein"},
        {"<html><BODY>ERROR</BODY></html>", "Undefinierter Übertragungsfehler!"},
        {"internal error", "Undefinierter Übertragungsfehler!"},
        {"", "Der Server hat die Auktion \"Vase\" ohne Auktionsnummer beantwortet.*"},
        {"1000<kaputt", "Der Server hat die Auktion \"Vase\" ohne Auktionsnummer beantwortet.*"},
        {"<p>4711</p>", "Der Server hat die Auktion \"Vase\" ohne Auktionsnummer beantwortet.*"},
        {"A 123", "Der Server hat die Auktion \"Vase\" ohne Auktionsnummer beantwortet.*"},
        {"A1234567890123456789012345678901234567890",
            "Der Server hat die Auktion \"Vase\" ohne Auktionsnummer beantwortet.*"},
    };
    // Each case gets a fresh fixture and a fake whose /asend.php body is the case's reply; the row
    // must stay and only that one request may happen, so no picture upload follows a refusal.
    for (const auto &c : cases) {
        ServerFixture fixture;
        LocalHttpServer fake;
        fake.reply("/asend.php", QByteArray(c.reply));
        loginContext().url = fake.baseUrl();
        const int first = fixture.addTransferListing(QStringLiteral("Vase"));
        ScriptedPrompter prompts;
        prompts.expectMessage(QString::fromUtf8(c.message));
        Upload upload(fixture);
        upload.run();
        EXPECT_TRUE(upload.stillListed(first)) << c.reply;
        EXPECT_EQ(fake.requestCount(), 1) << c.reply;
    }
}

TEST(TransferListUploader, AServerIdOfLettersDigitsAndDashesIsAccepted)
{
    // The accepted ids are letters with digits, dashes and an underscore with surrounding
    // whitespace and CRLF, and 40 digits; next to the 41-character id refused above, 40 is the
    // longest length shown to pass.
    for (const char *serverId : {"A123", " x-7_b \r\n", "1234567890123456789012345678901234567890"}) {
        SCOPED_TRACE(serverId);
        ServerFixture fixture;
        fixture.writePicture(QStringLiteral("save1_1_kunde.jpg"));
        LocalHttpServer fake;
        fake.reply("/asend.php", QByteArray(serverId));
        loginContext().url = fake.baseUrl();
        const int id = fixture.addTransferListing(QStringLiteral("Vase"), QStringLiteral("save1_1_kunde.jpg"));
        ScriptedPrompter prompts;
        Upload upload(fixture);
        upload.run();
        prompts.verify();
        EXPECT_FALSE(upload.stillListed(id));
        ASSERT_EQ(fake.requestCount(), 2);
        EXPECT_EQ(fake.lastRequest().path, QByteArray("/api/abild.php"));
        // The id reaches the picture request trimmed of its surrounding whitespace.
        EXPECT_EQ(fake.lastRequest().queryValue("auktionid"), QByteArray(serverId).trimmed());
    }
}

TEST(TransferListUploader, RealServerRefusesAWrongPasswordAndABlockedAccount)
{
    ServerFixture fixture;
    const int id = fixture.addTransferListing(QStringLiteral("Vase"));
    {
        ScriptedPrompter prompts;
        prompts.expectMessage(QStringLiteral("Benutzerdaten (User/Password)stimmen nicht überein!"));
        Upload upload(fixture);
        // The uploader is built here rather than through run, so that the password can be the
        // wrong value "falsch".
        const AccountSession session = loginContext().session();
        TransferListUploader uploader(upload.client, upload.db, session, upload.progress);
        uploader.UploadTransferList({fixture.user(), QStringLiteral("falsch")});
        EXPECT_TRUE(upload.stillListed(id));
    }
    // The expected message is the start of the ERROR7 text.
    fixture.server().setBlocked(fixture.user(), true);
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Sie sind für*"));
    Upload upload(fixture);
    upload.run();
    EXPECT_TRUE(upload.stillListed(id));
}

TEST(TransferListUploader, FailedPostEndsTheStepAndOnlyReadyRowsOfTheAccountAreSent)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    const int first = fixture.addTransferListing(QStringLiteral("Eins"));
    const int second = fixture.addTransferListing(QStringLiteral("Zwei"));
    {
        Database db{fixture.dir().path()};
        db.open();
        // status 3 keeps the second row from being sent in either run, as the last check shows.
        Statement::run(
            db, QStringLiteral("UPDATE auktionen SET status=3 WHERE id=:id"), {{QStringLiteral(":id"), second}});
    }
    // Refuse makes the form request fail, which must end the step and leave the first row listed.
    fixture.server().setFault(QStringLiteral("/asend.php"), AuctionHouseServer::Fault::Refuse);
    prompts.expectMessage(QStringLiteral("Fehler bei der Übertragung: *"));
    Upload upload(fixture);
    upload.run();
    EXPECT_TRUE(upload.stillListed(first));
    prompts.verify();

    fixture.server().clearFaults();
    Upload next(fixture);
    next.run();
    EXPECT_FALSE(next.stillListed(first));
    EXPECT_TRUE(next.stillListed(second)) << "unchecked rows are not sent";
}

TEST(TransferListUploader, AnUnexpectedErrorIsOneMessageWithItsReason)
{
    ServerFixture fixture;
    fixture.addTransferListing(QStringLiteral("Vase"));
    {
        Database db{fixture.dir().path()};
        db.open();
        // Renaming auktionen makes the step fail in the database rather than on the network, yet
        // the message shown is the no-connection text followed by the reason.
        Statement::run(db, QStringLiteral("ALTER TABLE auktionen RENAME TO auktionen_weg"));
    }
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral(
        "Es besteht keine Verbindung zum Server! Bitte überprüfen Sie Ihre Internetverbindung! Meldung:*"));
    Upload upload(fixture);
    upload.run();
    prompts.verify();
    // Exactly one report of kind Error is made, its text names the table, and closeWindowAfterRun
    // is true after this failure.
    ASSERT_EQ(upload.progress.reports.size(), 1);
    EXPECT_EQ(upload.progress.reports.first().first, ExchangeProgress::ReportKind::Error);
    EXPECT_TRUE(upload.progress.reports.first().second.contains(QStringLiteral("auktionen")))
        << upload.progress.reports.first().second.toStdString();
    EXPECT_TRUE(upload.closes);
}

TEST(TransferListUploader, EmptyTransferListSendsNothing)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.server().resetRequestCounts();
    Upload upload(fixture);
    upload.run();
    EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 0);
    // With nothing to send, closeWindowAfterRun stays false.
    EXPECT_FALSE(upload.closes);
}

TEST(TransferListUploader, APlainFieldWithACharacterTheWireCannotCarryKeepsTheListing)
{
    // Each column gets a character the wire cannot carry. The message names the offending
    // character once even when it occurs twice, as in "Köln ✓✓", and names the field in German.
    const struct {
        const char *column;
        const char *value;
        const char *message;
    } cases[] = {
        {"titel", "Vase ✓",
            "Die Auktion \"Vase ✓\" wurde nicht übertragen: Der Titel enthält Zeichen, die das "
            "Auktionshaus nicht empfangen kann: ✓. Sie bleibt in der Übertragungsliste."},
        {"artnr", "A-😀",
            "Die Auktion \"Vase\" wurde nicht übertragen: Die Artikelnummer enthält Zeichen, die das "
            "Auktionshaus nicht empfangen kann: 😀. Sie bleibt in der Übertragungsliste."},
        {"ort", "Köln ✓✓",
            "Die Auktion \"Vase\" wurde nicht übertragen: Der Artikelstandort enthält Zeichen, die das "
            "Auktionshaus nicht empfangen kann: ✓. Sie bleibt in der Übertragungsliste."},
        {"zahlungsmethode", "Überweisung ✓", "Die Auktion \"Vase\" wurde nicht übertragen: Die Zahlungsmethode*"},
        {"versandoption", "Päckchen ✓", "Die Auktion \"Vase\" wurde nicht übertragen: Die Versandart*"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        ServerFixture fixture;
        const int refused = fixture.addTransferListing(QStringLiteral("Vase"));
        const int sent = fixture.addTransferListing(QStringLiteral("Schale"));
        {
            Database db{fixture.dir().path()};
            db.open();
            const QString column = QLatin1String(c.column);
            // The column name is put into the statement with arg, because a bound value cannot
            // name a column.
            Statement::run(db, QStringLiteral("UPDATE auktionen SET %1=:value WHERE id=:id").arg(column),
                {{QStringLiteral(":value"), QString::fromUtf8(c.value)}, {QStringLiteral(":id"), refused}});
        }
        ScriptedPrompter prompts;
        prompts.expectMessage(QString::fromUtf8(c.message));
        Upload upload(fixture);
        upload.run();
        prompts.verify();
        EXPECT_TRUE(upload.stillListed(refused));
        EXPECT_FALSE(upload.stillListed(sent)) << "the next listing goes out";
        EXPECT_EQ(fixture.server().requestCount(QStringLiteral("/asend.php")), 1);
    }
}

TEST(TransferListUploader, DescriptionCharactersBeyondWindows1252ArriveAsReferences)
{
    ServerFixture fixture;
    ScriptedPrompter prompts;
    fixture.writePicture(QStringLiteral("save1_1_kunde.jpg"));
    const int id = fixture.addTransferListing(QStringLiteral("Haken"), QStringLiteral("save1_1_kunde.jpg"));
    {
        Database db{fixture.dir().path()};
        db.open();
        // þ, ÿ and € are Windows-1252 characters and arrive as they are; ✓ (U+2713) and 😀
        // (U+1F600) are not, and arrive as the decimal references &#10003; and &#128512; of their
        // code points.
        Statement::run(db, QStringLiteral("UPDATE auktionen SET beschreibung=:desc WHERE id=:id"),
            {{QStringLiteral(":desc"), QStringLiteral("<p>Größe þ ÿ € ✓ 😀</p>")}, {QStringLiteral(":id"), id}});
    }
    Upload upload(fixture);
    upload.run();
    ASSERT_FALSE(upload.stillListed(id));
    const QString logged = upload.progress.runLog.filter(QStringLiteral("Beginne Bilderupload mit ID ")).value(0);
    const int serverId = logged.mid(logged.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
    ASSERT_GT(serverId, 0);
    EXPECT_EQ(fixture.server().listingRecord(serverId).value(QStringLiteral("beschreibung")),
        QStringLiteral("<p>Größe þ ÿ € &#10003; &#128512;</p>"));
}
