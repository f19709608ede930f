#pragma once

#include "listing/BulkEdit.h"
#include "listing/CategorySearch.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "Mehrere bearbeiten ...": what to change for all selected listings at once. Every field
// starts as "unverändert"; only what the seller turns on is changed.
class BulkEditDialog : public QDialog {
    Q_OBJECT
public:
    struct Offer {
        int listingCount = 0;
        // The durations in days and the payment methods of the auction house.
        QList<int> durations;
        QStringList paymentMethods;
        // The auction house's category tree, for the category search.
        std::vector<Categories::Node> categories;
    };

    explicit BulkEditDialog(const Offer &offer, QWidget *parent = nullptr);

    // The change as entered; raises AppError for an amount that is no number.
    BulkEdit::Change change() const;

    QComboBox *StartPriceMode = nullptr;
    QLineEdit *StartPriceValue = nullptr;
    QComboBox *BuyNowMode = nullptr;
    QLineEdit *BuyNowValue = nullptr;
    QCheckBox *DurationChanged = nullptr;
    QComboBox *Duration = nullptr;
    QCheckBox *QuantityChanged = nullptr;
    QSpinBox *Quantity = nullptr;
    QCheckBox *ShippingChanged = nullptr;
    QLineEdit *ShippingCost = nullptr;
    QCheckBox *PaymentChanged = nullptr;
    QListWidget *Payments = nullptr;
    QCheckBox *CategoryChanged = nullptr;
    QLineEdit *Category = nullptr;
    QLineEdit *CategorySearchEdit = nullptr;
    QListWidget *CategorySearchList = nullptr;
    // Tri-state: partly checked leaves the extra as it is.
    QCheckBox *Bold = nullptr;
    QCheckBox *Highlight = nullptr;
    QCheckBox *TopCategory = nullptr;
    QCheckBox *Gallery = nullptr;
    QCheckBox *FrontPage = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    void accept() override;

private:
    QWidget *priceRow(QComboBox *&mode, QLineEdit *&value);
    QCheckBox *extra(const QString &caption);
    QWidget *categorySearch();
    void searchTextChanged();
    void searchHitChosen(int row);

    QStringList m_paymentMethods;
    CategorySearch m_search;
    std::vector<CategorySearch::Hit> m_hits;
};
