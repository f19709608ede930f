// The check of a listing and its summary, on the editor's logic without a window.

#include "tests/ui/editor/EditorFixture.h"

#include "core/AppError.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "listing/ListingSummary.h"
#include "store/Statement.h"

namespace {

// Collects the messages of all findings in their order, so one comparison checks their text, count
// and order together; a passing result gives an empty list.
QStringList messagesOf(const ListingCheck::Result &result)
{
    QStringList messages;
    for (const ListingCheck::Finding &finding : result.findings)
        messages << finding.message;
    return messages;
}

class ListingCheckTest : public EditorFixture {
protected:
    // Only the base fixture is set up here. The session and editor are made on the first call to
    // logic(), so any setHouse a test makes before that call is in place when session() is taken.
    void SetUp() override { EditorFixture::SetUp(); }

    // Builds the session and editor once and reuses them for the rest of the test; a setHouse made
    // after this first call does not rebuild them. setUp fills m_base, the starting draft that
    // complete() copies.
    ListingEditor &logic()
    {
        if (!m_logic) {
            m_session = session();
            m_logic = std::make_unique<ListingEditor>(m_session, *db);
            m_logic->setUp(m_base, true);
        }
        return *m_logic;
    }

    // A listing that passes the full check.
    ListingDraft complete()
    {
        // Called only for its side effect: the first call fills m_base through setUp, and without
        // it the copy below would start from an empty draft.
        logic();
        ListingDraft draft = m_base;
        draft.title = QStringLiteral("Biedermeier-Kommode");
        draft.description = QStringLiteral("<p>Gut erhalten</p>");
        draft.categoryId = QStringLiteral("101");
        draft.startPrice = QStringLiteral("10,00");
        draft.durationIndex = 1;
        draft.conditionIndex = 0;
        draft.paymentPositions = {0};
        draft.postcode = QStringLiteral("50667");
        draft.town = QStringLiteral("Köln");
        return draft;
    }

    // The draft is taken by value, so changes the check makes to it are lost here; tests that look
    // at them call ListingCheck directly. Each read value lands in the fixture's values, which
    // carries over from one call to the next within a test.
    ListingCheck::Result check(ListingDraft draft, ListingCheck::Mode mode = ListingCheck::Mode::Full)
    {
        return ListingCheck(logic()).check(draft, mode, values);
    }

    // Stores an extra's price for House as text with a decimal comma, just as a user would type
    // it.
    void addExtraPrice(int id, const char *price)
    {
        Statement::run(*db,
            QStringLiteral("INSERT INTO zusatz_preis (id, bez, preis, aukid) VALUES (:id, 'Extra', :p, :h)"),
            {{QStringLiteral(":id"), id}, {QStringLiteral(":p"), QString::fromUtf8(price)},
                {QStringLiteral(":h"), House}});
    }

    // Stores one insertion-fee band for House; min, max and fee are text with decimal commas.
    // SummaryTextsAndFees adds two bands and expects the fee of the band that holds the start
    // price.
    void addBand(const char *min, const char *max, const char *fee)
    {
        Statement::run(*db,
            QStringLiteral("INSERT INTO einstellgebuehr (id, min_val, max_val, fee, aukid) "
                           "VALUES (1, :min, :max, :fee, :h)"),
            {{QStringLiteral(":min"), QString::fromUtf8(min)}, {QStringLiteral(":max"), QString::fromUtf8(max)},
                {QStringLiteral(":fee"), QString::fromUtf8(fee)}, {QStringLiteral(":h"), House}});
    }

    // Shared by every check in a test and never reset by the fixture, so a value the check cannot
    // read keeps the one from an earlier check.
    ListingValues values;

private:
    // Kept as a member for the whole test, next to the editor that was built from it.
    AccountSession m_session;
    ListingDraft m_base;
    std::unique_ptr<ListingEditor> m_logic;
};

// The defaults show up here: with no buy-now price the value is 0, the quantity is 1, and payment
// position 0 is read as its text. A result with no findings has no front page.
TEST_F(ListingCheckTest, CompleteListingPassesAndReadsItsValues)
{
    const ListingCheck::Result result = check(complete());
    EXPECT_TRUE(result.passed()) << result.text().toStdString();
    EXPECT_EQ(values.auctionTypeCode, 1);
    EXPECT_DOUBLE_EQ(values.startPrice, 10.0);
    EXPECT_DOUBLE_EQ(values.buyNowPrice, 0.0);
    EXPECT_EQ(values.quantity, 1);
    EXPECT_EQ(values.paymentText, QStringLiteral("Überweisung"));
    EXPECT_FALSE(result.frontPage().has_value());
}

TEST_F(ListingCheckTest, ShippingAmountsAreReadOnlyWhenCostsAreGiven)
{
    // takenOption is the expected values.insuranceOption, and shippingCost and insuranceCost are
    // the expected read amounts.
    const struct {
        bool costsGiven;
        const char *shipping;
        const char *insuranceOption;
        const char *insurance;
        double shippingCost;
        const char *takenOption;
        double insuranceCost;
    } cases[] = {
        {false, "gratis", "", "teuer", 0, "", 0},
        {true, "gratis", "Optional", "teuer", 0, "Optional", 0},
        {true, "4.90", "Optional", "1,5", 4.9, "Optional", 1.5},
        // No insurance chosen: the amount of the last check stays.
        {true, "4,90", "", "7", 4.9, "0", 1.5},
    };
    // Setting 0 selects the plain shipping fields; ExtendedShippingStopsAtAnAmountThatIsNoNumber
    // uses 1. In the first row costsGiven is false, so nothing is read: the values stay at 0 with
    // an empty option, and "teuer" gives no finding. In the second row "gratis" and "teuer" are
    // read as 0 without any finding.
    setHouse(QStringLiteral("versandangabe_extra"), 0);
    // The rows run in order on one values object, and the last row depends on that: its insurance
    // amount 1.5 is the one left by the third row.
    for (const auto &c : cases) {
        ListingDraft draft = complete();
        draft.buyerPays = true;
        draft.costsGiven = c.costsGiven;
        draft.shippingCost = QString::fromUtf8(c.shipping);
        draft.insuranceOption = QString::fromUtf8(c.insuranceOption);
        draft.insuranceCost = QString::fromUtf8(c.insurance);
        const ListingCheck::Result result = check(draft);
        EXPECT_TRUE(result.passed()) << c.shipping << ": " << result.text().toStdString();
        EXPECT_DOUBLE_EQ(values.shippingCost, c.shippingCost) << c.shipping;
        EXPECT_EQ(values.insuranceOption, QString::fromUtf8(c.takenOption)) << c.shipping;
        EXPECT_DOUBLE_EQ(values.insuranceCost, c.insuranceCost) << c.shipping;
    }
}

TEST_F(ListingCheckTest, ExtendedShippingStopsAtAnAmountThatIsNoNumber)
{
    // In extended mode only the shipping amount is read. The insurance option and amount are left
    // at their defaults even though both are filled in.
    setHouse(QStringLiteral("versandangabe_extra"), 1);
    ListingDraft draft = complete();
    draft.costsGiven = true;
    draft.shippingCost = QStringLiteral("4.90");
    draft.insuranceOption = QStringLiteral("Optional");
    draft.insuranceCost = QStringLiteral("2,50");
    EXPECT_TRUE(check(draft).passed());
    EXPECT_DOUBLE_EQ(values.shippingCost, 4.9);
    EXPECT_DOUBLE_EQ(values.insuranceCost, 0.0);
    EXPECT_TRUE(values.insuranceOption.isEmpty());

    // Each field gets the unreadable text on its own and is then restored, so every throw comes
    // from just that field. Here an unreadable amount throws AppError instead of producing a
    // finding.
    for (QString *field : {&draft.shippingCost, &draft.insuranceCost, &draft.extendedCosts[3]}) {
        const QString kept = *field;
        *field = QStringLiteral("viel");
        try {
            check(draft);
            ADD_FAILURE() << "checked with a cost that is no number";
        } catch (const AppError &error) {
            EXPECT_EQ(error.text(), QStringLiteral("'viel' ist kein gültiger Gleitkommawert"));
        }
        *field = kept;
    }
    // With costsGiven false the extended amounts are not read at all, so even an unreadable
    // extendedCosts[0] passes.
    draft.costsGiven = false;
    draft.extendedCosts[0] = QStringLiteral("viel");
    EXPECT_TRUE(check(draft).passed());
}

TEST_F(ListingCheckTest, ThreeFindingsInOneTextWithTheLastPageInFront)
{
    ListingDraft draft = complete();
    draft.title.clear();
    draft.description.clear();
    draft.startPrice = QStringLiteral("0");
    const ListingCheck::Result result = check(draft);
    // Every message ends with "\r\n", the last one included, and they appear in the order the
    // check runs.
    EXPECT_EQ(result.text(),
        QStringLiteral("Sie benötigen einen Titel für die Auktion!\r\n"
                       "Die Artikelbeschreibung fehlt!\r\n"
                       "Der Startpreis muss min 0,01 EUR betragen!\r\n"));
    EXPECT_EQ(result.findings[1].page, EditorPage::Description);
    // The expected front page is General, even though the Description finding sits between the two
    // General ones.
    EXPECT_EQ(result.frontPage(), EditorPage::General);
}

TEST_F(ListingCheckTest, FixedPriceStillReadingNotAvailable)
{
    ListingDraft draft = complete();
    draft.auctionType = AuctionTypes::FixedPrice;
    // For a fixed price the buy-now field carries the price, so "N/A" is missing and unreadable at
    // the same time.
    draft.buyNowPrice = QStringLiteral("N/A");
    // Neither price can be read, so the start price stays at this 0. That gives the fourth
    // finding, the 0,01 EUR minimum.
    values.startPrice = 0;
    const ListingCheck::Result result = check(draft);
    EXPECT_EQ(messagesOf(result),
        QStringList({QStringLiteral("Bei einer Festpreisauktion muss der Preis trotzdem angegeben werden!"),
            QStringLiteral("Der Startpreis weist ein ungültiges Format auf"),
            QStringLiteral("Der Sofortkaufpreis weist ein ungültiges Format auf"),
            QStringLiteral("Der Startpreis muss min 0,01 EUR betragen!")}));
}

TEST_F(ListingCheckTest, FixedPriceTakesItsPriceAsStartPrice)
{
    ListingDraft draft = complete();
    draft.auctionType = AuctionTypes::FixedPrice;
    draft.buyNowPrice = QStringLiteral("25,50");
    // Called directly rather than through check(), because the check writes the price into
    // draft.startPrice and check() would throw that change away.
    ListingCheck::Result result = ListingCheck(logic()).check(draft, ListingCheck::Mode::Full, values);
    EXPECT_TRUE(result.passed()) << result.text().toStdString();
    EXPECT_EQ(draft.startPrice, QStringLiteral("25,50"));
    EXPECT_DOUBLE_EQ(values.startPrice, 25.5);
    EXPECT_DOUBLE_EQ(values.buyNowPrice, 25.5);
}

TEST_F(ListingCheckTest, PriceRulesAgainstTheStartPrice)
{
    // Against a start price of 10,00, the minimum price must be strictly higher: 10,00 and 9,99
    // fail, 10,01 passes. A buy-now price equal to the start price passes and a lower one fails.
    // "0" means no minimum or no buy-now price, and a buy-now of "N/A" gives no finding here,
    // unlike with a fixed price.
    const struct {
        const char *minPrice;
        const char *buyNow;
        const char *finding;
    } cases[] = {
        {"10,00", "N/A", "Der Mindestpreis muss höher als der Startpreis liegen!"},
        {"9,99", "N/A", "Der Mindestpreis muss höher als der Startpreis liegen!"},
        {"10,01", "N/A", nullptr},
        {"0", "10,00", nullptr},
        {"0", "9,99", "Der Sofortkaufpreis muss höher als der Startpreis liegen!"},
        {"0", "0", nullptr},
    };
    for (const auto &c : cases) {
        ListingDraft draft = complete();
        draft.minPrice = QString::fromUtf8(c.minPrice);
        draft.buyNowPrice = QString::fromUtf8(c.buyNow);
        const QStringList expected = c.finding ? QStringList{QString::fromUtf8(c.finding)} : QStringList{};
        EXPECT_EQ(messagesOf(check(draft)), expected) << c.minPrice << " / " << c.buyNow;
    }
}

TEST_F(ListingCheckTest, AmountsReadWithCommaOrPoint)
{
    // Either decimal separator works and surrounding spaces are trimmed. A thousands separator as
    // in "1.000,00" makes the text unreadable, and so do "N/A", empty text and words; all of these
    // give nullopt.
    const struct {
        const char *text;
        std::optional<double> amount;
    } cases[] = {{"12.5", 12.5}, {"12,5", 12.5}, {" 3 ", 3.0}, {"N/A", std::nullopt}, {"", std::nullopt},
        {"1.000,00", std::nullopt}, {"zwölf", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ListingCheck::readAmount(QString::fromUtf8(c.text)), c.amount) << c.text;

    ListingDraft draft = complete();
    draft.startPrice = QStringLiteral("12.5");
    EXPECT_TRUE(check(draft).passed());
    EXPECT_DOUBLE_EQ(values.startPrice, 12.5);
}

TEST_F(ListingCheckTest, AValueThatCannotBeReadKeepsThePreviousOne)
{
    // This first check leaves values.startPrice at 10.0 from "10,00".
    check(complete());
    ListingDraft draft = complete();
    draft.startPrice = QStringLiteral("zehn");
    // Only the format finding appears. The minimum-price rule sees the 10.0 kept from the first
    // check, so it raises nothing.
    EXPECT_EQ(messagesOf(check(draft)), QStringList{QStringLiteral("Der Startpreis weist ein ungültiges Format auf")});
    EXPECT_DOUBLE_EQ(values.startPrice, 10.0);
}

TEST_F(ListingCheckTest, MasterModeNeedsNoAuctionHouseChoices)
{
    ListingDraft draft = complete();
    draft.categoryId = QStringLiteral("0");
    draft.durationIndex = -1;
    draft.conditionIndex = -1;
    draft.paymentPositions.clear();
    // Master mode skips the category, duration, condition and payment checks. A category "0" and
    // indexes of -1 mean nothing has been chosen.
    EXPECT_TRUE(check(draft, ListingCheck::Mode::Master).passed());
    EXPECT_EQ(messagesOf(check(draft)),
        QStringList({QStringLiteral("Bitte wählen Sie eine Kategorie aus!"),
            QStringLiteral("Sie haben keine Laufzeitbestimmt!"), QStringLiteral("Bitte wählen sie den Artikelzustand!"),
            QStringLiteral("Eine Zahlungsmethode ist pflicht!")}));
    // All four choices are made on the Presentation page.
    EXPECT_EQ(check(draft).frontPage(), EditorPage::Presentation);
}

TEST_F(ListingCheckTest, QuantityBelowOneAndCountryAtTyp2)
{
    // At typ 2 a country is required; complete() leaves it as setUp filled it, and it is cleared
    // here.
    setHouse(QStringLiteral("typ"), 2);
    ListingDraft draft = complete();
    draft.quantity = QStringLiteral("0");
    draft.country.clear();
    EXPECT_EQ(messagesOf(check(draft)),
        QStringList({QStringLiteral("Ihre Artikelanzahl muss mindestens 1 betragen!"),
            QStringLiteral("Bitte wählen Sie ihr Land aus!")}));
}

TEST_F(ListingCheckTest, CharactersTheAuctionHouseCannotReceiveAreFindings)
{
    ListingDraft draft = complete();
    // Each character that cannot be sent is listed once per field in order of appearance, so the
    // two check marks give one "✓". In "Łódź" only Ł and ź are listed, and the € in the article
    // number gives no finding.
    draft.title = QStringLiteral("Kommode ✓ geprüft ✓");
    draft.town = QStringLiteral("Łódź");
    draft.ownArticleNo = QStringLiteral("A-€-1");
    const ListingCheck::Result result = check(draft);
    EXPECT_EQ(messagesOf(result),
        QStringList({QStringLiteral("Der Titel enthält Zeichen, die das Auktionshaus nicht empfangen kann: ✓"),
            QStringLiteral("Der Artikelstandort enthält Zeichen, die das Auktionshaus nicht empfangen kann: Łź")}));
    EXPECT_EQ(result.frontPage(), EditorPage::General);
}

TEST_F(ListingCheckTest, ExtrasTheAuctionHouseDoesNotOfferAreUnchecked)
{
    // The gallery is not offered here and the front page is.
    setHouse(QStringLiteral("galerie"), 0);
    setHouse(QStringLiteral("startseite"), 1);
    ListingDraft draft = complete();
    draft.gallery = true;
    draft.frontPage = true;
    // Called directly so the test can see that the check unticks the gallery on the draft itself.
    ListingCheck(logic()).check(draft, ListingCheck::Mode::Full, values);
    EXPECT_FALSE(draft.gallery);
    EXPECT_EQ(values.gallery, 0);
    EXPECT_TRUE(draft.frontPage);
    EXPECT_EQ(values.frontPage, 1);
}

TEST_F(ListingCheckTest, SummaryTextsAndFees)
{
    // A start price of 10 falls in the second band, so the insertion fee is 0,25. The bold extra
    // costs 0,50, and the total is 0,25 + 0,50 = 0,75.
    addBand("0,01", "9,99", "0,10");
    addBand("10", "49,99", "0,25");
    addExtraPrice(1, "0,50");
    ListingDraft draft = complete();
    draft.buyNowPrice = QStringLiteral("20");
    draft.bold = true;
    draft.international = true;
    ASSERT_TRUE(check(draft).passed());
    const ListingSummary summary = ListingSummary::of(logic(), draft, values);
    // The start price has no space before EUR and the buy-now price has one. Amounts are shown
    // without trailing zeros, as in "0,5".
    EXPECT_EQ(summary.startPrice, QStringLiteral("10EUR"));
    EXPECT_EQ(summary.buyNowPrice, QStringLiteral("20 EUR"));
    EXPECT_EQ(summary.quantity, QStringLiteral("1 Stück"));
    EXPECT_EQ(summary.duration, QStringLiteral("7 Tage"));
    EXPECT_EQ(summary.location, QStringLiteral("50667 Köln"));
    EXPECT_EQ(summary.payment, QStringLiteral("Überweisung"));
    EXPECT_EQ(summary.extras, QStringLiteral("Fettschrift\r\n"));
    // buyerPays stays as setUp left it, so the seller bears the shipping, and international adds
    // the worldwide line.
    EXPECT_EQ(summary.shipping, QStringLiteral("Der Veräufer trägt Versandkosten\r\nSie versenden Weltweit"));
    ASSERT_TRUE(summary.fees.has_value());
    EXPECT_EQ(summary.fees->insertionFee, QStringLiteral("+ 0,25 EUR"));
    EXPECT_EQ(summary.fees->extrasFee, QStringLiteral("+ 0,5 EUR"));
    EXPECT_EQ(summary.fees->total, QStringLiteral("Gesammt: 0,75 EUR"));
}

TEST_F(ListingCheckTest, SummaryWithoutExtrasCostsAndFeesAtTyp1)
{
    // At typ 1 there are no fees, and plain shipping fields are used.
    setHouse(QStringLiteral("typ"), 1);
    setHouse(QStringLiteral("versandangabe_extra"), 0);
    ListingDraft draft = complete();
    draft.buyerPays = true;
    draft.costsGiven = true;
    draft.shippingCost = QStringLiteral("4.90");
    draft.insuranceOption = QStringLiteral("versichert");
    draft.insuranceCost = QStringLiteral("1,5");
    ASSERT_TRUE(check(draft).passed());
    const ListingSummary summary = ListingSummary::of(logic(), draft, values);
    // With no buy-now price the summary shows "N/A".
    EXPECT_EQ(summary.buyNowPrice, QStringLiteral("N/A"));
    EXPECT_EQ(summary.extras, QStringLiteral("Es wurden keine Extras gewählt"));
    EXPECT_EQ(summary.shipping,
        QStringLiteral("Der Käufer trägt Versandkosten\r\nFolgende Angaben wurden gemacht:\r\n"
                       "Versandkosten: 4,9 EUR\r\nVersicherung: versichert 1,5 EUR"));
    EXPECT_FALSE(summary.fees.has_value());
}

} // namespace
