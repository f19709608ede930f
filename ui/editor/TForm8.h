#pragma once

#include "core/AccountSession.h"
#include "listing/ListingCheck.h"
#include "listing/ListingDraft.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingSummary.h"
#include "listing/ListingValues.h"
#include "listing/MultiUserArticle.h"
#include "store/Database.h"

#include <QDialog>
#include <array>
#include <memory>

class DescriptionEditor;
class DescriptionPreview;
class PictureSlotView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

// The listing editor "Auktion einstellen". It only shows a draft of the listing and reads
// it back; the rules live in ListingEditor.
class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(const AccountSession &session, QWidget *parent = nullptr);
    ~TForm8() override;

    // Set by "Neuer Artikel" before the window is shown: the location comes from the account.
    bool NewListing = false;
    // Set when a stored listing is edited: the save then updates row ListingId.
    bool UpdateExisting = false;
    int ListingId = 0;

    // The set-up that runs when the window is first shown; callers that never show the
    // window may run it directly. It runs once.
    void FormCreate();

    ListingDraft draft() const;
    void showDraft(const ListingDraft &draft);
    ListingEditor &editor() { return *m_editor; }

    // The slot (1 to 3) a picture file is taken into, as from the dialog or a drop.
    void takePicture(int slot, const QString &path);

    // Handlers of the controls.
    void Auktionstyp_auktionExit();
    void Auktionstyp_FestpreisExit();
    void RadioButton8Exit();
    void RadioButton5Exit();
    void comboBoxChange(int level);
    void versand_kON();
    void versand_kOFF();
    void versand_angabeON();
    void versand_angabeOFF();
    void ImageClick(int slot);
    // Where the picture dialog opens the first time: the seller's pictures, else the home folder.
    static QString sellersPictureFolder();
    void RemoveClick(int slot);
    void searchTextChanged();
    void searchHitChosen(int row);
    void PageControl1Change();
    // Fills the window from a stored listing; in edit mode the save updates that row.
    // Runs the set-up first when it has not run yet.
    void LoadListing(int id, ListingLoad::Source source, bool editMode);
    // "update": shows the auction house's price beside each paid extra and picture, and
    // its money symbol beside the shipping costs; any other mode does nothing.
    void ShowOptionPrices(const QString &mode);
    // The label showing the price of an extra (OptionPriceLabels::Extra); none for others.
    QLabel *optionPriceLabel(int extra) const;
    // "&Artikel speichern": saves into the list chosen in "Speichern in" and closes.
    void Button1Click();

    // The multi-user mode (a master account, EditorAukId 0): the master article and one
    // entry per auction house of its sub-accounts in ListView1.
    void SetMultiUserLayout(bool general, bool auction);
    void FillAuctionHouseList();
    // The switch to the entry in that row of ListView1: asks whether to save the entry
    // open now, saves it, and shows the other one. A check or save that fails writes
    // nothing and does not switch.
    void ListView1Click(int row);
    const MultiUserArticle *multiUser() const { return m_multiUser.get(); }

    // Reads the controls into the listing's values and checks them; interactive shows the
    // findings and fills the summary. Shows the save button when nothing was found.
    bool CheckListing(ListingCheck::Mode mode, bool interactive);
    const ListingValues &values() const { return m_values; }
    QWidget *page(EditorPage page) const;

    QLabel *Banner = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet7 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet5 = nullptr;

    // "Auktionsdaten"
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

    // "Allgemein"
    QLineEdit *Edit1 = nullptr;
    QLineEdit *CategorySearchEdit = nullptr;
    QListWidget *CategorySearchList = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QComboBox *, CategoryCascade::Levels> CategoryLists{};
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QComboBox *ComboBox7 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label67 = nullptr;
    QLabel *Label53 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *sofortkauf = nullptr;
    QLabel *Label63 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLabel *Label66 = nullptr;
    QComboBox *ComboBox10 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label72 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *Fettschrift = nullptr;
    QCheckBox *TopKategorie = nullptr;
    QCheckBox *Highlight = nullptr;
    QCheckBox *Galerie = nullptr;
    QCheckBox *Startseite = nullptr;
    QLabel *Label41 = nullptr;
    QLabel *Label42 = nullptr;
    QLabel *Label43 = nullptr;
    QLabel *Label60 = nullptr;
    QLabel *Label61 = nullptr;
    QGroupBox *GroupBox15 = nullptr;
    QComboBox *Zustand = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label75 = nullptr;
    QComboBox *cb_tax = nullptr;

    // "Beschreibung"
    DescriptionEditor *Description = nullptr;
    QTabWidget *DescriptionPages = nullptr;

    // "Darstellung, Zahlung & Versand"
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

    // "Ende"
    QGroupBox *ExtrasGroup = nullptr;
    std::array<QLabel *, PictureSlots::Count> Thumbnails{};
    QLabel *Label36 = nullptr;
    // Label49 to Label52 and "(Preisangaben ohne Gewähr)".
    QList<QLabel *> FeeLabels;
    QList<QLabel *> SummaryLabels;
    DescriptionPreview *WebBrowser1 = nullptr;
    QComboBox *ComboBox11 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hands the description between memo and editing view for the page now in front.
    void syncDescriptionFor(QWidget *current);
    QWidget *buildAuctionDataPage();
    QWidget *buildGeneralPage();
    QWidget *buildTitleAndCategories();
    QWidget *buildPriceGroup();
    QWidget *buildLocationGroup();
    QWidget *buildQuantityGroup();
    QWidget *buildOptionsGroup();
    QWidget *buildListingDataGroup();
    QWidget *buildDescriptionPage();
    QWidget *buildPresentationPage();
    QWidget *buildPictureBox(int slot);
    QWidget *buildShippingGroup();
    QWidget *buildShippingCosts();
    QWidget *buildPaymentGroup();
    QWidget *buildEndPage();
    QGroupBox *summaryGroup(const QString &caption, std::initializer_list<std::pair<const char *, const char *>> rows);
    void connectHandlers();

    void applyShape();
    void applyTypeLayout(int code);
    void showCascade();
    void showShipping(const ListingDraft &d);
    void showDurations();
    void showPicture(int slot);
    void showPriceLabels(bool shown);
    void showSummary(const ListingSummary &summary);
    void setSummaryText(const char *label, const QString &text);
    int slotOfWidget(QObject *widget) const;
    bool saveMultiUserEntry();
    void switchToEntry(int row);
    void showMultiUserEntry(int row);
    void guarded(const std::function<void()> &action);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<ListingEditor> m_editor;
    std::unique_ptr<MultiUserArticle> m_multiUser;
    ListingDraft m_draft;
    ListingValues m_values;
    std::vector<CategorySearch::Hit> m_hits;
    bool m_setUp = false;
    bool m_showing = false;
};
