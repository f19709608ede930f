/*
 * Builds the shipping panel's settings and its choice lists. panelForMode starts from the Panel
 * defaults and the fixed method and insurance lists, then switches rows and lists on or off by
 * mode. Only the shipping-information mode replaces the lists, and it fills both with the same
 * informationList entries.
 */
#include "listing/ShippingRules.h"

#include "core/AuctionHouse.h"

namespace ShippingRules {

QStringList designMethods()
{
    return {QStringLiteral("DHL"), QStringLiteral("DPD"), QStringLiteral("E-mail"), QStringLiteral("GLS"),
            QStringLiteral("HERMES"), QStringLiteral("nicht erforderlich"), QStringLiteral("Post-Brief"),
            QStringLiteral("Post-Büchersendung"), QStringLiteral("Post-Warensendung"), QStringLiteral("Selbstabholung"),
            QStringLiteral("Spedition"), QStringLiteral("UPS")};
}

QStringList designInsurances()
{
    return {QStringLiteral("Wird nicht angeboten"), QStringLiteral("Optional"), QStringLiteral("Erforderlich"),
            QStringLiteral("Im Versand enthalten")};
}

QStringList informationList()
{
    // The kinds hold umlauts, so they go through fromUtf8 below; the region names are plain ASCII
    // and go through fromLatin1.
    static const char *const kinds[] = {"Kostenloser Versand", "Post Brief", "Post Bücher - Warensendung",
                                        "Post Einschreiben", "Nachnahmesendung", "DHL Päckchen", "DHL Packet",
                                        "Express Versand", "UPS Versand", "GLS Versand", "DPD Versand",
                                        "Hermes Versand", "Iloxx Versand", "Sonstige"};
    QStringList entries{QStringLiteral("Kein Versand, nur Abholung"), QStringLiteral("Abholung Vorort möglich")};
    // Region is the outer loop, so all fourteen Inland entries come before the Ausland ones. Each
    // entry reads kind plus region in parentheses, for example "DHL Päckchen (Inland)".
    for (const char *region : {"Inland", "Ausland"}) {
        for (const char *kind : kinds)
            entries << QString::fromUtf8(kind) + QStringLiteral(" (") + QString::fromLatin1(region) + QLatin1Char(')');
    }
    return entries;
}

Panel panelForMode(int mode)
{
    Panel panel;
    panel.methods = designMethods();
    panel.insurances = designInsurances();
    switch (mode) {
    case 1:
        panel.detailsShown = true;
        panel.insuranceListShown = false;
        break;
    case 2:
    case 3:
        panel.detailsShown = true;
        panel.secondRowShown = false;
        break;
    case AuctionHouse::ShippingInformation:
        panel.detailsShown = true;
        panel.secondRowLabelShown = false;
        panel.firstRowCaption = QStringLiteral("Versandinformation");
        panel.methodListShown = false;
        panel.firstCostShown = false;
        panel.methods = informationList();
        panel.insurances = informationList();
        break;
    // Any other mode leaves detailsShown at its default of false, so no shipping details can be
    // given.
    default:
        break;
    }
    return panel;
}

} // namespace ShippingRules
