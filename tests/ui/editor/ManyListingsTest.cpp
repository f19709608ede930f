/*
 * Tests the operations that work on many listings at once: copying ended unsold listings back into
 * the transfer list, bulk changes to transfer listings, a CSV export read back in by the importer,
 * and the text of exported lists. The fixture's SetUp builds one editor and one shared draft that
 * passes the full check. `unsold` saves that draft through ListingCheck and ListingSave and then
 * rewrites the row into the unsold list with a fixed end. `prepared` moves such a row on to list
 * 3. Each test then runs Relisting, BulkEdit or the CSV classes and reads the stored columns back
 * through `row`. Every helper works on the same `logic` and `draft`, so SetUp has to run before
 * any of them.
 */
#include "tests/ui/editor/EditorFixture.h"

#include "csvimport/CsvImport.h"
#include "listing/BulkEdit.h"
#include "listing/ListCsvExport.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingSave.h"
#include "listing/Relisting.h"
#include "store/ListKinds.h"
#include "store/Listings.h"
#include "store/Statement.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture for the many-listings tests; the helpers below create real rows in the test database, so
// each test starts from listings that were saved the way the editor saves them.
class ManyListingsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first, because it provides the session and database that the
        // editor below is built on.
        EditorFixture::SetUp();
        // Pictures of downloaded listings keep their names as they are.
        setHouse(QStringLiteral("typ"), 0);
        // The editor is built after the house setting is written, so it is made with that setting
        // already in place.
        logic = std::make_unique<ListingEditor>(session(), *db);
        // The fields below are assigned after setUp, so these are the values each later check and
        // save sees.
        logic->setUp(draft, true);
        draft.description = QStringLiteral("<p>Gut erhalten</p>");
        draft.categoryId = QStringLiteral("101");
        // Prices are text with a decimal comma, as the editor takes them; `prepared` overwrites
        // this per listing.
        draft.startPrice = QStringLiteral("10,00");
        draft.durationIndex = 1;
        draft.conditionIndex = 2;
        // One payment position is chosen; with none, the draft would differ from what the tests
        // rely on to pass the check.
        draft.paymentPositions = {0};
        draft.postcode = QStringLiteral("50667");
        draft.town = QStringLiteral("Köln");
    }

    // A listing of the transfer list that passes the check.
    int prepared(const QString &title, const QString &startPrice)
    {
        // The start price stays in the shared draft, so a later `unsold` call without `prepared`
        // reuses the last price set here.
        draft.startPrice = startPrice;
        const int id = unsold(title);
        // The row first goes through `unsold`, which leaves it in the unsold list with an end, and
        // is then rewritten to list 3, the list that the transfer count in the second test counts.
        Statement::run(
            *db, QStringLiteral("UPDATE auktionen SET artliste=3 WHERE id=:id"), {{QStringLiteral(":id"), id}});
        return id;
    }

    // An ended, unsold listing, with a picture when one is given.
    int unsold(const QString &title, const QString &picture = {})
    {
        // The shared draft keeps the previous call's title and picture, so both are replaced on
        // every call.
        draft.title = title;
        // Slot 1 is cleared first, so a listing created without a picture does not inherit the
        // picture of the one before it.
        logic->pictures().remove(1);
        if (!picture.isEmpty())
            logic->pictures().set(1, writeJpeg(picture, 300, 200));
        ListingValues values;
        const ListingCheck::Result result = ListingCheck(*logic).check(draft, ListingCheck::Mode::Full, values);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void; a failed check still prints its findings text.
        EXPECT_TRUE(result.passed()) << result.text().toStdString();
        // Saved into the transfer list first, then moved into the unsold list with an end time
        // set, because the saver is only called here with the transfer list as target.
        const int id = ListingSave(*logic, draft, values).save(ListingSave::TransferList, false, 0);
        Statement::run(*db, QStringLiteral("UPDATE auktionen SET artliste=:l, ende='2026-01-01 10:00:00' WHERE id=:id"),
            {{QStringLiteral(":l"), ListKinds::Unsold}, {QStringLiteral(":id"), id}});
        return id;
    }

    // Returns only the named columns of one listing, keyed by column name; for an unknown id the
    // map is empty, so every lookup in it yields an invalid QVariant.
    QVariantMap row(int id)
    {
        Statement query(*db, QStringLiteral("SELECT * FROM auktionen WHERE id=:id"));
        query.bind(QStringLiteral(":id"), id).exec();
        QVariantMap result;
        if (query.next()) {
            for (const char *column : {"artliste", "status", "titel", "startpreis", "kategorie", "pic1", "userID",
                     "dauer", "anzahl", "fett", "sofortkaufpreis"})
                result.insert(QString::fromLatin1(column), query.value(QString::fromLatin1(column)));
        }
        return result;
    }

    // Turns a stored pic1 value into the path of the file in the pictures folder, so a copy's file
    // and its source file can be opened and compared.
    QString picture(const QString &name) { return dir.path() + QStringLiteral("pictures/") + name; }

    // Owned by the fixture, so the pictures, check and save in the helpers all work on the same
    // editor.
    std::unique_ptr<ListingEditor> logic;
    ListingDraft draft;
};

} // namespace

TEST_F(ManyListingsTest, CopiesUnsoldListingsWithPicturesOfTheirOwnAndChecksEach)
{
    const int vase = unsold(QStringLiteral("Vase"), QStringLiteral("vase.jpg"));
    const int lampe = unsold(QStringLiteral("Lampe"), QStringLiteral("lampe.jpg"));
    const int broken = unsold(QStringLiteral("Uhr"));
    // A listing without a category fails the check.
    Statement::run(
        *db, QStringLiteral("UPDATE auktionen SET kategorie=0 WHERE id=:id"), {{QStringLiteral(":id"), broken}});

    // The callback records each progress value; returning true lets the run go on.
    QList<int> steps;
    const Relisting::Outcome outcome
        = Relisting(session()).run({vase, lampe, broken}, [&steps](int done, int, const QString &) {
              steps.append(done);
              return true;
          });
    // Four calls for three listings: one at 0 before the first and one after each listing.
    EXPECT_EQ(steps, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(outcome.total, 3);
    EXPECT_EQ(outcome.ready, 2);
    // Only the listing without a category is reported, and it is still counted in total but not in
    // ready.
    ASSERT_EQ(outcome.withFindings.size(), 1);
    EXPECT_EQ(outcome.withFindings.first().sourceId, broken);
    EXPECT_FALSE(outcome.withFindings.first().findings.isEmpty());

    // The three copies are the newest rows, made in the order of the ids given. Example: sources
    // 1, 2, 3 give copies 4, 5, 6, so MAX(id) 6 minus 2 is 4, the copy of the vase.
    const int firstCopy = Statement::scalar(*db, QStringLiteral("SELECT MAX(id) FROM auktionen")).toInt() - 2;
    for (int source : {vase, lampe}) {
        SCOPED_TRACE(source);
        const int copy = firstCopy + (source == vase ? 0 : 1);
        const QVariantMap original = row(source);
        const QVariantMap copied = row(copy);
        EXPECT_EQ(copied.value("artliste").toInt(), ListKinds::TransferList);
        // Copies that pass the check get status 0; the copy with findings gets status 3 below.
        EXPECT_EQ(copied.value("status").toInt(), 0);
        EXPECT_EQ(copied.value("titel"), original.value("titel"));
        EXPECT_EQ(copied.value("startpreis").toDouble(), original.value("startpreis").toDouble());
        EXPECT_EQ(copied.value("kategorie").toInt(), 101);
        // The copy has a picture file of its own with the same picture in it.
        const QString own = copied.value("pic1").toString();
        // Each copy must get its own picture file name, but the file has to hold the same bytes as
        // the source's.
        ASSERT_NE(own, original.value("pic1").toString());
        QFile a(picture(own)), b(picture(original.value("pic1").toString()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
    // The third copy belongs to the listing without a category; it is still copied into the
    // transfer list, but it waits with status 3.
    const QVariantMap waiting = row(firstCopy + 2);
    EXPECT_EQ(waiting.value("artliste").toInt(), ListKinds::TransferList);
    EXPECT_EQ(waiting.value("status").toInt(), 3);
    // The unsold listings stay as they were.
    EXPECT_EQ(row(vase).value("artliste").toInt(), ListKinds::Unsold);
    // Only the start of the summary is fixed; the list of findings after the colon depends on the
    // check's texts.
    EXPECT_TRUE(Relisting::summary(outcome).startsWith(
        QStringLiteral("3 Artikel wurden in die Übertragungsliste kopiert.\n2 davon sind bereit zur Übertragung.\n"
                       "1 Artikel müssen noch bearbeitet werden:")))
        << Relisting::summary(outcome).toStdString();
}

TEST_F(ManyListingsTest, WithoutIdsAllUnsoldAreCopiedAndAStopCopiesNothing)
{
    // The ids are not kept, because the runs below get an empty id list and so take every unsold
    // listing.
    unsold(QStringLiteral("Vase"), QStringLiteral("vase.jpg"));
    unsold(QStringLiteral("Lampe"), QStringLiteral("lampe.jpg"));
    const auto transferCount = [this] {
        return Statement::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM auktionen WHERE artliste=3")).toInt();
    };
    // QDir::count includes the "." and ".." entries, which does not matter because only
    // differences to the count before are compared.
    const auto pictureCount = [this] { return QDir(dir.path() + QStringLiteral("pictures")).count(); };
    const auto picturesBefore = pictureCount();

    const Relisting::Outcome stopped
        = Relisting(session()).run({}, [](int done, int, const QString &) { return done < 1; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(transferCount(), 0);
    EXPECT_EQ(pictureCount(), picturesBefore);

    const Relisting::Outcome outcome = Relisting(session()).run({});
    EXPECT_EQ(outcome.ready, 2);
    EXPECT_EQ(transferCount(), 2);
    // Each of the two copies brings one new picture file.
    EXPECT_EQ(pictureCount(), picturesBefore + 2);
}

TEST_F(ManyListingsTest, BulkEditChangesWhatPassesTheCheckAndKeepsTheRestWithItsFindings)
{
    const int vase = prepared(QStringLiteral("Vase"), QStringLiteral("10,00"));
    const int lampe = prepared(QStringLiteral("Lampe"), QStringLiteral("19,99"));
    const int uhr = prepared(QStringLiteral("Uhr"), QStringLiteral("5,00"));
    // Without a category the check fails whatever the change.
    Statement::run(
        *db, QStringLiteral("UPDATE auktionen SET kategorie=0 WHERE id=:id"), {{QStringLiteral(":id"), uhr}});

    BulkEdit::Change change;
    // Minus 15 percent: 10,00 becomes 8,50, and 19,99 times 0,85 is 16,9915, stored as 16,99.
    change.startPrice = {BulkEdit::Price::Mode::Percent, -15};
    change.durationDays = 10;
    change.quantity = 3;
    change.bold = true;
    // No callback is given, so the run goes through all three ids.
    const BulkEdit::Outcome outcome = BulkEdit(session()).run({vase, lampe, uhr}, change);
    EXPECT_EQ(outcome.changed, 2);
    ASSERT_EQ(outcome.failed.size(), 1);
    EXPECT_EQ(outcome.failed.first().id, uhr);
    EXPECT_FALSE(outcome.failed.first().findings.isEmpty());

    const struct {
        int id;
        double startpreis;
        int dauer;
        int anzahl;
    } expected[] = {{vase, 8.5, 10, 3}, {lampe, 16.99, 10, 3}, {uhr, 5.0, 7, 1}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.id);
        const QVariantMap stored = row(e.id);
        EXPECT_DOUBLE_EQ(stored.value("startpreis").toDouble(), e.startpreis);
        EXPECT_EQ(stored.value("dauer").toInt(), e.dauer);
        EXPECT_EQ(stored.value("anzahl").toInt(), e.anzahl);
        EXPECT_EQ(stored.value("artliste").toInt(), ListKinds::TransferList);
    }
    // The summary names each listing that kept its values by title, here the clock.
    EXPECT_TRUE(BulkEdit::summary(outcome).startsWith(
        QStringLiteral("2 von 3 Artikeln wurden geändert.\n1 Artikel behalten ihre bisherigen Werte:\n\nUhr:")));
}

TEST_F(ManyListingsTest, BulkEditStoppedChangesNothingAndPricesAreSetToCents)
{
    const int vase = prepared(QStringLiteral("Vase"), QStringLiteral("10,00"));
    const int lampe = prepared(QStringLiteral("Lampe"), QStringLiteral("19,99"));
    BulkEdit::Change change;
    // A set price with three decimals: the check below expects 12,345 stored as 12,35.
    change.startPrice = {BulkEdit::Price::Mode::Set, 12.345};
    const BulkEdit::Outcome stopped
        = BulkEdit(session()).run({vase, lampe}, change, [](int done, int, const QString &) { return done < 1; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_DOUBLE_EQ(row(vase).value("startpreis").toDouble(), 10.0);

    EXPECT_EQ(BulkEdit(session()).run({vase, lampe}, change).changed, 2);
    EXPECT_DOUBLE_EQ(row(vase).value("startpreis").toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(row(lampe).value("startpreis").toDouble(), 12.35);
}

TEST_F(ManyListingsTest, AnExportedTransferListImportedAgainGivesTheSameListings)
{
    // The title holds the CSV separator and double quotes, so the export has to quote it for the
    // import to read the same title back.
    prepared(QStringLiteral("Vase; blau \"Delft\""), QStringLiteral("10,50"));
    prepared(QStringLiteral("Lampe"), QStringLiteral("1234,99"));
    Statement::run(
        *db, QStringLiteral("UPDATE auktionen SET anzahl=3, sofortkaufpreis=2000, dauer=10 WHERE titel='Lampe'"));
    const AccountSession seller = session();
    const FieldRows before = Listings(*db, seller).listRows(ListKinds::TransferList);
    const QString path = dir.file(QStringLiteral("export.csv"));
    ListCsvExport::write(path, ListKinds::TransferList, before);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark and the header row ending in CRLF. The
    // literal is split after the hex escape, because a following 'c' would otherwise be read as
    // part of that escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTitel;Anzahl;Auktionstyp;Startpreis;Sofortkauf Preis;Laufzeit;ID;Ende;"
                                 "H\xC3\xB6"
                                 "chstgebot\r\n"));
    // Prices are written with a decimal comma, two decimals and no thousands separator.
    EXPECT_TRUE(bytes.contains(";1234,99;2000,00;10;")) << bytes.toStdString();

    // The table is emptied, so that after the import only imported rows are in the transfer list.
    Statement::run(*db, QStringLiteral("DELETE FROM auktionen"));
    const CsvTable table = CsvTable::load(path, ';');
    ImportFields fields(seller.house.versandangabe);
    const QStringList header = ListCsvExport::header(ListKinds::TransferList);
    const struct {
        int field;
        const char *column;
    } assignments[]
        = {{ImportFields::Titel, "Titel"}, {ImportFields::Anzahl, "Anzahl"}, {ImportFields::Preis, "Startpreis"},
            {ImportFields::Sofortkaufpreis, "Sofortkauf Preis"}, {ImportFields::Laufzeit, "Laufzeit"}};
    // Each import field is bound to the position of its column in the export header; indexOf gives
    // -1 for a header name that is not there.
    for (const auto &a : assignments)
        fields.assignColumn(
            a.field, static_cast<int>(header.indexOf(QLatin1String(a.column))), QLatin1String(a.column));
    CsvImport::Options options;
    options.csvFolder = dir.path();
    // The folder is set to the test directory, so any relative path the import looks up is
    // resolved there.
    EXPECT_EQ(CsvImport(seller, *db).run(table, fields, options).imported, 2);

    const FieldRows after = Listings(*db, seller).listRows(ListKinds::TransferList);
    ASSERT_EQ(after.rowCount(), before.rowCount());
    // Rows are compared by position, so this relies on listRows returning both lists in the same
    // order.
    for (int row = 0; row < before.rowCount(); ++row) {
        SCOPED_TRACE(row);
        for (int field : {Listings::Titel, Listings::Anzahl, Listings::Startpreis, Listings::Sofortkaufpreis,
                 Listings::Auktionstyp, Listings::Dauer})
            EXPECT_EQ(after.text(row, field), before.text(row, field)) << field;
    }
}

// Needs no fixture: the rows are built in memory and only the exported text is checked.
TEST(ListCsvExportTest, DownloadedListsCarryTheirEndAsAGermanDateAndTheHighestBid)
{
    FieldRows rows(Listings::FieldCount);
    const int row = rows.appendRow();
    rows.setValue(row, Listings::Id, 42);
    rows.setValue(row, Listings::Titel, QStringLiteral("Lederjacke"));
    rows.setValue(row, Listings::Anzahl, 1);
    // Type 3 is written out as the text "Höchstgebot/Festpreis" in the expected line.
    rows.setValue(row, Listings::Auktionstyp, 3);
    rows.setValue(row, Listings::Startpreis, 5.5);
    rows.setValue(row, Listings::Gebote, 4);
    rows.setValue(row, Listings::Gebotspreis, 17.25);
    rows.setValue(row, Listings::Sofortkaufpreis, 0.0);
    rows.setValue(row, Listings::Ende, QStringLiteral("2010-01-05 14:03:07"));
    const QStringList lines
        = QString::fromUtf8(ListCsvExport::content(ListKinds::Sold, rows)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0),
        QStringLiteral("Auktionsbeschreibung;Anzahl;Auktionstyp;Startpreis;Gebote;höchst Gebot;Sofortkauf Preis;"
                       "Geendet;ID;Ende;Höchstgebot"));
    // The stored timestamp is written as day.month.year time in both end columns, and the bid
    // price appears both as "höchst Gebot" and as "Höchstgebot".
    EXPECT_EQ(lines.value(1),
        QStringLiteral("Lederjacke;1;Höchstgebot/Festpreis;5,50;4;17,25;0,00;05.01.2010 14:03:07;42;"
                       "05.01.2010 14:03:07;17,25"));

    // The running list also carries the remaining time it shows.
    const QDateTime now = QDateTime::currentDateTime();
    const QString end = now.addDays(3).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    rows.setValue(row, Listings::Ende, end);
    const QStringList running
        = QString::fromUtf8(ListCsvExport::content(ListKinds::Running, rows, now)).split(QStringLiteral("\r\n"));
    const QStringList header = running.value(0).split(QLatin1Char(';'));
    // The column is found by its header name, so the test does not depend on its position.
    const int remaining = static_cast<int>(header.indexOf(QStringLiteral("vorr. Restdauer")));
    ASSERT_GE(remaining, 0) << running.value(0).toStdString();
    EXPECT_EQ(running.value(1).split(QLatin1Char(';')).value(remaining), TextHelpers::FormatRemainingTime(end, now));
}
