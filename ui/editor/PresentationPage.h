#pragma once

#include "listing/PictureSlots.h"
#include "ui/editor/ListingPage.h"

#include <array>

struct EditorShape;
class QComboBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class PictureSlotView;
class QPixmap;
class QPushButton;
class QRadioButton;

// "Darstellung, Zahlung & Versand": the three picture slots, shipping and payment.
class PresentationPage : public ListingPage {
    Q_OBJECT
public:
    explicit PresentationPage(ListingEditor &editor, QWidget *parent = nullptr);

    // Fills the payment list anew; the positions stay chosen where the list has them.
    void applyShape(const EditorShape &shape, const QList<int> &paymentPositions);
    void setPriceLabelsShown(bool shown);
    // The price label of the second or third picture (OptionPriceLabels::Extra); none for others.
    QLabel *optionPriceLabel(int extra) const;
    // The money symbol beside the shipping amounts.
    void setMoneySymbol(const QString &money);
    void setMultiUserLayout(bool auction);
    // The check of the extended shipping details takes no insurance.
    void hideInsuranceList();
    void showPicture(int slot);

    // Handlers of the controls.
    void versand_kON();
    void versand_kOFF();
    void versand_angabeON();
    void versand_angabeOFF();
    void ImageClick(int slot);
    // The slot (1 to 3) a picture file is taken into, as from the dialog or a drop.
    void takePicture(int slot, const QString &path);
    // The preview and turn buttons of a slot (1 to 3).
    PictureSlotView *slotView(int slot) const { return SlotViews[static_cast<size_t>(slot - 1)]; }
    void RemoveClick(int slot);
    // Where the picture dialog opens the first time: the seller's pictures, else the home folder.
    static QString sellersPictureFolder();

signals:
    // A slot shows its picture anew; noPicturesNote: the first slot is empty.
    void pictureShown(int slot, const QPixmap &picture, bool noPicturesNote);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPictureBox(int slot);
    QWidget *buildShippingGroup();
    QWidget *buildShippingCosts();
    QWidget *buildPaymentGroup();
    void connectHandlers();
    void bindFields();
    void bindShipping();
    bool informationMode() const;
    int slotOfWidget(QObject *widget) const;
    static void guarded(const std::function<void()> &action);

    std::array<QGroupBox *, PictureSlots::Count> PictureBoxes{};
    std::array<QLabel *, PictureSlots::Count> Images{};
    std::array<PictureSlotView *, PictureSlots::Count> SlotViews{};
    std::array<QLabel *, PictureSlots::Count> PicturePrices{};
    std::array<QPushButton *, PictureSlots::Count> RemoveButtons{};
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QFrame *versand_k = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QFrame *versandkosten = nullptr;
    QLabel *Label17 = nullptr;
    QComboBox *ComboBox12 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLabel *Label19 = nullptr;
    QLabel *Label18 = nullptr;
    QComboBox *versicherung = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLabel *Label20 = nullptr;
    QLabel *Label64 = nullptr;
    std::array<QLineEdit *, 4> ExtendedCosts{}; // Edit12, Edit14, Edit13, Edit15
    QGroupBox *GroupBox3 = nullptr;
    QListWidget *ListBox7 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label54 = nullptr;
    QFrame *Shape1 = nullptr;
    QFrame *Shape2 = nullptr;
    QFrame *Shape3 = nullptr;
};
