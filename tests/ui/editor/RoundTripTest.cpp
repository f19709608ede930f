// Every field of a listing through the real window: what a draft shows is what the window
// reads back, and a saved listing opened again and saved unchanged leaves its row as it was.

#include "tests/ui/editor/EditorFixture.h"

#include "listing/ListingCheck.h"
#include "store/ListKinds.h"
#include "store/Statement.h"

#include <QComboBox>

namespace {

// One parameter of the round-trip test: the house settings written in SetUp and the draft shown;
// `name` becomes the test's name.
struct RoundTripCase {
    std::string name;
    // The value written to the house's versandangabe setting; mode 4 gives the draft a shipping
    // list that depends on who pays.
    int shippingMode = 1;
    int extendedShipping = 0;
    int typ = 0;
    ListingDraft draft;
};

// gtest prints parameters with this function, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const RoundTripCase &c, std::ostream *out)
{
    *out << c.name;
}

// Cycled through by number % 5; Types[2] is also the type whose cases get house typ 2 in `cases`.
const int Types[] = {AuctionTypes::HighestBid, AuctionTypes::FixedPrice, AuctionTypes::HighestBidWithFixedPrice,
    AuctionTypes::ShopArticle, AuctionTypes::AuctionShopArticle};

// The draft of one case; the number varies the extras, payments, pictures and the list.
ListingDraft draftFor(int number, int type, int shippingMode, bool buyerPays, bool costsGiven)
{
    ListingDraft d;
    d.auctionType = type;
    d.title = QStringLiteral("Kommode Nr. %1").arg(number);
    d.ownArticleNo = QStringLiteral("A-%1").arg(number);
    d.postcode = QStringLiteral("50667");
    d.town = QStringLiteral("Köln");
    d.description = QStringLiteral("<p>Gut <b>erhalten</b>, Nr. %1</p>").arg(number);
    // Fixed-price and shop articles take their start price from the buy-now price; the highest bid
    // has no buy-now price and shows "N/A".
    const bool fixed = type == AuctionTypes::FixedPrice || type == AuctionTypes::ShopArticle;
    d.buyNowPrice = type == AuctionTypes::HighestBid ? QStringLiteral("N/A") : QStringLiteral("25,00");
    d.startPrice = fixed ? d.buyNowPrice : QStringLiteral("12,50");
    // Only odd-numbered highest-bid cases get a minimum price; all others store "0".
    d.minPrice = type == AuctionTypes::HighestBid && number % 2 ? QStringLiteral("15,00") : QStringLiteral("0");
    d.quantity = number % 3 == 0 ? QStringLiteral("3") : QStringLiteral("1");
    d.durationIndex = 1;
    d.conditionIndex = number % 6;
    d.repetitionIndex = number % 4;
    d.categoryId = type == AuctionTypes::AuctionShopArticle ? QStringLiteral("70") : QStringLiteral("101");
    // number % 7 picks the extras: 0 sets none, 1 to 5 set one each, 6 sets all five. Example:
    // number 13 gives 6, so all extras are set.
    const int extras = number % 7;
    d.bold = extras == 1 || extras == 6;
    d.topCategory = extras == 2 || extras == 6;
    d.highlight = extras == 3 || extras == 6;
    d.gallery = extras == 4 || extras == 6;
    d.frontPage = extras == 5 || extras == 6;
    d.buyerPays = buyerPays;
    d.international = number % 2 == 0;
    d.costsGiven = costsGiven;
    if (shippingMode == 4) {
        // One list holds the shipping information; it is only filled while the buyer pays.
        d.shippingMethod = buyerPays ? QStringLiteral("DHL Päckchen (Inland)") : QString();
        // In mode 4 the insurance option copies the shipping method, so both are empty when the
        // seller pays.
        d.insuranceOption = d.shippingMethod;
    } else {
        d.shippingMethod = QStringLiteral("HERMES");
        d.insuranceOption = QStringLiteral("Optional");
    }
    // Without costs given, both costs are stored as "0".
    d.shippingCost = costsGiven ? QStringLiteral("4,90") : QStringLiteral("0");
    d.insuranceCost = costsGiven ? QStringLiteral("1,50") : QStringLiteral("0");
    const QList<int> payments[] = {{0}, {0, 2}, {1, 2}, {0, 1, 2}};
    d.paymentPositions = payments[number % 4];
    // 0 saves into the transfer list and 1 into the article master, as the test checks after the
    // save.
    d.saveTarget = number % 2;
    return d;
}

// Five shipping modes times who pays times whether costs are given: 20 cases, numbered 0 to 19,
// each also taking its type from that number.
std::vector<RoundTripCase> cases()
{
    std::vector<RoundTripCase> result;
    int number = 0;
    for (int mode = 0; mode <= 4; ++mode) {
        for (const bool buyerPays : {true, false}) {
            for (const bool costsGiven : {true, false}) {
                RoundTripCase c;
                const int type = Types[number % 5];
                c.shippingMode = mode;
                // Extended shipping only where costs are given and the number is divisible by 3,
                // such as 0, 3 and 12.
                c.extendedShipping = costsGiven && number % 3 == 0 ? 1 : 0;
                // number % 5 == 2 is the same case as Types[2], so house typ 2 and the Austrian
                // country always come with that type. Example: number 7 gives 2.
                c.typ = number % 5 == 2 ? 2 : 0;
                c.draft = draftFor(number, type, mode, buyerPays, costsGiven);
                if (c.extendedShipping) {
                    c.draft.extendedCosts = {
                        QStringLiteral("2,00"), QStringLiteral("3,00"), QStringLiteral("4,00"), QStringLiteral("5,00")};
                    // The extended details take no insurance.
                    c.draft.insuranceCost = QStringLiteral("0");
                }
                if (c.typ == 2)
                    c.draft.country = QStringLiteral("Österreich");
                // The name joins all three loop values, so no two cases share it, as gtest needs
                // for parameterised test names.
                c.name = "mode" + std::to_string(mode) + (buyerPays ? "_buyer" : "_seller")
                    + (costsGiven ? "_now" : "_later") + "_type" + std::to_string(type);
                result.push_back(c);
                ++number;
            }
        }
    }
    return result;
}

class RoundTripTest : public EditorFixture, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Category 70 under 7 in the shop category table is the category the drafts of
        // AuctionShopArticle use.
        addCategory("7", "Laden", "0", QStringLiteral("auctions_shop_cat"));
        addCategory("70", "Regal", "7", QStringLiteral("auctions_shop_cat"));
        // Both countries belong to house 11, so the country chosen for typ 2 cases is in the list.
        Statement::run(*db,
            QStringLiteral("INSERT INTO land (id, land, aukid) VALUES (1, 'Deutschland', 11), (2, 'Österreich', 11)"));
        const RoundTripCase &c = GetParam();
        // The house settings are written in SetUp, before any test opens the editor.
        setHouse(QStringLiteral("versandangabe"), c.shippingMode);
        setHouse(QStringLiteral("versandangabe_extra"), c.extendedShipping);
        setHouse(QStringLiteral("typ"), c.typ);
    }

    // Three pictures for even numbers, one for the others.
    ListingDraft withPictures(ListingDraft d)
    {
        // Counts by the last digit of the title: titles ending in 1 or 3 get one picture, the
        // others three. Example: Nr. 13 gets one, Nr. 5 gets three, with widths 640, 740 and 840.
        const int count = d.title.endsWith(QLatin1Char('1')) || d.title.endsWith(QLatin1Char('3')) ? 1 : 3;
        for (int slot = 0; slot < count; ++slot)
            d.pictures[static_cast<size_t>(slot)]
                = writeJpeg(QStringLiteral("bild%1.jpg").arg(slot + 1), 640 + 100 * slot, 480);
        return d;
    }

    QVariantMap storedRow(int id)
    {
        QStringList columns;
        // The column names are read in cid order, which is also the order of SELECT *, so each
        // value can be mapped to its name by position and every column can be compared.
        Statement names(*db, QStringLiteral("SELECT name FROM pragma_table_info('auktionen') ORDER BY cid"));
        names.exec();
        while (names.next())
            columns << names.value(0).toString();
        Statement query(*db, QStringLiteral("SELECT * FROM auktionen WHERE id=:id"));
        query.bind(QStringLiteral(":id"), id).exec();
        QVariantMap row;
        if (query.next()) {
            for (int column = 0; column < columns.size(); ++column)
                row.insert(columns[column], query.value(column));
        }
        return row;
    }

    // Saves through the window's save button; the editor closes.
    int saveThroughWindow(TForm8 &form)
    {
        // The check runs on a copy of the draft first, so a failing check prints its findings
        // before the click hides why nothing was saved.
        ListingDraft checked = form.draft();
        ListingValues values;
        const ListingCheck::Result result
            = ListingCheck(form.editor()).check(checked, ListingCheck::Mode::Full, values);
        EXPECT_TRUE(result.passed()) << result.text().toStdString();
        form.Button1Click();
        // A list kind is only set once the save has gone through.
        EXPECT_TRUE(form.savedListKind().has_value());
        return form.ListingId;
    }
};

TEST_P(RoundTripTest, WhatIsShownIsReadBackAndASecondSaveChangesNoColumn)
{
    const ListingDraft shown = withPictures(GetParam().draft);
    TForm8 &form = openEditor();
    form.showDraft(shown);
    EXPECT_EQ(differences(shown, form.draft()), QStringList());

    const int id = saveThroughWindow(form);
    ASSERT_GT(id, 0);
    EXPECT_EQ(form.savedListKind(), shown.saveTarget == 0 ? ListKinds::TransferList : ListKinds::ArticleMaster);
    const QVariantMap first = storedRow(id);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.value(QStringLiteral("versandtrager")).toInt(), shown.buyerPays ? 1 : 0);
    EXPECT_EQ(first.value(QStringLiteral("versandoption")).toString(), shown.shippingMethod);
    EXPECT_EQ(first.value(QStringLiteral("titel")).toString(), shown.title);
    // The first window is closed before the listing is opened again from its stored row.
    editor.reset();

    TForm8 again(session());
    // Loaded as a saved listing; the fields below must come back as they were shown.
    again.LoadListing(id, ListingLoad::Source::Saved, true);
    again.show();
    const ListingDraft loaded = again.draft();
    EXPECT_EQ(loaded.buyerPays, shown.buyerPays);
    EXPECT_EQ(loaded.costsGiven, shown.costsGiven);
    EXPECT_EQ(loaded.shippingMethod, shown.shippingMethod);
    EXPECT_EQ(loaded.paymentPositions, shown.paymentPositions);
    if (GetParam().extendedShipping) {
        // With extended details the insurance list stays hidden, which matches the insurance cost
        // of "0" that `cases` gives such drafts.
        EXPECT_TRUE(control<QComboBox>(again, "versicherung")->isHidden()) << "no insurance with extended details";
    }
    // The same id from the second save shows the row was updated rather than added.
    EXPECT_EQ(saveThroughWindow(again), id);
    const QVariantMap second = storedRow(id);
    // Every column of the first save, the empty ones included, must be stored again with the same
    // text.
    for (auto column = first.cbegin(); column != first.cend(); ++column)
        EXPECT_EQ(second.value(column.key()).toString(), column.value().toString()) << column.key().toStdString();
}

// The third argument names each test after its case, so failures and filters use readable names.
INSTANTIATE_TEST_SUITE_P(Drafts, RoundTripTest, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

} // namespace
