#pragma once

#include <QString>
#include <array>

// One row of table auktionshaus: where the auction house is and what it allows.
struct AuctionHouse {
    // typ 1: the server's scripts live under "/api/", a picture is fetched from url + "/" +
    // its server name and stored without the folder's slash; no fees are shown.
    static constexpr int TypApiServer = 1;
    // typ 2: a listing names its country.
    static constexpr int TypWithCountry = 2;
    // versandangabe 4: the seller gives a shipping method and its cost instead of carrier
    // and insurance.
    static constexpr int ShippingInformation = 4;

    QString url;
    QString name;
    QString MoneySymbol;
    std::array<QString, 10> zust{}; // zust1 ... zust10
    int typ = 0;
    int zusatzoptionen = 0;
    int festpreis = 0;
    int mehrfach_festpreis = 0;
    int minpreis = 0;
    int galerie = 0;
    int startseite = 0;
    int versandangabe = 0;
    int versandangabe_extra = 0;
    int wiedereinstellen = 0;
    int auktions_shop = 0;
    int wiedereinstellen_anz = 0;
    int xml = 0;
    int aukid = 0;
};
