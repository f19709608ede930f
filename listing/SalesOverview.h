#pragma once

#include "store/SalesDays.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

// The figures of the sales overview, computed from the per-day sums of the downloaded lists
// for a chosen period. Weeks are ISO weeks (Monday to Sunday, week-based year) and all
// bucketing works on calendar dates, so year ends and summer time move nothing.
class SalesOverview {
public:
    enum class Period { FourWeeks, ThreeMonths, TwelveMonths, All };

    struct Bucket {
        // The first day: a Monday for weeks, the 1st for months.
        QDate start;
        QString label;
        double revenue = 0.0;
        int sold = 0;
        int unsold = 0;
        // Sold in per cent of all ended listings; 0 without endings.
        double rate() const;
    };

    struct Category {
        QString name;
        double revenue = 0.0;
        int sold = 0;
        double average() const { return sold > 0 ? revenue / sold : 0.0; }
    };

    struct Running {
        int total = 0;
        int endingToday = 0;
        int endingTomorrow = 0;
        // Ending from today to the Sunday of this week.
        int endingThisWeek = 0;
        int bids = 0;
        // What the highest bids of all running auctions add up to.
        double bidTotal = 0.0;
    };

    struct Figures {
        QDate from;
        QDate today;
        std::vector<Bucket> weeks;
        std::vector<Bucket> months;
        std::vector<Category> topCategories;
        Running running;
        double revenue = 0.0;
        int sold = 0;
        int unsold = 0;
        double average() const { return sold > 0 ? revenue / sold : 0.0; }
        double rate() const;
        // False when the account has no sold listing at all, in any period.
        bool hasSales = false;
    };

    static constexpr int TopCategoryCount = 10;

    // Reads the per-day sums and the category names at once; the categories of a period are
    // read when its figures are asked for.
    SalesOverview(SalesDays &source, int aukid);

    Figures figures(Period period, const QDate &today) const;

    // The first day a period covers, seen from today.
    QDate periodStart(Period period, const QDate &today) const;
    static QDate weekStart(const QDate &day);
    static QDate monthStart(const QDate &day);
    // "KW 1/27": the ISO week and the last two digits of its week-based year.
    static QString weekLabel(const QDate &monday);
    // "Jan 27"; German month names, not the locale's.
    static QString monthLabel(const QDate &first);
    static QString periodName(Period period);
    // What the page says for an account without any sale.
    static QString emptyText();

private:
    QString categoryName(const QString &id) const;
    Running running(const QDate &today) const;
    std::vector<Category> topCategories(const QDate &from, const QDate &today) const;

    SalesDays &m_source;
    std::vector<SalesDays::Day> m_days;
    std::map<QString, QString> m_names;
};
