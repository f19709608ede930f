/*
 * Keeps one TargetField per Row and records where each takes its value from. The constructor names
 * every field and gives some a fixed default. assignByHeaders, assignColumn, assignValue and
 * remove then rewrite the source. The readers interpret the pair sourceText/sourceCode: an empty
 * sourceText means unassigned, FixedValueCode means a fixed value, and any other code is a column
 * position. GetSourceValue combines these rules into the value of one file line.
 */
#include "csvimport/ImportFields.h"

#include "core/AuctionHouse.h"

ImportFields::ImportFields(int versandangabe)
{
    AddTargetField(Titel, QStringLiteral("Titel"));
    AddTargetField(Beschreibung, QStringLiteral("Beschreibung"));
    AddTargetField(KategorieNr, QStringLiteral("Kategorie-Nr"));
    AddTargetField(Preis, QStringLiteral("Preis"));
    AddTargetField(Sofortkaufpreis, QStringLiteral("Sofortkaufpreis"));
    AddTargetField(Laufzeit, QStringLiteral("Laufzeit"));
    AddTargetField(PlzStandort, QStringLiteral("PLZ Standort"));
    AddTargetField(Standort, QStringLiteral("Standort"));
    AddTargetField(Anzahl, QStringLiteral("Anzahl"), QStringLiteral("1"));
    AddTargetField(Zustand, QStringLiteral("Zustand"), QStringLiteral("1"));
    AddTargetField(Bild1, QStringLiteral("Bild1"));
    AddTargetField(Bild2, QStringLiteral("Bild2"));
    AddTargetField(Bild3, QStringLiteral("Bild3"));
    AddTargetField(Zahlungsweise, QStringLiteral("Zahlungsweise"), QStringLiteral("Siehe Beschreibung"));
    AddTargetField(KaeuferTraegtVersand, QStringLiteral("Käufer trägt versand?"), QStringLiteral("1"));
    AddTargetField(IntVersand, QStringLiteral("int. Versand?"), QStringLiteral("0"));
    AddTargetField(Fettschrift, QStringLiteral("Fettschrift"), QStringLiteral("0"));
    AddTargetField(Textmarker, QStringLiteral("Textmarker"), QStringLiteral("0"));
    AddTargetField(Topkategorie, QStringLiteral("Topkategorie"), QStringLiteral("0"));
    AddTargetField(Galerie, QStringLiteral("Galerie"), QStringLiteral("0"));
    AddTargetField(Startseite, QStringLiteral("Startseite"), QStringLiteral("0"));
    AddTargetField(AutomatischEinstellen, QStringLiteral("Automatisch einstellen"), QStringLiteral("0"));
    AddTargetField(Fsk, QStringLiteral("FSK (0 oder 1)"), QStringLiteral("0"));
    AddTargetField(Versandkosten, QStringLiteral("Versandkosten"), QStringLiteral("0"));
    // The name given here is also what rowNamed and assignByHeaders match headers against, so it
    // changes which header is picked up automatically.
    if (versandangabe == AuctionHouse::ShippingInformation)
        AddTargetField(Versandart, QStringLiteral("Versandart (Text)"), QStringLiteral("Kein Versand, nur Abholung"));
    else
        AddTargetField(Versandart, QStringLiteral("Versandanbieter"), QStringLiteral("DHL"));
    AddTargetField(Artnr, QStringLiteral("Artnr"), QStringLiteral("0"));
    AddTargetField(MwSt, QStringLiteral("MwSt(Auswahl)"), QStringLiteral("0"));
}

void ImportFields::AddTargetField(Row row, const QString &name, const QString &fixed)
{
    // A non-empty default makes the field start with a fixed value. An empty one leaves both
    // source texts empty, so the field starts unassigned.
    m_fields[row] = {name, fixed, fixed.isEmpty() ? QString() : QString::fromLatin1(FixedValueCode)};
}

int ImportFields::rowNamed(const QString &name) const
{
    // The first field whose name is exactly equal, case included, wins.
    for (int row = 0; row < Count; ++row) {
        if (field(row).name == name)
            return row;
    }
    return -1;
}

void ImportFields::assignByHeaders(const QStringList &headers, const QList<int> &keep)
{
    for (int position = 0; position < headers.size(); ++position) {
        // Only the lookup uses the trimmed header; the stored sourceText keeps the header as
        // written. When two columns carry the same name, the later column overwrites the earlier
        // one. Fields in keep are never touched.
        const int row = rowNamed(headers.at(position).trimmed());
        if (row >= 0 && !keep.contains(row))
            assignColumn(row, position, headers.at(position));
    }
}

void ImportFields::assignColumn(int row, int position, const QString &headerName)
{
    TargetField &target = m_fields[static_cast<size_t>(row)];
    // With an empty header name the field still counts as unassigned, because isUnassigned looks
    // only at sourceText.
    target.sourceText = headerName;
    target.sourceCode = QString::number(position);
}

void ImportFields::remove(int row)
{
    TargetField &target = m_fields[static_cast<size_t>(row)];
    target.sourceText.clear();
    target.sourceCode.clear();
}

void ImportFields::assignValue(int row, const QString &value)
{
    TargetField &target = m_fields[static_cast<size_t>(row)];
    // An empty value leaves the field unassigned for the same reason, even though the code says
    // fixed.
    target.sourceText = value;
    target.sourceCode = QString::fromLatin1(FixedValueCode);
}

bool ImportFields::isUnassigned(int row) const
{
    return field(row).sourceText.isEmpty();
}

bool ImportFields::hasFixedValue(int row) const
{
    return !isUnassigned(row) && field(row).sourceCode == QLatin1String(FixedValueCode);
}

int ImportFields::columnPosition(int row) const
{
    if (isUnassigned(row) || hasFixedValue(row))
        return -1;
    bool ok = false;
    const int position = field(row).sourceCode.toInt(&ok);
    // A code that is not a number, or is negative, gives -1.
    return ok && position >= 0 ? position : -1;
}

QString ImportFields::GetSourceValue(int row, const QStringList &line) const
{
    if (hasFixedValue(row))
        return field(row).sourceText;
    const int position = columnPosition(row);
    // A line shorter than the assigned position yields the empty text rather than an error.
    return position >= 0 && position < line.size() ? line.at(position) : QString();
}
