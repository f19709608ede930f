/*
 * Holds one fixed layout row per auction type and looks the rows up by the stored code.
 */
#include "listing/AuctionTypes.h"

namespace AuctionTypes {

namespace {

using Table = Categories::Table;

const std::array<Layout, 5> &layouts()
{
    // The row fields follow the declaration order: code, buy-now field, quantity kind, start
    // price, minimum price, category table, shop durations. The auction-shop article leaves the
    // buy-now field as it is.
    static const std::array<Layout, 5> table{{
        {HighestBid, false, QuantityKind::Auction, true, true, Table::Categories, false},
        {FixedPrice, true, QuantityKind::FixedPrice, false, false, Table::Categories, false},
        {HighestBidWithFixedPrice, true, QuantityKind::Auction, true, true, Table::Categories, false},
        {ShopArticle, true, QuantityKind::FixedPrice, false, false, Table::Categories, true},
        {AuctionShopArticle, std::nullopt, QuantityKind::Unchanged, false, false, Table::AuctionsShop, true},
    }};
    return table;
}

} // namespace

const std::array<Code, 5> &all()
{
    static const std::array<Code, 5> codes{HighestBid, FixedPrice, HighestBidWithFixedPrice, ShopArticle,
                                           AuctionShopArticle};
    return codes;
}

const Layout &layoutFor(int code)
{
    for (const Layout &layout : layouts()) {
        if (layout.code == code)
            return layout;
    }
    // Any unknown code, such as 0 or 5, gets the highest-bid layout.
    return layouts().front();
}

} // namespace AuctionTypes
