/*
 * Turns a stored prepared listing into a draft for the editor. load fetches the row for the
 * editor's auction house, and draftOf copies its values over a design draft, so fields without a
 * column keep the design's values. Amounts become text through ListingSummary::amountText, and the
 * row's auction type is applied to the editor. Pictures go into both the editor's picture slots
 * and the draft. An unknown type or a missing picture does not stop the load; each becomes a
 * message in Loaded::problems.
 */
#include "listing/ListingLoad.h"

#include "listing/AuctionTypes.h"
#include "listing/ListingEditor.h"
#include "listing/ListingSummary.h"
#include "listing/PaymentChoice.h"
#include "listing/ShippingRules.h"
#include "store/DescriptionText.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"

#include <QFile>

const QString ListingLoad::PictureProblem =
    QStringLiteral("PIC-ERROR: Leider konnten nicht alle Bilder geladen werden! Versuchen Sie die Übertragung erneut!");

ListingLoad::ListingLoad(ListingEditor &editor) : m_editor(editor) {}

std::optional<ListingLoad::Loaded> ListingLoad::load(int id, Source source, const ListingDraft &design)
{
    PreparedListings listings(m_editor.database());
    const std::optional<PreparedListing> row = listings.load(id, m_editor.editorAukId());
    if (!row)
        return std::nullopt;
    return draftOf(*row, source, design);
}

ListingLoad::Loaded ListingLoad::draftOf(const PreparedListing &row, Source source, const ListingDraft &design)
{
    // Starting from the design means fields the row does not set, such as the extended shipping
    // amounts and the save target, keep the design's values.
    Loaded loaded{design, {}};
    ListingDraft &d = loaded.draft;
    d.title = row.titel;
    d.ownArticleNo = row.artnr;
    d.categoryId = QString::number(row.kategorie);
    d.quantity = QString::number(row.anzahl);
    d.description = DescriptionText::withoutGermanMarker(row.beschreibung);
    d.startPrice = ListingSummary::amountText(row.startpreis);
    d.minPrice = ListingSummary::amountText(row.minpreis);
    d.buyNowPrice = ListingSummary::amountText(row.sofortkaufpreis);
    d.conditionIndex = row.zustand;
    d.postcode = row.plz;
    d.town = row.ort;
    d.country = row.land;
    // Empties the editor's slots before filling them, so no picture of a listing loaded earlier
    // stays.
    takePictures(row, source, loaded);
    d.paymentPositions = PaymentChoice::restore(m_editor.paymentMethods(), row.zahlungsmethode);
    d.bold = row.fett != 0;
    d.highlight = row.marker != 0;
    d.topCategory = row.topkat != 0;
    d.gallery = row.galerie != 0;
    d.frontPage = row.startseite != 0;
    d.fsk18 = row.fsk == 1;
    d.taxIndex = row.mwst;
    // Runs after the category id is set: applyType replaces it with the cascade's choice, and
    // takeType puts the row's id back.
    takeType(row, loaded);
    d.durationIndex = -1;
    // Asks daysAt until it gives no value, in the duration list of the type just applied; for
    // example, row.dauer 10 with days 3, 5, 7, 10 gives index 3. A stored duration not in the list
    // leaves -1.
    for (int index = 0; m_editor.daysAt(index); ++index) {
        if (*m_editor.daysAt(index) == row.dauer) {
            d.durationIndex = index;
            break;
        }
    }
    d.buyerPays = row.versandtrager != 0;
    d.international = row.versand_int != 0;
    d.shippingCost = ListingSummary::amountText(row.versandkosten);
    d.insuranceCost = ListingSummary::amountText(row.versandkostenoption);
    d.shippingMethod = row.versandoption;
    // Costs below one unit read as "later", whatever method was chosen.
    d.costsGiven = row.versandkosten >= 1.0;
    // The insurance itself is not stored; "Im Versand enthalten" stands for it, so the
    // stored insurance cost is taken again by the next check.
    d.insuranceOption = ShippingRules::designInsurances().value(3);
    // indexOf gives -1 when the stored repetition count is not among the shape's entries, which
    // the draft reads as none.
    d.repetitionIndex = static_cast<int>(m_editor.shape().repetitionEntries.indexOf(QString::number(row.wiederholung)));
    return loaded;
}

void ListingLoad::takeType(const PreparedListing &row, Loaded &loaded)
{
    const int code = row.auktionstyp;
    // A fixed-price listing counts only when the house has festpreis 1; for any other code the
    // draft keeps the design's type, and applyType is not called.
    const bool known = code == AuctionTypes::HighestBid || code == AuctionTypes::HighestBidWithFixedPrice
        || code == AuctionTypes::ShopArticle || code == AuctionTypes::AuctionShopArticle
        || (code == AuctionTypes::FixedPrice && m_editor.session().house.festpreis == 1);
    if (!known) {
        loaded.problems << QStringLiteral("ERROR bei der Auktionstypbestimmung! Typ: ") + QString::number(code);
        return;
    }
    loaded.draft.auctionType = code;
    const QString categoryId = loaded.draft.categoryId;
    // applyType resets the category to the cascade's choice; the row's id saved just before is
    // restored next.
    m_editor.applyType(code, loaded.draft);
    loaded.draft.categoryId = categoryId;
}

void ListingLoad::takePictures(const PreparedListing &row, Source source, Loaded &loaded)
{
    const PictureFolder folder(m_editor.session().ProgramDir);
    PictureSlots &chosen = m_editor.pictures();
    for (int slot = PictureSlots::Count; slot >= 1; --slot)
        chosen.remove(slot);
    bool missing = false;
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        QString name = row.picture(slot);
        // For listings downloaded from API-server houses, the character at index 6 is dropped from
        // names longer than six characters.
        if (source == Source::Downloaded && m_editor.session().house.typ == AuctionHouse::TypApiServer
            && name.size() > 6)
            name.remove(6, 1);
        // An empty slot or a name that is no picture name is skipped, and the loop goes on; only a
        // missing file stops it.
        if (!PictureNames::isPictureName(name))
            continue;
        // The slots after a missing picture stay empty, so no later slot is filled while an
        // earlier one is not.
        if (!QFile::exists(folder.filePath(name))) {
            missing = true;
            break;
        }
        chosen.set(slot, folder.filePath(name));
        loaded.draft.pictures[static_cast<size_t>(slot - 1)] = folder.filePath(name);
    }
    // One message stands for any number of missing files.
    if (missing)
        loaded.problems << PictureProblem;
}
