/*
 * Keeps the editor state for one auction house and changes the draft wherever a choice forces a
 * change. setUp reads the house's lists once, then applyType sets the durations, the quantity
 * field and the category table for an auction type. After applyType and chooseSearchHit, the
 * draft's category id is the cascade's choice. The duration list is read again only when the type
 * switches between shop and non-shop durations. The category search is loaded again only when the
 * cascade's table has changed.
 */
#include "listing/ListingEditor.h"

#include "store/Categories.h"
#include "listing/CapabilityRules.h"
#include "listing/QuantityRule.h"

ListingEditor::ListingEditor(AccountSession session, Database &db)
    : m_session(std::move(session)), m_db(db), m_lists(db, m_session.house.aukid), m_cascade(db, m_session.house.aukid)
{
    m_shape = CapabilityRules::shapeFor(m_session.house);
}

void ListingEditor::setUp(ListingDraft &draft, bool newListing)
{
    // Only a new listing takes the account's location; a loaded listing keeps its own postcode and
    // town.
    if (newListing) {
        if (const auto location = m_lists.accountLocation(m_session.uid)) {
            draft.postcode = location->plz;
            draft.town = location->ort;
        }
    }
    // The countries are read only when the shape shows that field; otherwise the list stays empty.
    m_countries = m_shape.countryShown ? m_lists.countries() : QStringList();
    m_payments = m_lists.paymentMethods();
    m_cascade.fillFirstLevel();
    // Runs last, so the draft's type sets durations, quantity and category table on lists that are
    // already read.
    applyType(draft.auctionType, draft);
}

QStringList ListingEditor::durationNames() const
{
    QStringList names;
    for (const MasterDataLists::Duration &duration : m_durations)
        names << duration.bez;
    return names;
}

std::optional<int> ListingEditor::daysAt(int index) const
{
    // A negative position or one past the end gives no value; ListingLoad stops its search loop on
    // that.
    if (index < 0 || index >= static_cast<int>(m_durations.size()))
        return std::nullopt;
    return m_durations[static_cast<size_t>(index)].tage;
}

ShippingRules::Panel ListingEditor::shippingPanel() const
{
    return ShippingRules::panelForMode(m_session.house.versandangabe);
}

void ListingEditor::fillDurations(bool shop, ListingDraft &draft)
{
    // Reads again only when the kind of durations changes or nothing is loaded yet; switching
    // between two shop types keeps the list and the chosen position.
    if (shop == m_shopDurations && !m_durations.empty())
        return;
    m_durations = m_lists.durations(shop);
    m_shopDurations = shop;
    // A position beyond the new list is cleared; for example, index 7 with five durations becomes
    // -1. A smaller position is kept as it is.
    if (draft.durationIndex >= static_cast<int>(m_durations.size()))
        draft.durationIndex = -1;
}

const AuctionTypes::Layout &ListingEditor::applyType(int code, ListingDraft &draft)
{
    const AuctionTypes::Layout &layout = AuctionTypes::layoutFor(code);
    draft.auctionType = layout.code;
    fillDurations(layout.shopDurations, draft);
    // The rule gets the previous enabled state and text and returns both, and both are stored
    // back.
    const QuantityRule::State quantity = QuantityRule::apply(
        layout.quantity, editorAukId(), m_session.house.mehrfach_festpreis, {m_quantityEnabled, draft.quantity});
    m_quantityEnabled = quantity.enabled;
    draft.quantity = quantity.text;
    m_cascade.setTable(layout.categoryTable);
    // The draft's category now follows the cascade; a caller that must keep a stored id puts it
    // back afterwards, as ListingLoad::takeType does.
    draft.categoryId = m_cascade.chosenId();
    return layout;
}

bool ListingEditor::minPriceShownFor(const AuctionTypes::Layout &layout) const
{
    return layout.minPriceFollowsHouse && m_shape.minPriceShown;
}

CategorySearch &ListingEditor::search()
{
    // Loads on first use, or when the cascade's table differs from the table the search was loaded
    // for.
    if (!m_search.isLoaded() || m_searchTable != m_cascade.table()) {
        m_searchTable = m_cascade.table();
        m_search.load(Categories(m_db, m_searchTable, editorAukId()).all());
    }
    return m_search;
}

bool ListingEditor::chooseSearchHit(const CategorySearch::Hit &hit, ListingDraft &draft)
{
    // The draft takes the cascade's chosen id even when the path was not reached to its end; the
    // returned flag tells whether it was.
    const bool reached = m_cascade.pickPath(hit.idsFromTop);
    draft.categoryId = m_cascade.chosenId();
    return reached;
}
