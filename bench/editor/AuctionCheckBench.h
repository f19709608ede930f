#pragma once

#include <QString>

class FastestTimeReporter;

// The rounds of "Auktions-Check" in the editor benchmark: the check over 1,000 imported
// listings, the bare loop below it and one editor window per listing above it.
namespace AuctionCheckBench {

// Registers the rounds; the listings are imported into a folder below the given one
// when the first round runs.
void registerRounds(const QString &folder);
// Per listing: the bare loop, the check and one window, and their ratios.
void printSummary(const FastestTimeReporter &reporter);

} // namespace AuctionCheckBench
