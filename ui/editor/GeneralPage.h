#pragma once

#include "listing/AuctionTypes.h"
#include "listing/CategoryCascade.h"
#include "listing/CategorySearch.h"
#include "ui/editor/ListingPage.h"

#include <array>
#include <vector>

struct EditorShape;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Allgemein": title, category cascade and search, prices, location, quantity, the paid
// extras with their prices, condition, duration and tax.
class GeneralPage : public ListingPage {
    Q_OBJECT
public:
    explicit GeneralPage(ListingEditor &editor, QWidget *parent = nullptr);

    // Shows what the auction house offers; the country, condition and extras of the draft
    // stay chosen where the lists still have them.
    void applyShape(const EditorShape &shape, const ListingDraft &draft);
    // Prices, quantity and durations as the layout of an auction type wants them.
    void showTypeLayout(const AuctionTypes::Layout &layout, const ListingDraft &draft);
    void showDurations(int durationIndex);
    // Shows the cascade's levels, the chosen id and its path.
    void showCascade();
    void setPriceLabelsShown(bool shown);
    // The price label beside a paid extra (OptionPriceLabels::Extra); none for the pictures.
    QLabel *optionPriceLabel(int extra) const;
    void setMultiUserLayout(bool general, bool auction);
    // A loaded listing keeps its category until the seller picks a new one.
    void showCategoryWarning();
    // The own article number is carried through loading and saving, never shown.
    void hideOwnArticleNo();
    bool categoryListsFilled() const;

    // Handlers of the controls.
    void comboBoxChange(int level);
    void searchTextChanged();
    void searchHitChosen(int row);

private:
    QWidget *buildTitleAndCategories();
    QWidget *buildPriceGroup();
    QWidget *buildLocationGroup();
    QWidget *buildQuantityGroup();
    QWidget *buildOptionsGroup();
    QWidget *buildListingDataGroup();
    void connectHandlers();
    void bindFields();

    QLineEdit *Edit1 = nullptr;
    QLineEdit *CategorySearchEdit = nullptr;
    QListWidget *CategorySearchList = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QComboBox *, CategoryCascade::Levels> CategoryLists{};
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

    std::vector<CategorySearch::Hit> m_hits;
};
