/*
 * Builds sales figures for a chosen period from the per-day rows of a SalesDays source. Each day's
 * counts go into week and month buckets spanning the period and into the period's totals, while
 * running listings feed only the running figures. The constructor asks the source once for days
 * and category names; topCategories asks it again on each call. Periods start at a week or month
 * boundary, and a day's bucket is found by binary search on the buckets' start dates.
 */
#include "listing/SalesOverview.h"

#include "store/ListKinds.h"

#include <algorithm>
#include <array>

namespace {

using Bucket = SalesOverview::Bucket;

// Buckets from the one holding `from` up to the one holding `today`, keyed by their start.
template <typename StartOf, typename Next, typename Label>
std::vector<Bucket> emptyBuckets(const QDate &from, const QDate &today, StartOf startOf, Next next, Label label)
{
    std::vector<Bucket> buckets;
    // For months starting mid-month, the first bucket begins on that month's first day. The loop
    // ends once a start passes today, so the bucket holding today comes last.
    for (QDate start = startOf(from); start <= today; start = next(start)) {
        Bucket bucket;
        bucket.start = start;
        bucket.label = label(start);
        buckets.push_back(bucket);
    }
    return buckets;
}

// The bucket holding day; buckets are sorted by start.
Bucket *bucketOf(std::vector<Bucket> &buckets, const QDate &day)
{
    // upper_bound finds the first bucket starting after day, and the one before it holds the day;
    // a day before the first bucket gives null. This needs the buckets sorted by start, which
    // emptyBuckets produces.
    auto after = std::upper_bound(
        buckets.begin(), buckets.end(), day, [](const QDate &d, const Bucket &bucket) { return d < bucket.start; });
    if (after == buckets.begin())
        return nullptr;
    return &*(after - 1);
}

void add(Bucket &bucket, const SalesDays::Day &day)
{
    // Kinds other than Sold and Unsold add nothing to a bucket.
    if (day.listKind == ListKinds::Sold) {
        bucket.revenue += day.amount;
        bucket.sold += day.count;
    } else if (day.listKind == ListKinds::Unsold) {
        bucket.unsold += day.count;
    }
}

double percent(int part, int whole)
{
    // An empty whole gives 0 instead of dividing by zero; 3 sold and 1 unsold give 75.
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

} // namespace

double SalesOverview::Bucket::rate() const
{
    return percent(sold, sold + unsold);
}

double SalesOverview::Figures::rate() const
{
    return percent(sold, sold + unsold);
}

SalesOverview::SalesOverview(SalesDays &source, int aukid)
    : m_source(source), m_days(source.days()), m_names(source.categoryNames(aukid))
{
}

QDate SalesOverview::weekStart(const QDate &day)
{
    // Qt numbers the days Monday 1 to Sunday 7, so a Wednesday moves back 2 days and a Sunday back
    // 6 to its week's Monday.
    return day.addDays(1 - day.dayOfWeek());
}

QDate SalesOverview::monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QString SalesOverview::weekLabel(const QDate &monday)
{
    int year = 0;
    // weekNumber gives the ISO week and fills year with that week's ISO year, which can differ
    // from the calendar year near the turn of the year. The year prints as two digits: week 3 of a
    // year ending in 05 gives "KW 3/05".
    const int week = monday.weekNumber(&year);
    return QStringLiteral("KW %1/%2").arg(week).arg(year % 100, 2, 10, QLatin1Char('0'));
}

QString SalesOverview::monthLabel(const QDate &first)
{
    static const std::array<const char *, 12> names{
        "Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return QString::fromUtf8(names[static_cast<size_t>(first.month() - 1)]) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(first.year() % 100, 2, 10, QLatin1Char('0'));
}

QString SalesOverview::periodName(Period period)
{
    switch (period) {
    case Period::FourWeeks:
        return QStringLiteral("Letzte 4 Wochen");
    case Period::ThreeMonths:
        return QStringLiteral("Letzte 3 Monate");
    case Period::TwelveMonths:
        return QStringLiteral("Letzte 12 Monate");
    case Period::All:
        break;
    }
    return QStringLiteral("Gesamter Zeitraum");
}

QString SalesOverview::emptyText()
{
    return QStringLiteral("Für dieses Konto gibt es noch keine verkauften Artikel. Nach der nächsten "
                          "\"Übertragung\" erscheinen hier Umsatz, Verkaufsquote und Kategorien.");
}

QDate SalesOverview::periodStart(Period period, const QDate &today) const
{
    switch (period) {
    case Period::FourWeeks:
        // Four weeks counting the current one: this week's Monday and the three weeks before it.
        return weekStart(today).addDays(-21);
    case Period::ThreeMonths:
        // Three months counting the current one, from the first day of the month two months back.
        return monthStart(today).addMonths(-2);
    case Period::TwelveMonths:
        return monthStart(today).addMonths(-11);
    case Period::All:
        break;
    }
    // The whole period starts at the earliest non-running day, or at today when there is none.
    QDate first = today;
    for (const SalesDays::Day &day : m_days) {
        if (day.listKind != ListKinds::Running && day.day < first)
            first = day.day;
    }
    return first;
}

QString SalesOverview::categoryName(const QString &id) const
{
    // An empty id and "0" both mean no category; an id missing from the names shows as "Kategorie"
    // followed by the id.
    if (id.isEmpty() || id == QLatin1String("0"))
        return QStringLiteral("ohne Kategorie");
    const auto found = m_names.find(id);
    return found != m_names.end() ? found->second : QStringLiteral("Kategorie ") + id;
}

SalesOverview::Running SalesOverview::running(const QDate &today) const
{
    Running running;
    const QDate sunday = weekStart(today).addDays(6);
    for (const SalesDays::Day &day : m_days) {
        if (day.listKind != ListKinds::Running)
            continue;
        running.total += day.count;
        running.bids += day.bids;
        running.bidTotal += day.bidAmount;
        if (day.day == today)
            running.endingToday += day.count;
        if (day.day == today.addDays(1))
            running.endingTomorrow += day.count;
        // The week count runs from today to this week's Sunday, so days earlier in the week are
        // left out.
        if (day.day >= today && day.day <= sunday)
            running.endingThisWeek += day.count;
    }
    return running;
}

std::vector<SalesOverview::Category> SalesOverview::topCategories(const QDate &from, const QDate &today) const
{
    std::vector<Category> categories;
    for (const SalesDays::Category &sold : m_source.soldPerCategory(from, today))
        categories.push_back({categoryName(sold.id), sold.amount, sold.sold});
    std::sort(categories.begin(), categories.end(), [](const Category &a, const Category &b) {
        // Highest revenue comes first, and equal revenue is ordered by name, so the order does not
        // depend on the source's order. The list is then cut to TopCategoryCount.
        return a.revenue != b.revenue ? a.revenue > b.revenue : a.name < b.name;
    });
    if (categories.size() > TopCategoryCount)
        categories.resize(TopCategoryCount);
    return categories;
}

SalesOverview::Figures SalesOverview::figures(Period period, const QDate &today) const
{
    Figures figures;
    figures.today = today;
    figures.from = periodStart(period, today);
    figures.weeks = emptyBuckets(
        figures.from, today, &SalesOverview::weekStart, [](const QDate &d) { return d.addDays(7); },
        &SalesOverview::weekLabel);
    figures.months = emptyBuckets(
        figures.from, today, &SalesOverview::monthStart, [](const QDate &d) { return d.addMonths(1); },
        &SalesOverview::monthLabel);
    for (const SalesDays::Day &day : m_days) {
        if (day.listKind == ListKinds::Sold)
            figures.hasSales = true;
        if (day.listKind == ListKinds::Running || day.day < figures.from || day.day > today)
            continue;
        if (Bucket *week = bucketOf(figures.weeks, day.day))
            add(*week, day);
        if (Bucket *month = bucketOf(figures.months, day.day))
            add(*month, day);
        if (day.listKind == ListKinds::Sold) {
            figures.revenue += day.amount;
            figures.sold += day.count;
        } else {
            // Every kind other than Sold that passes the filter adds to the period's unsold count.
            figures.unsold += day.count;
        }
    }
    figures.topCategories = topCategories(figures.from, today);
    figures.running = running(today);
    return figures;
}
