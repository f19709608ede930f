#pragma once

#include "ui/editor/ListingPage.h"

struct EditorShape;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// "Auktionsdaten": the auction type, the re-listing count and the youth protection.
class AuctionDataPage : public ListingPage {
    Q_OBJECT
public:
    explicit AuctionDataPage(ListingEditor &editor, QWidget *parent = nullptr);

    // The code of the checked type button.
    int auctionType() const;
    // Which types the auction house offers and its re-listing counts; the count chosen
    // stays where the list still has it.
    void applyShape(const EditorShape &shape, int repetitionIndex);

signals:
    // A type button became the checked one.
    void typeChosen(int code);

private:
    QRadioButton *typeButton(int code) const;
    void bindFields();

    QRadioButton *Auktionstyp_auktion = nullptr;
    QRadioButton *Auktionstyp_Festpreis = nullptr;
    QRadioButton *RadioButton8 = nullptr;
    QRadioButton *RadioButton9 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QLabel *Label31 = nullptr;
    QComboBox *ComboBox9 = nullptr;
    QLabel *Label62 = nullptr;
    QGroupBox *FskGroup = nullptr;
    QRadioButton *FskNone = nullptr;
    QRadioButton *Fsk18 = nullptr;
};
