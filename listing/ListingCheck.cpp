/*
 * Checks a listing draft and fills ListingValues from it, in a fixed order. It reads the type and
 * prices, then the listing data and shipping, then tests for characters the house cannot receive;
 * it applies the house's rules only in Full mode and the common rules always. Each problem becomes
 * a finding with its message and the editor page to show, and checking goes on, so one run
 * collects every finding. The draft is written back too: fixed-price and shop articles take the
 * buy-now text as their start price, and gallery and front page are cleared when the house lacks
 * them. An unreadable amount in extended shipping is not a finding: it throws AppError and ends
 * the check.
 */
#include "listing/ListingCheck.h"

#include "core/AmountText.h"
#include "core/AppError.h"
#include "core/AuctionHouse.h"
#include "listing/AuctionTypes.h"
#include "listing/ListingEditor.h"
#include "listing/PaymentChoice.h"
#include "store/Cp1252.h"

namespace {

const QString NotAvailable = QStringLiteral("N/A");
const QString StartPriceFormat = QStringLiteral("Der Startpreis weist ein ungültiges Format auf");
const QString BuyNowFormat = QStringLiteral("Der Sofortkaufpreis weist ein ungültiges Format auf");

void add(ListingCheck::Result &result, const QString &message, EditorPage page)
{
    result.findings.append({message, page});
}

// Reads an amount into target; a text that is no amount leaves target and adds the finding.
void readInto(double &target, const QString &text, const QString &finding, ListingCheck::Result &result,
    EditorPage page = EditorPage::General)
{
    // On failure target keeps whatever value it held before.
    if (const std::optional<double> amount = ListingCheck::readAmount(text))
        target = *amount;
    else
        add(result, finding, page);
}

// An amount of the extended shipping grid; a text that is no amount ends the check.
double amountOrError(const QString &text)
{
    const std::optional<double> amount = ListingCheck::readAmount(text);
    if (!amount)
        throw AppError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return *amount;
}

} // namespace

// Each message ends with CRLF, the last one included.
QString ListingCheck::Result::text() const
{
    QString text;
    for (const Finding &finding : findings)
        text += finding.message + QStringLiteral("\r\n");
    return text;
}

std::optional<EditorPage> ListingCheck::Result::frontPage() const
{
    if (findings.isEmpty())
        return std::nullopt;
    // The last finding decides the page. With a General finding and then a Description finding,
    // the editor opens on Description, so the later rule groups win.
    return findings.last().page;
}

ListingCheck::ListingCheck(const ListingEditor &editor) : m_editor(editor)
{
}

std::optional<double> ListingCheck::readAmount(const QString &text)
{
    double amount = 0;
    if (!AmountText::parse(text, &amount))
        return std::nullopt;
    return amount;
}

ListingCheck::Result ListingCheck::check(ListingDraft &draft, Mode mode, ListingValues &values) const
{
    Result result;
    values.title = draft.title;
    readTypeAndPrices(draft, values, result);
    readListingData(draft, values, result);
    checkWireCharacters(values, result);
    if (mode == Mode::Full)
        applyHouseRules(draft, values, result);
    applyCommonRules(values, result);
    return result;
}

void ListingCheck::readTypeAndPrices(ListingDraft &draft, ListingValues &values, Result &result) const
{
    // "N/A", after trimming, marks a buy-now price that was not given.
    const bool buyNowMissing = draft.buyNowPrice.trimmed() == NotAvailable;
    switch (draft.auctionType) {
    case AuctionTypes::HighestBid:
    case AuctionTypes::HighestBidWithFixedPrice:
        values.auctionTypeCode = draft.auctionType;
        readInto(values.startPrice, draft.startPrice, StartPriceFormat, result);
        break;
    case AuctionTypes::FixedPrice:
    case AuctionTypes::ShopArticle: {
        const bool shop = draft.auctionType == AuctionTypes::ShopArticle;
        values.auctionTypeCode = draft.auctionType;
        if (buyNowMissing)
            add(result,
                shop ? QStringLiteral("Bei einem Shopartikel muss der Preis trotzdem angegeben werden!")
                     : QStringLiteral("Bei einer Festpreisauktion muss der Preis trotzdem angegeben werden!"),
                EditorPage::General);
        readInto(values.startPrice, draft.buyNowPrice,
            shop ? QStringLiteral("Der Preis weist ein ungültiges Format auf") : StartPriceFormat, result);
        // The draft itself now holds the price as its start-price text, which the caller sees
        // after the check.
        draft.startPrice = draft.buyNowPrice;
        readInto(values.buyNowPrice, draft.buyNowPrice, BuyNowFormat, result);
        break;
    }
    case AuctionTypes::AuctionShopArticle:
        values.auctionTypeCode = draft.auctionType;
        // An auction-shop article also takes its start price from the buy-now field.
        readInto(values.startPrice, draft.buyNowPrice, StartPriceFormat, result);
        break;
    default:
        // An unknown type leaves auctionTypeCode and startPrice as they were and sends the editor
        // to the auction-data page.
        add(result, QStringLiteral("FEHLER bei der Bestimmung des Auktionstyps"), EditorPage::AuctionData);
        break;
    }
    // "N/A" sets the buy-now price to 0, so the buy-now rule in applyHouseRules, which needs a
    // price above 0, skips it.
    if (buyNowMissing)
        values.buyNowPrice = 0;
    else
        readInto(values.buyNowPrice, draft.buyNowPrice, BuyNowFormat, result);
    readInto(
        values.minPrice, draft.minPrice, QStringLiteral("Der Mindestpreis weist ein ungültiges Format auf"), result);
}

void ListingCheck::readListingData(ListingDraft &draft, ListingValues &values, Result &result) const
{
    bool quantityRead = false;
    // " 3 " reads as 3, but "3,5" does not read, and the rule below then tests whatever quantity
    // values held before.
    const int quantity = draft.quantity.trimmed().toInt(&quantityRead);
    if (quantityRead)
        values.quantity = quantity;
    else
        add(result, QStringLiteral("Die Anzahl weist ein ungültiges Format auf"), EditorPage::General);
    if (values.quantity < 1)
        add(result, QStringLiteral("Ihre Artikelanzahl muss mindestens 1 betragen!"), EditorPage::General);
    values.durationIndex = draft.durationIndex;
    values.ownArticleNo = draft.ownArticleNo;
    values.postcode = draft.postcode;
    values.town = draft.town;
    values.conditionIndex = draft.conditionIndex;
    const QStringList &methods = m_editor.paymentMethods();
    values.paymentText = PaymentChoice::join(methods, draft.paymentPositions);
    // An empty text yields an empty list rather than a list holding one empty entry, which split
    // would give.
    values.paymentLines = values.paymentText.isEmpty() ? QStringList() : values.paymentText.split(QLatin1Char(','));

    const AuctionHouse &house = m_editor.session().house;
    // The draft is changed here, so extras the house does not offer stay off after the check.
    if (house.galerie != 1)
        draft.gallery = false;
    if (house.startseite != 1)
        draft.frontPage = false;
    values.bold = draft.bold ? 1 : 0;
    values.highlight = draft.highlight ? 1 : 0;
    values.topCategory = draft.topCategory ? 1 : 0;
    values.gallery = draft.gallery ? 1 : 0;
    values.frontPage = draft.frontPage ? 1 : 0;
    values.fsk = draft.fsk18 ? 1 : 0;
    values.taxIndex = draft.taxIndex;
    const QStringList &repetitions = m_editor.shape().repetitionEntries;
    // An index outside the list gives 0 repetitions, and an entry that is no number also gives 0.
    values.repetitions = draft.repetitionIndex >= 0 && draft.repetitionIndex < repetitions.size()
        ? repetitions.at(draft.repetitionIndex).toInt()
        : 0;
    values.description = draft.description;

    values.buyerPays = draft.buyerPays;
    values.international = draft.international;
    values.costsGiven = draft.costsGiven;
    // Without costs given, the shipping fields of values are left untouched.
    if (draft.costsGiven)
        readShippingCosts(draft, values);
}

void ListingCheck::readShippingCosts(const ListingDraft &draft, ListingValues &values) const
{
    // In extended mode the insurance fields are cleared and only the shipping cost is kept; every
    // amount in the grid must be readable, or AppError ends the check.
    if (m_editor.extendedShipping()) {
        values.insuranceOption.clear();
        values.insuranceCost = 0;
        values.shippingCost = amountOrError(draft.shippingCost);
        // The other amounts of the grid have no column, but a typing error in them still stops the check.
        amountOrError(draft.insuranceCost);
        for (const QString &amount : draft.extendedCosts)
            amountOrError(amount);
        return;
    }
    // In the simple form an unreadable shipping or insurance cost counts as 0 and adds no finding.
    values.shippingCost = readAmount(draft.shippingCost).value_or(0);
    // An empty insurance option is stored as "0", and insuranceCost is left as it was.
    if (draft.insuranceOption.isEmpty()) {
        values.insuranceOption = QStringLiteral("0");
        return;
    }
    values.insuranceCost = readAmount(draft.insuranceCost).value_or(0);
    values.insuranceOption = draft.insuranceOption;
}

void ListingCheck::checkWireCharacters(const ListingValues &values, Result &result) const
{
    // The texts are bound by reference to the members of values, not copied.
    const struct {
        const QString &text;
        const char *field;
    } fields[] = {{values.title, "Der Titel"}, {values.ownArticleNo, "Die Artikelnummer"},
        {values.postcode, "Die Postleitzahl"}, {values.town, "Der Artikelstandort"}};
    for (const auto &field : fields) {
        const QString found = Cp1252::unencodable(field.text);
        // Each field that Cp1252::unencodable reports characters for gets its own finding, which
        // names those characters.
        if (!found.isEmpty())
            result.findings.append({QString::fromUtf8(field.field)
                    + QStringLiteral(" enthält Zeichen, die das Auktionshaus nicht empfangen kann: ") + found,
                EditorPage::General, true});
    }
}

void ListingCheck::applyHouseRules(const ListingDraft &draft, const ListingValues &values, Result &result) const
{
    const AuctionHouse &house = m_editor.session().house;
    const QString category = draft.categoryId.trimmed();
    // A blank id or "0" means no category was chosen.
    if (category.isEmpty() || category == QLatin1String("0"))
        add(result, QStringLiteral("Bitte wählen Sie eine Kategorie aus!"), EditorPage::General);
    // The country is required only for houses of TypWithCountry.
    if (house.typ == AuctionHouse::TypWithCountry && draft.country.trimmed().isEmpty())
        add(result, QStringLiteral("Bitte wählen Sie ihr Land aus!"), EditorPage::General);
    // A minimum price of 0 means none. Otherwise it must lie strictly above the start price: 5
    // with a start of 5 gives this finding.
    if (values.minPrice > 0 && !(values.minPrice > values.startPrice))
        add(result, QStringLiteral("Der Mindestpreis muss höher als der Startpreis liegen!"), EditorPage::General);
    // A buy-now price equal to the start price passes: 5 with a start of 5 gives no finding.
    if (values.buyNowPrice > 0 && values.buyNowPrice < values.startPrice)
        add(result, QStringLiteral("Der Sofortkaufpreis muss höher als der Startpreis liegen!"), EditorPage::General);
    // The limit is the house's wiedereinstellen_anz; a house allowing 3 rejects 4 and sends the
    // editor to the auction-data page.
    if (values.repetitions > house.wiedereinstellen_anz)
        add(result,
            QStringLiteral("Sie können die Wiederholungen nicht höher als %1 setzen!").arg(house.wiedereinstellen_anz),
            EditorPage::AuctionData);
    // An index below 0 means nothing was picked in the list.
    if (values.durationIndex < 0)
        add(result, QStringLiteral("Sie haben keine Laufzeitbestimmt!"), EditorPage::General);
    if (values.conditionIndex < 0)
        add(result, QStringLiteral("Bitte wählen sie den Artikelzustand!"), EditorPage::General);
    if (values.paymentText.isEmpty())
        add(result, QStringLiteral("Eine Zahlungsmethode ist pflicht!"), EditorPage::Presentation);
}

void ListingCheck::applyCommonRules(const ListingValues &values, Result &result) const
{
    // The common rules run in both modes, after every other check.
    if (values.title.isEmpty())
        add(result, QStringLiteral("Sie benötigen einen Titel für die Auktion!"), EditorPage::General);
    if (values.description.isEmpty())
        add(result, QStringLiteral("Die Artikelbeschreibung fehlt!"), EditorPage::Description);
    // Written as !(> 0) so that every value not above zero fails, NaN included.
    if (!(values.startPrice > 0))
        add(result,
            QStringLiteral("Der Startpreis muss min 0,01 ") + m_editor.session().house.MoneySymbol
                + QStringLiteral(" betragen!"),
            EditorPage::General);
    if (values.postcode.isEmpty())
        add(result, QStringLiteral("Ihre Postleitzahl lautet?"), EditorPage::General);
    if (values.town.isEmpty())
        add(result, QStringLiteral("Der Artikelstandort fehlt!"), EditorPage::General);
}
