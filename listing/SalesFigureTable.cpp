/*
 * Flattens the overview's month buckets, week buckets and top categories, in that order, into rows
 * of six text cells matching header. Amounts are formatted with the list export's amount text.
 */
#include "listing/SalesFigureTable.h"

#include "listing/ListCsvExport.h"

namespace {

void addBuckets(QList<QStringList> &rows, const QString &chart, const std::vector<SalesOverview::Bucket> &buckets)
{
    for (const SalesOverview::Bucket &bucket : buckets) {
        // The average price is revenue divided by sold, or 0 when nothing sold: a revenue of 30
        // over 4 sold gives 7.5 before formatting.
        rows.append({chart, bucket.label, ListCsvExport::amountText(bucket.revenue), QString::number(bucket.sold),
            QString::number(bucket.unsold),
            ListCsvExport::amountText(bucket.sold > 0 ? bucket.revenue / bucket.sold : 0.0)});
    }
}

} // namespace

namespace SalesFigureTable {

QStringList header()
{
    return {QStringLiteral("Diagramm"), QStringLiteral("Balken"), QStringLiteral("Umsatz"), QStringLiteral("Verkauft"),
        QStringLiteral("Nicht verkauft"), QStringLiteral("Durchschnittspreis")};
}

QList<QStringList> rows(const SalesOverview::Figures &figures)
{
    QList<QStringList> rows;
    addBuckets(rows, QStringLiteral("Umsatz pro Monat"), figures.months);
    addBuckets(rows, QStringLiteral("Umsatz pro Woche"), figures.weeks);
    for (const SalesOverview::Category &category : figures.topCategories) {
        // Category rows leave the unsold cell empty and take their average from Category::average.
        rows.append({QStringLiteral("Kategorien"), category.name, ListCsvExport::amountText(category.revenue),
            QString::number(category.sold), QString(), ListCsvExport::amountText(category.average())});
    }
    return rows;
}

} // namespace SalesFigureTable
