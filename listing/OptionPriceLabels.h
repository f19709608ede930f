#pragma once

#include "store/FeeTables.h"

#include <QString>
#include <vector>

// The price text shown beside each paid extra and picture slot, from the auction house's
// extra prices. Which control shows which extra is the window's business.
class OptionPriceLabels {
public:
    // The ids of the auction house's extra prices.
    enum Extra {
        Bold = 1,
        Highlight = 2,
        TopCategory = 3,
        SecondPicture = 4,
        ThirdPicture = 5,
        Gallery = 6,
        FrontPage = 7,
    };

    struct Label {
        Extra extra;
        QString text;
    };

    // The label of the first picture, which is always free.
    static const QString FirstPictureText;

    // One label per row with a known extra id and a price that is a number.
    static std::vector<Label> labelsFor(const std::vector<FeeTables::ExtraPrice> &prices, const QString &moneySymbol);
};
