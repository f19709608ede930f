/*
 * Converts a choice of payment positions to the stored comma-joined text, and back by finding
 * names in that text.
 */
#include "listing/PaymentChoice.h"

#include <algorithm>

namespace PaymentChoice {

QString join(const QStringList &names, QList<int> positions)
{
    // Sorting puts names in list order whatever order they were picked in: names A,B,C with
    // positions 2,0 give "A,C".
    std::sort(positions.begin(), positions.end());
    QStringList chosen;
    for (int position : positions) {
        if (position >= 0 && position < names.size())
            chosen << names.at(position);
    }
    return chosen.join(QLatin1Char(','));
}

QList<int> restore(const QStringList &names, const QString &stored)
{
    QList<int> positions;
    const int count = std::min<int>(static_cast<int>(names.size()), RestorablePositions);
    for (int i = 0; i < count; ++i) {
        // Empty names are skipped, since every text contains the empty string.
        if (!names.at(i).isEmpty() && stored.contains(names.at(i), Qt::CaseSensitive))
            positions << i;
    }
    return positions;
}

} // namespace PaymentChoice
