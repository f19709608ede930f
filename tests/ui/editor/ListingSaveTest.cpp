// Saving a checked listing with its pictures, without a window.

#include "tests/support/PreparedListingPrinter.h"
#include "tests/ui/editor/EditorFixture.h"

#include "core/AppError.h"
#include "csvimport/CsvImport.h"
#include "listing/AuctionCheck.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSave.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the byte
// comparison instead of throwing.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ListingSaveTest : public EditorFixture {
protected:
    // The editor is built at once here. Tests that change a house setting rebuild it, as
    // ShippingCostFieldIsStoredAndExtendedModeStoresNoInsurance does.
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_session = session();
        logic = std::make_unique<ListingEditor>(m_session, *db);
        // setUp fills the draft with its defaults first, and the lines below then overwrite only
        // the named fields. The quotes in the title test that quoting survives storage.
        logic->setUp(draft, true);
        draft.title = QStringLiteral("Kommode mit 'Schublade'");
        draft.description = QStringLiteral("<p>Gut erhalten</p>");
        draft.categoryId = QStringLiteral("101");
        draft.startPrice = QStringLiteral("10,00");
        draft.durationIndex = 1;
        draft.conditionIndex = 2;
        draft.paymentPositions = {0};
        draft.postcode = QStringLiteral("50667");
        draft.town = QStringLiteral("Köln");
    }

    // Each save runs a full check first, so values holds what was read from the current draft.
    // With update set, id names the row to overwrite, and the stored row's id is returned.
    int save(ListingSave::Target target, bool update = false, int id = 0)
    {
        const ListingCheck::Result result = ListingCheck(*logic).check(draft, ListingCheck::Mode::Full, values);
        EXPECT_TRUE(result.passed()) << result.text().toStdString();
        return ListingSave(*logic, draft, values).save(target, update, id);
    }

    // Reads only the listed columns, keyed by name; an unknown id gives an empty map, whose values
    // read as 0 or empty.
    QVariantMap row(int id)
    {
        Statement query(*db, QStringLiteral("SELECT * FROM auktionen WHERE id=:id"));
        query.bind(QStringLiteral(":id"), id).exec();
        QVariantMap result;
        if (query.next()) {
            for (const char *column : {"artliste", "status", "aukID", "titel", "dauer", "kategorie", "startpreis",
                     "pic1", "pic2", "zustand", "zahlungsmethode", "userID"})
                result.insert(QString::fromLatin1(column), query.value(QString::fromLatin1(column)));
        }
        return result;
    }

    QString picture(const QString &name) { return dir.path() + QStringLiteral("pictures/") + name; }

    // Adds an SQLite trigger that aborts every insert or update on auktionen at the given time,
    // such as "BEFORE INSERT". The trigger name is fixed, so each test can add it only once.
    void failWrites(const char *when)
    {
        Statement::run(*db,
            QStringLiteral("CREATE TRIGGER refuse %1 ON auktionen BEGIN SELECT RAISE(ABORT, 'voll'); END")
                .arg(QString::fromLatin1(when)));
    }

    // Anything a save staged and left behind: hidden files or folders in the picture folder.
    QStringList stagedLeftovers()
    {
        // The ".*" filter with Hidden catches hidden files and folders, and NoDotAndDotDot keeps
        // "." and ".." out, so an empty list means the save cleaned up.
        return QDir(dir.path() + QStringLiteral("pictures"))
            .entryList({QStringLiteral(".*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    ListingDraft draft;
    ListingValues values;
    std::unique_ptr<ListingEditor> logic;

    AccountSession m_session;
};

TEST_F(ListingSaveTest, NewListingGoesIntoTheTransferListWithPicturesNamedByItsId)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("gross.jpg"), 1200, 900));
    // Taken before the save, so the test can show that a new listing gets the next id.
    const int expected = db->nextListingId();
    const int id = save(ListingSave::TransferList);
    EXPECT_EQ(id, expected);
    const QVariantMap stored = row(id);
    // The transfer list is artliste 3, the article master list is 4 and the multi-user list is 5.
    EXPECT_EQ(stored.value("artliste").toInt(), 3);
    EXPECT_EQ(stored.value("status").toInt(), 0);
    EXPECT_EQ(stored.value("aukID").toString(), QStringLiteral("11"));
    EXPECT_EQ(stored.value("titel").toString(), QStringLiteral("Kommode mit 'Schublade'"));
    EXPECT_EQ(stored.value("dauer").toInt(), 7);
    EXPECT_EQ(stored.value("kategorie").toInt(), 101);
    EXPECT_DOUBLE_EQ(stored.value("startpreis").toDouble(), 10.0);
    EXPECT_EQ(stored.value("zustand").toInt(), 2);
    EXPECT_EQ(stored.value("zahlungsmethode").toString(), QStringLiteral("Überweisung"));
    // The stored picture name is built from the "save" prefix, the slot, the new id and the
    // seller, so the file can only be named once the id is known.
    const QString name = PictureNames::editorPictureName(QStringLiteral("save"), 1, id, QStringLiteral("verkaeufer"));
    EXPECT_EQ(stored.value("pic1").toString(), name);
    // The 900-pixel-high source is stored 400 pixels high.
    EXPECT_EQ(QImageReader(picture(name)).size().height(), 400);
    EXPECT_TRUE(stagedLeftovers().isEmpty());
}

TEST_F(ListingSaveTest, EditedArticleMasterRowStaysInItsList)
{
    const int id = save(ListingSave::ArticleMaster);
    draft.title = QStringLiteral("Kommode, neu beschrieben");
    // Updating with the row's id returns the same id, and the table still holds one row.
    EXPECT_EQ(save(ListingSave::ArticleMaster, true, id), id);
    EXPECT_EQ(row(id).value("artliste").toInt(), 4);
    EXPECT_EQ(row(id).value("titel").toString(), QStringLiteral("Kommode, neu beschrieben"));
    EXPECT_EQ(Statement::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 1);
}

TEST_F(ListingSaveTest, AValueThatCannotBeAssignedWritesNothing)
{
    const struct {
        const char *category;
        int duration;
    } cases[] = {{"keine", 1}, {"101", 7}};
    for (const auto &c : cases) {
        // Checked first with a valid draft, then changed behind the check's back, so the save sees
        // a value the check never passed.
        ListingCheck(*logic).check(draft, ListingCheck::Mode::Full, values);
        draft.categoryId = QString::fromLatin1(c.category);
        values.durationIndex = c.duration;
        try {
            ListingSave(*logic, draft, values).save(ListingSave::TransferList, false, 0);
            ADD_FAILURE() << "saved with category " << c.category;
        } catch (const AppError &error) {
            EXPECT_EQ(error.text(), ListingSave::AssignmentFailed);
        }
        draft.categoryId = QStringLiteral("101");
    }
    EXPECT_EQ(Statement::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM auktionen")).toInt(), 0);
}

TEST_F(ListingSaveTest, ShippingCostFieldIsStoredAndExtendedModeStoresNoInsurance)
{
    const struct {
        int extended;
        bool costsGiven;
        double versandkosten;
        double versandkostenoption;
    } cases[] = {{0, false, 4.9, 0}, {0, true, 4.9, 2.5}, {1, true, 4.9, 0}};
    for (const auto &c : cases) {
        setHouse(QStringLiteral("versandangabe_extra"), c.extended);
        // The session is taken again so the new house setting applies. setUp fills a throwaway
        // draft so the test draft keeps its fields.
        m_session = session();
        logic = std::make_unique<ListingEditor>(m_session, *db);
        ListingDraft shown;
        logic->setUp(shown, true);
        draft.buyerPays = true;
        draft.costsGiven = c.costsGiven;
        draft.shippingCost = QStringLiteral("4,90");
        draft.insuranceOption = QStringLiteral("Optional");
        draft.insuranceCost = QStringLiteral("2.50");
        // Reset because values carries over between checks, and the insurance amount of one case
        // would otherwise reach the next.
        values = ListingValues();
        const int id = save(ListingSave::TransferList);
        Statement query(*db, QStringLiteral("SELECT versandkosten, versandkostenoption FROM auktionen WHERE id=:id"));
        query.bind(QStringLiteral(":id"), id).exec();
        ASSERT_TRUE(query.next());
        EXPECT_DOUBLE_EQ(query.value(0).toDouble(), c.versandkosten) << c.extended << c.costsGiven;
        EXPECT_DOUBLE_EQ(query.value(1).toDouble(), c.versandkostenoption) << c.extended << c.costsGiven;
    }
}

TEST_F(ListingSaveTest, FailedInsertLeavesNoPictureFile)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("bild.jpg"), 640, 480));
    failWrites("BEFORE INSERT");
    // The trigger refuses the insert after the picture has been prepared, and nothing may stay
    // behind: no picture file and no staged entry.
    EXPECT_ANY_THROW(save(ListingSave::TransferList));
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("pictures")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(stagedLeftovers().isEmpty());
}

TEST_F(ListingSaveTest, FailedUpdateKeepsTheOldPictures)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("alt.jpg"), 640, 480));
    const int id = save(ListingSave::TransferList);
    const QString name = row(id).value("pic1").toString();
    const QByteArray old = bytesOf(picture(name));
    logic->pictures().set(1, writeJpeg(QStringLiteral("neu.jpg"), 300, 900));
    failWrites("BEFORE UPDATE");
    // The update fails after the new picture was staged; the old file must keep its bytes and the
    // row its name.
    EXPECT_ANY_THROW(save(ListingSave::TransferList, true, id));
    EXPECT_EQ(bytesOf(picture(name)), old);
    EXPECT_EQ(row(id).value("pic1").toString(), name);
    EXPECT_TRUE(stagedLeftovers().isEmpty());
}

TEST_F(ListingSaveTest, StoredPictureIsCopiedByteForByteAndUnusedOnesAreRemoved)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("eins.jpg"), 640, 480));
    logic->pictures().set(2, writeJpeg(QStringLiteral("zwei.jpg"), 640, 480));
    const int id = save(ListingSave::TransferList);
    const QString first = row(id).value("pic1").toString();
    const QString second = row(id).value("pic2").toString();
    const QByteArray stored = bytesOf(picture(first));

    // Using the stored file again as its own source must leave its bytes unchanged. Emptying slot
    // 2 clears pic2 and deletes that file.
    logic->pictures().set(1, picture(first));
    logic->pictures().remove(2);
    save(ListingSave::TransferList, true, id);
    EXPECT_EQ(bytesOf(picture(first)), stored);
    EXPECT_EQ(row(id).value("pic2").toString(), QString());
    EXPECT_FALSE(QFile::exists(picture(second)));
    EXPECT_TRUE(stagedLeftovers().isEmpty());
}

TEST_F(ListingSaveTest, MultiUserRowsUseTheirOwnPrefixAndList)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("eins.jpg"), 200, 100));
    const int id = save(ListingSave::MultiUser);
    EXPECT_EQ(row(id).value("artliste").toInt(), 5);
    // Multi-user pictures take the "Stammart" prefix instead of "save".
    EXPECT_TRUE(row(id).value("pic1").toString().startsWith(QStringLiteral("Stammart")));
    EXPECT_EQ(row(id).value("dauer").toInt(), 7);
}

} // namespace

namespace {

TEST_F(ListingSaveTest, SavedListingLoadsBackIntoTheSameDraft)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("eins.jpg"), 200, 100));
    draft.buyNowPrice = QStringLiteral("25,5");
    draft.bold = true;
    const int id = save(ListingSave::TransferList);
    // Loading into an empty draft shows what comes from the row alone.
    const std::optional<ListingLoad::Loaded> loaded
        = ListingLoad(*logic).load(id, ListingLoad::Source::Saved, ListingDraft());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->problems.isEmpty());
    EXPECT_EQ(loaded->draft.title, draft.title);
    EXPECT_EQ(loaded->draft.categoryId, QStringLiteral("101"));
    // "10,00" comes back as "10", without trailing zeros, and an unset minimum price comes back as
    // "0".
    EXPECT_EQ(loaded->draft.startPrice, QStringLiteral("10"));
    EXPECT_EQ(loaded->draft.buyNowPrice, QStringLiteral("25,5"));
    EXPECT_EQ(loaded->draft.minPrice, QStringLiteral("0"));
    EXPECT_EQ(loaded->draft.durationIndex, 1);
    EXPECT_EQ(loaded->draft.paymentPositions, QList<int>{0});
    EXPECT_TRUE(loaded->draft.bold);
    EXPECT_TRUE(loaded->draft.pictures[0].endsWith(row(id).value("pic1").toString()));
    // An id with no row gives nullopt rather than an empty draft.
    EXPECT_FALSE(ListingLoad(*logic).load(id + 1, ListingLoad::Source::Saved, ListingDraft()).has_value());
}

TEST_F(ListingSaveTest, LoadingDropsTheGermanMarkerAndNamesAnUnknownType)
{
    PreparedListing stored;
    // Only the leading German marker is dropped; the rest of the text, including the English
    // marker, is kept.
    stored.beschreibung = QStringLiteral("<##DE##><p>Text</p><##EN##>");
    stored.auktionstyp = 2;
    stored.pic1 = QStringLiteral("fehlt_1.jpg");
    // With fixed price switched off, type 2 cannot be mapped, so its number is named in a problem.
    setHouse(QStringLiteral("festpreis"), 0);
    AccountSession noFixedPrice = session();
    ListingEditor editor(noFixedPrice, *db);
    ListingDraft design;
    editor.setUp(design, true);
    const ListingLoad::Loaded loaded = ListingLoad(editor).draftOf(stored, ListingLoad::Source::Saved, design);
    EXPECT_EQ(loaded.draft.description, QStringLiteral("<p>Text</p><##EN##>"));
    // The missing picture is reported before the type problem.
    EXPECT_EQ(loaded.problems,
        QStringList({ListingLoad::PictureProblem, QStringLiteral("ERROR bei der Auktionstypbestimmung! Typ: 2")}));
}

TEST_F(ListingSaveTest, AMissingPictureLeavesTheSlotsAfterItEmpty)
{
    // This picture file exists for slot 2 only, while slot 1 names a file that does not exist.
    const QString present = QStringLiteral("save_2_7_demo.jpg");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("pictures")));
    ASSERT_TRUE(QFile::copy(writeJpeg(QStringLiteral("zwei.jpg"), 200, 100), picture(present)));
    PreparedListing stored;
    stored.pic1 = QStringLiteral("save_1_7_demo.jpg");
    stored.pic2 = present;
    ListingDraft design;
    const ListingLoad::Loaded loaded = ListingLoad(*logic).draftOf(stored, ListingLoad::Source::Saved, design);
    EXPECT_EQ(loaded.problems, QStringList{ListingLoad::PictureProblem});
    EXPECT_EQ(loaded.draft.pictures[0], QString());
    EXPECT_EQ(loaded.draft.pictures[1], QString()) << "no second picture without the first";
    // The editor's own picture slots are emptied in the same way, not just the draft.
    EXPECT_TRUE(logic->pictures().path(2).isEmpty());
}

TEST_F(ListingSaveTest, TheCsvImportStoresTheListingInTheShapeTheEditorSaves)
{
    PreparedListings listings(*db);
    // The editor's save, read back through PreparedListings, is the row the import has to match.
    const std::optional<PreparedListing> saved = listings.load(save(ListingSave::TransferList), House);
    ASSERT_TRUE(saved.has_value());

    const AccountSession seller = session();
    // Every field is given a fixed value, so the one-column, one-row table only drives a single
    // import. Removing Artnr and Versandart keeps the import from writing anything the editor's
    // save does not.
    ImportFields fields(seller.house.versandangabe);
    const std::pair<ImportFields::Row, QString> fixedValues[] = {
        {ImportFields::Titel, draft.title},
        {ImportFields::Beschreibung, draft.description},
        {ImportFields::KategorieNr, draft.categoryId},
        {ImportFields::Preis, draft.startPrice},
        {ImportFields::Laufzeit, QStringLiteral("7")},
        {ImportFields::PlzStandort, draft.postcode},
        {ImportFields::Standort, draft.town},
        {ImportFields::Anzahl, QStringLiteral("1")},
        {ImportFields::Zustand, QStringLiteral("2")},
        {ImportFields::Zahlungsweise, values.paymentText},
    };
    for (const auto &[field, value] : fixedValues)
        fields.assignValue(field, value);
    fields.assignValue(ImportFields::KaeuferTraegtVersand, QStringLiteral("0"));
    fields.remove(ImportFields::Artnr);
    fields.remove(ImportFields::Versandart);
    CsvImport(seller, *db).run(CsvTable::parse("Spalte\nZeile\n", ';'), fields, CsvImport::Options());
    const std::vector<int> importedIds = listings.importedIds(seller.userID, House);
    ASSERT_EQ(importedIds.size(), 1u);
    PreparedListing imported = *listings.load(importedIds.front(), House);
    EXPECT_EQ(imported.status, ListingStatus::Imported);
    // Only the id and the mark "not yet checked" set the two rows apart.
    imported.id = saved->id;
    imported.status = saved->status;
    EXPECT_EQ(imported, *saved);
}

TEST_F(ListingSaveTest, SoldListingAsTemplateInsertsANewRowAndLeavesItUntouched)
{
    const int sold = save(ListingSave::TransferList);
    Statement::run(
        *db, QStringLiteral("UPDATE auktionen SET artliste=1 WHERE id=:id"), {{QStringLiteral(":id"), sold}});
    const std::optional<ListingLoad::Loaded> loaded
        = ListingLoad(*logic).load(sold, ListingLoad::Source::Downloaded, draft);
    ASSERT_TRUE(loaded.has_value());
    draft = loaded->draft;
    draft.title = QStringLiteral("Wieder eingestellt");
    const int copy = save(ListingSave::TransferList);
    EXPECT_NE(copy, sold);
    EXPECT_EQ(row(sold).value("artliste").toInt(), 1);
    EXPECT_EQ(row(sold).value("titel").toString(), QStringLiteral("Kommode mit 'Schublade'"));
    EXPECT_EQ(row(copy).value("titel").toString(), QStringLiteral("Wieder eingestellt"));
}

} // namespace

namespace {

class AuctionCheckTest : public ListingSaveTest {
protected:
    int imported(const QString &title)
    {
        draft.title = title.isEmpty() ? QStringLiteral("vorläufig") : title;
        const int id = save(ListingSave::TransferList);
        Statement::run(*db, QStringLiteral("UPDATE auktionen SET status=3, titel=:t WHERE id=:id"),
            {{QStringLiteral(":t"), title}, {QStringLiteral(":id"), id}});
        return id;
    }

    int status(int id) { return row(id).value("status").toInt(); }
};

TEST_F(AuctionCheckTest, SavesWhatPassesAndCountsTheRest)
{
    logic->pictures().set(1, writeJpeg(QStringLiteral("eins.jpg"), 300, 200));
    const int good = imported(QStringLiteral("Teekanne"));
    logic->pictures().remove(1);
    const int untitled = imported(QString());
    QList<std::pair<int, int>> steps;
    // The callback gets the done and total counts before each listing and once at the end, giving
    // (0,2), (1,2) and (2,2); returning true lets the run go on.
    const AuctionCheck::Outcome outcome = AuctionCheck(session()).run([&steps](int done, int total, const QString &) {
        steps.append({done, total});
        return true;
    });
    EXPECT_EQ(outcome.checked, 2);
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.withFindings, 1);
    EXPECT_FALSE(outcome.stopped);
    // A listing that passes is saved with status 0 and keeps its picture file. The untitled one
    // keeps status 3.
    EXPECT_EQ(status(good), 0);
    EXPECT_EQ(status(untitled), 3);
    EXPECT_FALSE(row(good).value("pic1").toString().isEmpty());
    EXPECT_TRUE(QFile::exists(picture(row(good).value("pic1").toString())));
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(AuctionCheck::closingMessage(outcome),
        QStringLiteral("Der Auktions-Check ist abgeschlossen.\nGeprüft: 2 von 2 Artikeln\nGespeichert: 1\n"
                       "Mit Beanstandungen: 1"));
}

TEST_F(AuctionCheckTest, APictureTheImportCouldNotTakeKeepsTheListingUncheckedAndIsReported)
{
    // The CSV import keeps the name of a picture it could not take, without a file.
    const int id = imported(QStringLiteral("Vase"));
    // pic1 names a file that does not exist.
    Statement::run(
        *db, QStringLiteral("UPDATE auktionen SET pic1='save_9_1.jpg' WHERE id=:id"), {{QStringLiteral(":id"), id}});
    const AuctionCheck::Outcome outcome = AuctionCheck(session()).run();
    EXPECT_EQ(outcome.saved, 0);
    EXPECT_EQ(outcome.withFindings, 1);
    EXPECT_EQ(status(id), 3);
    // The finding names the listing's id and title, and the closing message ends with it after the
    // counts.
    EXPECT_EQ(outcome.findings,
        QStringList{QStringLiteral("Artikel %1 (Vase): %2").arg(id).arg(ListingLoad::PictureProblem)});
    EXPECT_TRUE(AuctionCheck::closingMessage(outcome).endsWith(
        QStringLiteral("Mit Beanstandungen: 1\n") + outcome.findings.first()));
}

TEST_F(AuctionCheckTest, NamesCharactersTheAuctionHouseCannotReceive)
{
    const int id = imported(QStringLiteral("Haken"));
    Statement::run(*db, QStringLiteral("UPDATE auktionen SET titel=:t WHERE id=:id"),
        {{QStringLiteral(":t"), QString::fromUtf8("Haken ✓")}, {QStringLiteral(":id"), id}});
    const AuctionCheck::Outcome outcome = AuctionCheck(session()).run();
    EXPECT_EQ(outcome.withFindings, 1);
    EXPECT_EQ(status(id), 3);
    // Unsendable characters are collected in their own list, with the title in „“ quotes, and
    // closing appends them after a blank line and a heading.
    EXPECT_EQ(outcome.unsendable,
        QStringList{
            QString::fromUtf8("„Haken ✓“: Der Titel enthält Zeichen, die das Auktionshaus nicht empfangen kann: ✓")});
    EXPECT_TRUE(AuctionCheck::closingMessage(outcome).endsWith(
        QString::fromUtf8("\n\nZeichen, die das Auktionshaus nicht empfangen kann:\n") + outcome.unsendable.first()));
}

TEST_F(AuctionCheckTest, StopsWhenAskedAndLeavesTheRestImported)
{
    const int first = imported(QStringLiteral("Teekanne"));
    const int second = imported(QStringLiteral("Tasse"));
    const AuctionCheck::Outcome outcome
        = AuctionCheck(session()).run([](int done, int, const QString &) { return done < 1; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.checked, 1);
    EXPECT_EQ(status(first), 0);
    EXPECT_EQ(status(second), 3);
    EXPECT_TRUE(
        AuctionCheck::closingMessage(outcome).startsWith(QStringLiteral("Der Auktions-Check wurde abgebrochen.")));
}

} // namespace
