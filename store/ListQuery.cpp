/*
 * Turns a ListQuery into SQL fragments: the clicked column index picks a field and a comparison
 * kind from the list kind's column table, and the search words become a full-text expression of
 * quoted prefix terms that Listings matches against its search table.
 */
#include "store/ListQuery.h"

#include "store/ListKinds.h"

#include <QStringList>
#include <algorithm>

namespace {

enum class Sorted { Text, Number, Time, Type };

struct SortColumn {
    const char *field;
    Sorted as;
};

// The columns of each list in their order, with the field a click on them sorts by.
QList<SortColumn> sortColumns(int listKind)
{
    switch (listKind) {
    case ListKinds::Running:
        return {{"titel", Sorted::Text}, {"anzahl", Sorted::Number}, {"auktionstyp", Sorted::Type},
            {"startpreis", Sorted::Number}, {"sofortkaufpreis", Sorted::Number}, {"ende", Sorted::Time},
            {"ende", Sorted::Time}};
    case ListKinds::Sold:
        return {{"titel", Sorted::Text}, {"anzahl", Sorted::Number}, {"auktionstyp", Sorted::Type},
            {"startpreis", Sorted::Number}, {"gebote", Sorted::Number}, {"gebotspreis", Sorted::Number},
            {"sofortkaufpreis", Sorted::Number}, {"ende", Sorted::Time}};
    case ListKinds::Unsold:
        return {{"titel", Sorted::Text}, {"anzahl", Sorted::Number}, {"auktionstyp", Sorted::Type},
            {"startpreis", Sorted::Number}, {"sofortkaufpreis", Sorted::Number}, {"ende", Sorted::Time}};
    default:
        return {{"titel", Sorted::Text}, {"anzahl", Sorted::Number}, {"auktionstyp", Sorted::Type},
            {"startpreis", Sorted::Number}, {"sofortkaufpreis", Sorted::Number}, {"dauer", Sorted::Number}};
    }
}

QString quoted(const char *field)
{
    return QLatin1Char('`') + QLatin1String(field) + QLatin1Char('`');
}

// The type column sorts by the text it shows.
QString typeTextKey()
{
    return QStringLiteral("CASE `auktionstyp` WHEN 1 THEN 'hochstgebot' WHEN 2 THEN 'festpreis' "
                          "WHEN 3 THEN 'hochstgebot/festpreis' WHEN 4 THEN 'shop-artikel' "
                          "WHEN 100 THEN 'auktions-shop-artikel' ELSE 'zz' END");
}

QString keyOf(const SortColumn &column)
{
    switch (column.as) {
    case Sorted::Text:
        return ListQuery::sortKeyExpression(quoted(column.field));
    case Sorted::Number:
        // Cast so numbers compare by value: 9 before 10, where text would put 10 first.
        return QStringLiteral("CAST(%1 AS REAL)").arg(quoted(column.field));
    case Sorted::Type:
        return typeTextKey();
    case Sorted::Time:
        break;
    }
    // Stored as "yyyy-MM-dd HH:mm:ss": the text sorts as the time.
    return quoted(column.field);
}

// A search word as a quoted prefix term; empty when it holds no letter or digit.
QString prefixTerm(QString word)
{
    word.remove(QLatin1Char('"'));
    const bool searchable = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    return searchable ? QLatin1Char('"') + word + QStringLiteral("\"*") : QString();
}

} // namespace

void ListQuery::sortBy(int column)
{
    // Clicking column 2 twice gives descending; then clicking column 3 starts ascending.
    descending = column == sortColumn ? !descending : false;
    sortColumn = column;
}

QString ListQuery::matchExpression() const
{
    QStringList terms;
    for (const QString &word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString term = prefixTerm(word.trimmed());
        if (!term.isEmpty())
            terms.append(term);
    }
    // Space-separated terms must all match in a full-text query.
    return terms.join(QLatin1Char(' '));
}

QString ListQuery::orderBy(int listKind) const
{
    const QList<SortColumn> columns = sortColumns(listKind);
    // Out of range, including -1, the prepared lists fall back to title order and the downloaded
    // ones to end time.
    if (sortColumn < 0 || sortColumn >= columns.size())
        return ListKinds::isPrepared(listKind) ? QStringLiteral("`titel` ASC") : QStringLiteral("`ende` ASC");
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Equal keys keep the order in which the listings were stored, in either direction.
    return keyOf(columns.at(sortColumn)) + direction + QStringLiteral(", `id`") + direction;
}

QString ListQuery::sortKeyExpression(const QString &column)
{
    // For column `titel` the first fold wraps the key as
    // replace(lower(coalesce(`titel`,'')),'ä','a'), and each further pair wraps it again; coalesce
    // lets NULL sort as empty text.
    QString key = QStringLiteral("lower(coalesce(%1,''))").arg(column);
    // SQLite's lower() changes only A to Z.
    static const char *const Folds[][2] = {{"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"Ä", "a"}, {"Ö", "o"}, {"Ü", "u"},
        {"ß", "ss"}, {"é", "e"}, {"è", "e"}, {"É", "e"}};
    for (const auto &fold : Folds)
        key = QStringLiteral("replace(%1,'%2','%3')").arg(key, QString::fromUtf8(fold[0]), QLatin1String(fold[1]));
    return key;
}
