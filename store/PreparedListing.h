#pragma once

#include "store/ListKinds.h"
#include "store/ListingStatus.h"

#include <QString>
#include <variant>
#include <vector>

// A listing prepared here (transfer list, article master, multi-user rows) as one row of
// table auktionen. The members carry the names of their columns; columns() lists them once
// for every statement that writes or reads such a row.
struct PreparedListing {
    // 0 for a row not yet stored: the database then gives the next id.
    int id = 0;
    int userID = 0;
    int aukID = 0;
    int artliste = ListKinds::TransferList;
    int status = ListingStatus::Ready;
    QString titel;
    QString beschreibung;
    int kategorie = 0;
    // 1: highest bid
    int auktionstyp = 1;
    int dauer = 0;
    int anzahl = 1;
    double startpreis = 0;
    double sofortkaufpreis = 0;
    double minpreis = 0;
    int zustand = 0;
    QString artnr;
    QString plz;
    QString ort;
    QString land;
    QString zahlungsmethode;
    int versandtrager = 0;
    int versand_int = 0;
    double versandkosten = 0;
    double versandkostenoption = 0;
    QString versandoption;
    int fett = 0;
    int marker = 0;
    int topkat = 0;
    int galerie = 0;
    int startseite = 0;
    int wiederholung = 0;
    int fsk = 0;
    int mwst = 0;
    QString pic1;
    QString pic2;
    QString pic3;

    struct Column {
        const char *name;
        std::variant<int PreparedListing::*, double PreparedListing::*, QString PreparedListing::*> member;
        // The row's owner and list: an update leaves them as they are.
        bool keptOnUpdate = false;
    };
    // Every column of the row but id, in the table's order.
    static const std::vector<Column> &columns();

    // pic1, pic2 or pic3 by slot 1 to 3.
    QString &picture(int slot);
    const QString &picture(int slot) const;

    bool operator==(const PreparedListing &other) const;
    bool operator!=(const PreparedListing &other) const { return !(*this == other); }
};
