/*
 * Builds one PreparedListing from a file line by following the field assignments in ImportFields.
 * Text fields pass through CleanText; numeric fields go through whole or price, which raise
 * AppError through fail, naming the file line and the target field. check runs the same numeric
 * conversions on a throwaway row so that a whole file can be validated first. columnsChecked tells
 * the reader which columns that pass needs decoded. The builder holds the ImportFields by
 * reference, so they must outlive it.
 */
#include "csvimport/ListingRowBuilder.h"

#include "core/AppError.h"
#include "core/AuctionHouse.h"
#include "csvimport/CsvValues.h"
#include "store/Cp1252.h"

namespace {

// The fields whose text goes to the auction house as it stands, in Windows-1252; the
// description goes as HTML, where any character can be written.
constexpr ImportFields::Row PlainFields[] = {ImportFields::Titel, ImportFields::Artnr, ImportFields::PlzStandort,
    ImportFields::Standort, ImportFields::Zahlungsweise, ImportFields::Versandart};

} // namespace

ListingRowBuilder::ListingRowBuilder(const ImportFields &fields, Settings settings)
    : m_fields(fields), m_settings(std::move(settings))
{
}

void ListingRowBuilder::numbers(const CsvTable::Line &line, PreparedListing &row) const
{
    using F = ImportFields;
    // Only these four fields fall back to 0 when they hold no digits. Every other numeric field
    // raises AppError when it is empty or unassigned, Versandkosten included. The fixed defaults
    // from ImportFields usually supply those values.
    row.kategorie = wholeOrZero(F::KategorieNr, line);
    row.startpreis = priceOrZero(F::Preis, line);
    row.auktionstyp = m_settings.auctionType;
    row.dauer = wholeOrZero(F::Laufzeit, line);
    row.sofortkaufpreis = priceOrZero(F::Sofortkaufpreis, line);
    row.zustand = whole(F::Zustand, line);
    row.versandkosten = price(F::Versandkosten, line);
    // The option repeats the shipping cost only for ShippingInformation and is 0 otherwise.
    row.versandkostenoption = m_settings.versandangabe == AuctionHouse::ShippingInformation ? row.versandkosten : 0.0;
    row.anzahl = whole(F::Anzahl, line);
    row.versand_int = whole(F::IntVersand, line);
    row.fett = whole(F::Fettschrift, line);
    row.marker = whole(F::Textmarker, line);
    row.topkat = whole(F::Topkategorie, line);
    row.galerie = whole(F::Galerie, line);
    row.startseite = whole(F::Startseite, line);
    row.versandtrager = whole(F::KaeuferTraegtVersand, line);
    row.wiederholung = whole(F::AutomatischEinstellen, line);
    row.fsk = whole(F::Fsk, line);
    row.mwst = whole(F::MwSt, line);
}

PreparedListing ListingRowBuilder::build(const CsvTable::Line &line) const
{
    using F = ImportFields;
    PreparedListing row;
    row.artliste = ListKinds::TransferList;
    row.status = ListingStatus::Imported;
    // The texts are taken first and the numbers last. Because numbers may throw, a failing line
    // never yields a half-filled row.
    row.titel = title(line);
    row.beschreibung = text(F::Beschreibung, line);
    row.ort = text(F::Standort, line);
    row.plz = text(F::PlzStandort, line);
    row.zahlungsmethode = text(F::Zahlungsweise, line);
    row.artnr = text(F::Artnr, line);
    row.versandoption = text(F::Versandart, line);
    numbers(line, row);
    return row;
}

void ListingRowBuilder::check(const CsvTable::Line &line) const
{
    PreparedListing row;
    // The row is discarded; only the exceptions matter. The description is never read here, which
    // is why columnsChecked can leave its column undecoded.
    numbers(line, row);
}

std::array<QString, 3> ListingRowBuilder::pictureSources(const CsvTable::Line &line) const
{
    return {text(ImportFields::Bild1, line), text(ImportFields::Bild2, line), text(ImportFields::Bild3, line)};
}

QStringList ListingRowBuilder::wireFindings(const CsvTable::Line &line) const
{
    QStringList findings;
    for (const ImportFields::Row field : PlainFields) {
        // A non-empty result holds the characters the auction house cannot receive, and each such
        // field adds one finding.
        const QString found = Cp1252::unencodable(text(field, line));
        if (!found.isEmpty())
            findings.append(QStringLiteral("Zeile %1, %2: Zeichen %3 kann das Auktionshaus nicht empfangen.")
                                .arg(line.fileLine)
                                .arg(m_fields.field(field).name, found));
    }
    return findings;
}

std::vector<bool> ListingRowBuilder::columnsChecked(int columnCount) const
{
    // A negative count gives an empty vector, and positions at or beyond columnCount are ignored.
    std::vector<bool> wanted(static_cast<size_t>(std::max(columnCount, 0)), false);
    for (int row = 0; row < m_fields.count(); ++row) {
        const int column = m_fields.columnPosition(row);
        // Beschreibung is skipped because neither check nor wireFindings reads it; the picture
        // columns count as read.
        if (row != ImportFields::Beschreibung && column >= 0 && column < columnCount)
            wanted[static_cast<size_t>(column)] = true;
    }
    return wanted;
}

QString ListingRowBuilder::text(int row, const CsvTable::Line &line) const
{
    return CsvValues::CleanText(m_fields.GetSourceValue(row, line.fields));
}

QString ListingRowBuilder::title(const CsvTable::Line &line) const
{
    const QString cleaned = text(ImportFields::Titel, line);
    // The length is counted in UTF-16 units. Worked example: 300 units with a high surrogate at
    // index 254 keep only 254 units, so the pair is dropped whole.
    if (cleaned.size() <= MaxTitleLength)
        return cleaned;
    // A character outside the basic plane is not cut in half.
    const bool splitsPair = cleaned.at(MaxTitleLength - 1).isHighSurrogate();
    return cleaned.left(splitsPair ? MaxTitleLength - 1 : MaxTitleLength);
}

int ListingRowBuilder::whole(int row, const CsvTable::Line &line) const
{
    const QString value = m_fields.GetSourceValue(row, line.fields);
    const std::optional<int> number = CsvValues::wholeNumber(value);
    // fail never returns, so the dereference below is reached only when the conversion succeeded.
    if (!number)
        fail(row, line, QStringLiteral("Der Wert „%1“ ist keine Zahl.").arg(value));
    return *number;
}

int ListingRowBuilder::wholeOrZero(int row, const CsvTable::Line &line) const
{
    const QString value = m_fields.GetSourceValue(row, line.fields);
    // Text without any digit, empty or not, counts as 0. "12x" still goes to whole and reads 12.
    if (CsvValues::FilterDigits(value, false, QString()).isEmpty())
        return 0;
    return whole(row, line);
}

double ListingRowBuilder::price(int row, const CsvTable::Line &line) const
{
    const QString value = m_fields.GetSourceValue(row, line.fields);
    const QString &decimal = m_settings.decimalSeparator;
    const std::optional<double> amount = CsvValues::price(value, decimal);
    if (amount)
        return *amount;
    const QString other = CsvValues::otherDecimalSeparator(decimal);
    // When the other separator would read the value, the more helpful message is raised. Worked
    // example: "12.50" with "," fails here, but parses with ".", so the user is asked whether the
    // file uses ".". Because fail does not return, the general message below is used only
    // otherwise.
    if (!other.isEmpty() && CsvValues::price(value, other))
        fail(row, line,
            QStringLiteral("Der Preis „%1“ passt nicht zur Dezimaltrennung „%2“. Ist die Datei mit der "
                           "Dezimaltrennung „%3“ geschrieben?")
                .arg(value, decimal, other));
    fail(row, line, QStringLiteral("Der Wert „%1“ ist kein Preis mit der Dezimaltrennung „%2“.").arg(value, decimal));
}

double ListingRowBuilder::priceOrZero(int row, const CsvTable::Line &line) const
{
    const QString value = m_fields.GetSourceValue(row, line.fields);
    if (CsvValues::FilterDigits(value, false, QString()).isEmpty())
        return 0.0;
    return price(row, line);
}

void ListingRowBuilder::fail(int row, const CsvTable::Line &line, const QString &problem) const
{
    // The text tells the user that nothing was saved: one bad line stops the whole import.
    throw AppError(QStringLiteral("Zeile %1, %2: %3\r\nDer Import wurde abgebrochen, es wurde kein Artikel "
                                  "gespeichert.")
                       .arg(line.fileLine)
                       .arg(m_fields.field(row).name, problem));
}
