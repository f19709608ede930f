/*
 * Defines the column table of PreparedListing as name, member pointer and update flag, and uses it
 * for picture slot access and member-wise equality. The SQL builders in PreparedListings read the
 * same list, so its order is the order of both the column names and the bound values.
 */
#include "store/PreparedListing.h"

using Row = PreparedListing;

const std::vector<Row::Column> &Row::columns()
{
    // Built once, on the first call. userID, aukID and artliste are kept on update; aukID selects
    // the row in the WHERE clause instead.
    static const std::vector<Column> list{
        {"userID", &Row::userID, true},
        {"aukID", &Row::aukID, true},
        {"artliste", &Row::artliste, true},
        {"status", &Row::status},
        {"titel", &Row::titel},
        {"beschreibung", &Row::beschreibung},
        {"kategorie", &Row::kategorie},
        {"auktionstyp", &Row::auktionstyp},
        {"dauer", &Row::dauer},
        {"anzahl", &Row::anzahl},
        {"startpreis", &Row::startpreis},
        {"sofortkaufpreis", &Row::sofortkaufpreis},
        {"minpreis", &Row::minpreis},
        {"zustand", &Row::zustand},
        {"artnr", &Row::artnr},
        {"plz", &Row::plz},
        {"ort", &Row::ort},
        {"land", &Row::land},
        {"zahlungsmethode", &Row::zahlungsmethode},
        {"versandtrager", &Row::versandtrager},
        {"versand_int", &Row::versand_int},
        {"versandkosten", &Row::versandkosten},
        {"versandkostenoption", &Row::versandkostenoption},
        {"versandoption", &Row::versandoption},
        {"fett", &Row::fett},
        {"marker", &Row::marker},
        {"topkat", &Row::topkat},
        {"galerie", &Row::galerie},
        {"startseite", &Row::startseite},
        {"wiederholung", &Row::wiederholung},
        {"fsk", &Row::fsk},
        {"mwst", &Row::mwst},
        {"pic1", &Row::pic1},
        {"pic2", &Row::pic2},
        {"pic3", &Row::pic3},
    };
    return list;
}

QString &Row::picture(int slot)
{
    // Any slot other than 1 or 2, including 0 or 4, yields pic3.
    return slot == 1 ? pic1 : slot == 2 ? pic2 : pic3;
}

const QString &Row::picture(int slot) const
{
    return slot == 1 ? pic1 : slot == 2 ? pic2 : pic3;
}

bool Row::operator==(const PreparedListing &other) const
{
    // id is not in columns(), so it is compared here first.
    if (id != other.id)
        return false;
    for (const Column &column : columns()) {
        // visit dispatches on the member pointer's type, so int, double and QString columns each
        // use their own ==; doubles compare exactly.
        const bool same
            = std::visit([this, &other](auto member) { return this->*member == other.*member; }, column.member);
        if (!same)
            return false;
    }
    return true;
}
