/*
 * An editor page for the auction type, the re-listing count and the FSK choice. typeButton and
 * auctionType map the type buttons to and from AuctionTypes codes. The bindings copy the type, the
 * re-listing index and the FSK flag between a ListingDraft and the controls. applyShape shows or
 * hides buttons and the re-listing row according to the auction house's EditorShape, and each
 * newly checked type button emits typeChosen with its code.
 */
#include "ui/editor/AuctionDataPage.h"

#include "listing/AuctionTypes.h"
#include "listing/EditorShape.h"
#include "ui/editor/EditorControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace EditorControls;

AuctionDataPage::AuctionDataPage(ListingEditor &editor, QWidget *parent) : ListingPage(editor, parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(QStringLiteral("Auktionstyp wählen:")));
    Auktionstyp_auktion
        = named(new QRadioButton(QStringLiteral("Auktion: Verkaufen zum Höchstpreis")), "Auktionstyp_auktion");
    Auktionstyp_Festpreis = named(new QRadioButton(QStringLiteral("Verkaufen zum Festpreis")), "Auktionstyp_Festpreis");
    RadioButton8
        = named(new QRadioButton(QStringLiteral("Auktion: Verkaufen zum Höchstpreis mit Festpreis")), "RadioButton8");
    RadioButton9 = named(new QRadioButton(QStringLiteral("Shop-Artikel")), "RadioButton9");
    RadioButton5 = named(new QRadioButton(QStringLiteral("Auktions-Shop-Artikel")), "RadioButton5");
    // All five buttons end up with this page as parent through the layout, so Qt's auto-exclusive
    // radio buttons allow only one of them to be checked at a time.
    for (QRadioButton *button : {Auktionstyp_auktion, Auktionstyp_Festpreis, RadioButton8, RadioButton9, RadioButton5})
        layout->addWidget(button);
    Auktionstyp_auktion->setChecked(true);
    // Two type buttons start hidden and the shop-auction one disabled; applyShape later sets their
    // visibility.
    RadioButton8->hide();
    RadioButton9->hide();
    RadioButton5->setEnabled(false);

    auto *repetition = new QHBoxLayout;
    ComboBox9 = dropDown("ComboBox9");
    ComboBox9->setMinimumContentsLength(4);
    Label31 = buddyLabel(
        QStringLiteral("Wie oft soll der Artikel automatisch wiedereingestellt werden?"), ComboBox9, "Label31");
    Label62 = label(QStringLiteral("Mal"), "Label62");
    repetition->addWidget(Label31);
    repetition->addWidget(ComboBox9);
    repetition->addWidget(Label62);
    repetition->addStretch();
    layout->addSpacing(16);
    layout->addLayout(repetition);
    // The re-listing row stays hidden until a shape with repetitionShown arrives.
    setShown({Label31, ComboBox9, Label62}, false);

    FskGroup = named(new QGroupBox(QStringLiteral("FSK - Jugendschutzbestimmungen")), "FskGroup");
    auto *fsk = new QVBoxLayout(FskGroup);
    FskNone = named(new QRadioButton(QStringLiteral("kein FSK")), "FskNone");
    Fsk18 = named(new QRadioButton(QStringLiteral("FSK 18")), "Fsk18");
    FskNone->setChecked(true);
    fsk->addWidget(FskNone);
    fsk->addWidget(Fsk18);
    layout->addWidget(FskGroup);
    layout->addStretch();

    for (const int code : {AuctionTypes::HighestBid, AuctionTypes::FixedPrice, AuctionTypes::HighestBidWithFixedPrice,
             AuctionTypes::ShopArticle, AuctionTypes::AuctionShopArticle}) {
        // toggled fires both for the button being unchecked and for the one being checked; only
        // the latter emits typeChosen, so one choice gives one signal.
        connect(typeButton(code), &QRadioButton::toggled, this, [this, code](bool checked) {
            if (checked)
                emit typeChosen(code);
        });
    }
    bindFields();
}

void AuctionDataPage::bindFields()
{
    // Loading checks the button for the draft's code, which unchecks the others; an unknown code
    // checks the highest-bid button through typeButton's default.
    bindings().add([this](const ListingDraft &d) { typeButton(d.auctionType)->setChecked(true); },
        [this](ListingDraft &d) { d.auctionType = auctionType(); });
    bindings().position(ComboBox9, &ListingDraft::repetitionIndex);
    // The FSK flag picks one of two exclusive buttons on load and is read back from Fsk18 on
    // store.
    bindings().add([this](const ListingDraft &d) { (d.fsk18 ? Fsk18 : FskNone)->setChecked(true); },
        [this](ListingDraft &d) { d.fsk18 = Fsk18->isChecked(); });
}

QRadioButton *AuctionDataPage::typeButton(int code) const
{
    // Codes not listed below, HighestBid among them, map to the highest-bid button.
    switch (code) {
    case AuctionTypes::FixedPrice:
        return Auktionstyp_Festpreis;
    case AuctionTypes::HighestBidWithFixedPrice:
        return RadioButton8;
    case AuctionTypes::ShopArticle:
        return RadioButton9;
    case AuctionTypes::AuctionShopArticle:
        return RadioButton5;
    default:
        return Auktionstyp_auktion;
    }
}

int AuctionDataPage::auctionType() const
{
    // Tested in this fixed order; as the buttons are exclusive, at most one is checked, and none
    // checked yields HighestBid.
    if (RadioButton5->isChecked())
        return AuctionTypes::AuctionShopArticle;
    if (RadioButton9->isChecked())
        return AuctionTypes::ShopArticle;
    if (RadioButton8->isChecked())
        return AuctionTypes::HighestBidWithFixedPrice;
    if (Auktionstyp_Festpreis->isChecked())
        return AuctionTypes::FixedPrice;
    return AuctionTypes::HighestBid;
}

void AuctionDataPage::applyShape(const EditorShape &shape, int repetitionIndex)
{
    RadioButton5->setVisible(shape.auctionShopShown);
    RadioButton5->setEnabled(shape.auctionShopShown);
    // These two type buttons are shown and enabled for every shape.
    for (QRadioButton *button : {RadioButton8, RadioButton9}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    Auktionstyp_Festpreis->setVisible(shape.fixedPriceEnabled);
    Auktionstyp_Festpreis->setEnabled(shape.fixedPriceEnabled);
    // The FSK group is disabled and hidden for every shape, so the FSK choice keeps whatever the
    // draft loaded.
    FskGroup->setEnabled(false);
    FskGroup->hide();
    // clear() drops the current selection, which is why the wanted index arrives as
    // repetitionIndex instead of being read from the box; choosePosition then reapplies it to the
    // new entries.
    ComboBox9->clear();
    ComboBox9->addItems(shape.repetitionEntries);
    choosePosition(ComboBox9, repetitionIndex);
    Label31->setText(shape.repetitionQuestion);
    Label62->setText(shape.repetitionUnit);
    setShown({Label31, ComboBox9, Label62}, shape.repetitionShown);
}
