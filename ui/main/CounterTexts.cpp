/*
 * Builds the German texts of the side bar, the status line and the counts above a list, reading
 * each list's row count from a ListPaging. Each side-bar item carries its shown text, a
 * description, an icon number and the number that identifies it: the five lists use 0 to 4, the
 * other entries use the constants from the header.
 */
#include "ui/main/CounterTexts.h"

#include "core/ProgramInfo.h"
#include "store/ListKinds.h"
#include "ui/main/ListPaging.h"

#include <cstdlib>

namespace CounterTexts {

namespace {
// Appends the count in parentheses, so "Laufende" with 12 gives "Laufende (12)". The text is read
// as UTF-8 so that literals with umlauts come through.
QString counted(const char *text, int count)
{
    return QString::fromUtf8(text) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}
} // namespace

std::vector<Group> sideBarGroups(const ListPaging &paging)
{
    using namespace ListKinds;
    return {
        {QStringLiteral("Meine Auktionen"),
            {{counted("Laufende", paging.count(Running)), QStringLiteral("Übersicht über laufende Auktionen"), 1, 0},
                {counted("Nicht Verkaufte", paging.count(Unsold)),
                    QStringLiteral("Übersicht über nicht verkaufte Auktionen"), 3, 1},
                {counted("Verkaufte Auktionen", paging.count(Sold)),
                    QStringLiteral("Übersicht über verkaufte Auktionen"), 3, 2},
                {counted("auf Übertragungsliste", paging.count(TransferList)),
                    QStringLiteral("Übersicht der Auktion die Übertragen werden müssen"), 11, 3},
                {counted("Artikelstamm", paging.count(ArticleMaster)),
                    QStringLiteral("Übersicht der gespeicherten Artikel"), 12, 4},
                {QStringLiteral("Übersicht"), QStringLiteral("Umsatz, Verkaufsquote und Kategorien auf einen Blick"), 3,
                    OverviewItem}}},
        {QStringLiteral("Neue Auktion"),
            {{QStringLiteral("Neuen Artikel erstellen"), QStringLiteral("Neuen Artikel"), 14, NewListingItem}}},
        {QStringLiteral("Weitere Funktionen"),
            {{QStringLiteral("CSV-Import"), QStringLiteral("Import von CSV Listen"), 11, CsvImportItem}}},
    };
}

QString statusLine(const QString &usern, const ListPaging &paging)
{
    using namespace ListKinds;
    // The counts appear in the order running, sold, unsold, transfer list, which differs from the
    // side bar's order of unsold before sold.
    return QStringLiteral("User >> ") + usern + QStringLiteral(" <<  ") + QString::number(paging.count(Running))
        + QStringLiteral(" laufende Auktionen | ") + QString::number(paging.count(Sold))
        + QStringLiteral(" verkaufte Artikel | ") + QString::number(paging.count(Unsold))
        + QStringLiteral(" nicht verkaufte Artikel | ") + QString::number(paging.count(TransferList))
        + QStringLiteral(" Artikel auf der Übertragungsliste ");
}

QString groupedNumber(int number)
{
    // The int is widened to qint64 before std::abs, so the smallest int has a positive counterpart
    // instead of overflowing.
    const QString digits = QString::number(std::abs(static_cast<qint64>(number)));
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A point goes before each digit that has a multiple of three digits after it. For
        // "1234567" (7 digits) that is before i = 1 and i = 4, giving "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    // The sign is put back in front of the grouped digits, so -3000 gives "-3.000".
    return number < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString matchText(int shown, int total, bool searching)
{
    return searching ? groupedNumber(shown) + QStringLiteral(" von ") + groupedNumber(total)
                     : groupedNumber(total) + QStringLiteral(" Artikel");
}

QString initialStatusLine()
{
    return QString::fromLatin1(ProgramInfo::ApplicationTitle)
        + QStringLiteral(": 0 Verkaufen, 0 Verkauft, 0 Nicht verkauft, 0 Übertragungsliste");
}

} // namespace CounterTexts
