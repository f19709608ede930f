#pragma once

#include "listing/SalesOverview.h"

#include <QList>
#include <QStringList>

// The figures behind the overview's charts as one table for the list export: a row per
// bar of each chart, named by its chart, with amounts as the export writes them.
namespace SalesFigureTable {

QStringList header();
QList<QStringList> rows(const SalesOverview::Figures &figures);

} // namespace SalesFigureTable
