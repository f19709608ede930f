/*
 * Collects one change to apply to several selected listings at once. Each value can stay
 * unchanged. Prices use a mode combo box with a value field. Duration, quantity, shipping, payment
 * and category use a check box that enables the field. The five extras are tri-state boxes where
 * the grey state means unchanged. A category search fills the category number from a hit. change()
 * reads all widgets into a BulkEdit::Change and throws AppError on an amount or category number it
 * cannot read; accept runs it under runGuarded, so only readable input closes the dialog.
 */
#include "ui/main/BulkEditDialog.h"

#include "core/AppError.h"
#include "core/ErrorGuard.h"
#include "listing/ListingCheck.h"
#include "listing/PaymentChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Throws with the field's label and the rejected text when readAmount gives no value.
double amountOf(const QLineEdit *field, const QString &what)
{
    const std::optional<double> amount = ListingCheck::readAmount(field->text());
    if (!amount)
        throw AppError(QStringLiteral("%1: \"%2\" ist kein gültiger Betrag.").arg(what, field->text()));
    return *amount;
}

BulkEdit::Price priceOf(const QComboBox *mode, const QLineEdit *value, const QString &what)
{
    BulkEdit::Price price;
    // Index 0 is Keep, and the value field is read only for the other modes, so an empty field
    // next to "unverändert" raises no error.
    price.mode = static_cast<BulkEdit::Price::Mode>(mode->currentIndex());
    if (price.mode != BulkEdit::Price::Mode::Keep)
        price.value = amountOf(value, what);
    return price;
}

std::optional<bool> stateOf(const QCheckBox *box)
{
    // Grey (partially checked) means leave as is; checked or unchecked sets the option on or off.
    if (box->checkState() == Qt::PartiallyChecked)
        return std::nullopt;
    return box->isChecked();
}

// A field that is only used when its check box is on.
QWidget *switched(QCheckBox *&box, const QString &caption, QWidget *field, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Assigned through the reference, so the caller's member points at the new box.
    box = new QCheckBox(caption, row);
    field->setEnabled(false);
    // The field starts disabled to match the unchecked box, and toggling the box switches it.
    QObject::connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
    layout->addWidget(box);
    layout->addWidget(field, 1);
    return row;
}

} // namespace

BulkEditDialog::BulkEditDialog(const Offer &offer, QWidget *parent)
    : QDialog(parent), m_paymentMethods(offer.paymentMethods)
{
    setObjectName(QStringLiteral("BulkEditDialog"));
    setWindowTitle(QStringLiteral("Mehrere bearbeiten"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        QStringLiteral("Die Änderungen gelten für %1 ausgewählte Artikel. Jeder geänderte Artikel wird geprüft; "
                       "wer die Prüfung nicht besteht, behält seine bisherigen Werte.")
            .arg(offer.listingCount),
        this));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Startpreis:"), priceRow(StartPriceMode, StartPriceValue));
    form->addRow(QStringLiteral("Sofortkauf Preis:"), priceRow(BuyNowMode, BuyNowValue));
    Duration = new QComboBox(this);
    // Each duration shows as "N Tage" and keeps its day count as item data, which change() reads
    // back.
    for (int days : offer.durations)
        Duration->addItem(QStringLiteral("%1 Tage").arg(days), days);
    form->addRow(QStringLiteral("Laufzeit:"), switched(DurationChanged, QStringLiteral("ändern auf"), Duration, this));
    Quantity = new QSpinBox(this);
    Quantity->setRange(1, 9999);
    form->addRow(QStringLiteral("Anzahl:"), switched(QuantityChanged, QStringLiteral("ändern auf"), Quantity, this));
    // The default amount is written with a decimal comma.
    ShippingCost = new QLineEdit(QStringLiteral("0,00"), this);
    form->addRow(
        QStringLiteral("Versandkosten:"), switched(ShippingChanged, QStringLiteral("ändern auf"), ShippingCost, this));
    Payments = new QListWidget(this);
    for (const QString &name : offer.paymentMethods) {
        auto *item = new QListWidgetItem(name, Payments);
        // Rows start unchecked; turning on the payment change with no row checked passes an empty
        // choice to PaymentChoice::join.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Payments->setMaximumHeight(90);
    form->addRow(
        QStringLiteral("Zahlungsmethoden:"), switched(PaymentChanged, QStringLiteral("ändern auf"), Payments, this));
    Category = new QLineEdit(this);
    Category->setPlaceholderText(QStringLiteral("Kategorie-Nr."));
    form->addRow(QStringLiteral("Kategorie:"), switched(CategoryChanged, QStringLiteral("ändern auf"), Category, this));
    m_search.load(offer.categories);
    form->addRow(QStringLiteral("Kategorie suchen:"), categorySearch());
    column->addLayout(form);

    auto *extras = new QGroupBox(QStringLiteral("Zusatzoptionen (grau: unverändert)"), this);
    auto *extrasRow = new QHBoxLayout(extras);
    // The caption is picked by extrasRow->count(), the number of boxes added so far (0 for Bold, 1
    // for Highlight, and so on), so the captions must stay in the same order as this list.
    for (QCheckBox **box : {&Bold, &Highlight, &TopCategory, &Gallery, &FrontPage}) {
        static const QStringList captions{QStringLiteral("Fettschrift"), QStringLiteral("Textmarker"),
            QStringLiteral("Topkategorie"), QStringLiteral("Galerie"), QStringLiteral("Startseite")};
        *box = extra(captions.at(extrasRow->count()));
        extrasRow->addWidget(*box);
    }
    column->addWidget(extras);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Übernehmen"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &BulkEditDialog::accept);
    // Cancel goes straight to QDialog::reject, with no checks.
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(Buttons);
}

// As in the editor: at least three letters, any part of a name, without case and umlauts;
// choosing a hit sets its number as the new category.
QWidget *BulkEditDialog::categorySearch()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    CategorySearchEdit = new QLineEdit(box);
    CategorySearchEdit->setObjectName(QStringLiteral("CategorySearchEdit"));
    CategorySearchEdit->setPlaceholderText(QStringLiteral("mindestens 3 Buchstaben, z. B. \"mobel\""));
    CategorySearchList = new QListWidget(box);
    CategorySearchList->setObjectName(QStringLiteral("CategorySearchList"));
    CategorySearchList->setMaximumHeight(110);
    CategorySearchList->hide();
    layout->addWidget(CategorySearchEdit);
    layout->addWidget(CategorySearchList);
    // textEdited fires only on user typing, not on setText.
    connect(CategorySearchEdit, &QLineEdit::textEdited, this, &BulkEditDialog::searchTextChanged);
    // Both activation and a click choose a hit; choosing the same row twice just writes the same
    // number again.
    connect(CategorySearchList, &QListWidget::itemActivated, this,
        [this] { searchHitChosen(CategorySearchList->currentRow()); });
    connect(CategorySearchList, &QListWidget::itemClicked, this,
        [this] { searchHitChosen(CategorySearchList->currentRow()); });
    return box;
}

void BulkEditDialog::searchTextChanged()
{
    const QString text = CategorySearchEdit->text();
    m_hits.clear();
    // The length is measured after trimming, so "  mo " (2 letters) finds nothing, but find
    // receives the untrimmed text.
    if (text.trimmed().size() >= CategorySearch::MinimumLength)
        m_hits = m_search.find(text);
    CategorySearchList->clear();
    for (const CategorySearch::Hit &hit : m_hits)
        CategorySearchList->addItem(hit.path);
    // The list is shown only when there are hits.
    CategorySearchList->setVisible(!m_hits.empty());
}

void BulkEditDialog::searchHitChosen(int row)
{
    // currentRow is -1 when no row is current.
    if (row < 0 || row >= static_cast<int>(m_hits.size()))
        return;
    // Checking the box also enables Category through the toggled connection.
    CategoryChanged->setChecked(true);
    Category->setText(m_hits[static_cast<size_t>(row)].id);
    CategorySearchList->hide();
}

QWidget *BulkEditDialog::priceRow(QComboBox *&mode, QLineEdit *&value)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    mode = new QComboBox(row);
    // In the order of BulkEdit::Price::Mode.
    mode->addItems(
        {QStringLiteral("unverändert"), QStringLiteral("setzen auf (EUR)"), QStringLiteral("ändern um (%)")});
    value = new QLineEdit(row);
    value->setEnabled(false);
    QLineEdit *field = value;
    connect(mode, qOverload<int>(&QComboBox::currentIndexChanged), field,
        [field](int index) { field->setEnabled(index > 0); });
    layout->addWidget(mode);
    layout->addWidget(value, 1);
    return row;
}

QCheckBox *BulkEditDialog::extra(const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setTristate(true);
    // Starts grey, so an untouched option stays unchanged.
    box->setCheckState(Qt::PartiallyChecked);
    return box;
}

BulkEdit::Change BulkEditDialog::change() const
{
    BulkEdit::Change change;
    change.startPrice = priceOf(StartPriceMode, StartPriceValue, QStringLiteral("Startpreis"));
    change.buyNowPrice = priceOf(BuyNowMode, BuyNowValue, QStringLiteral("Sofortkauf Preis"));
    // The index check covers an empty duration list: then durationDays stays unset even with the
    // box checked.
    if (DurationChanged->isChecked() && Duration->currentIndex() >= 0)
        change.durationDays = Duration->currentData().toInt();
    if (QuantityChanged->isChecked())
        change.quantity = Quantity->value();
    // Unchecked fields are not read, so invalid text in them is ignored.
    if (ShippingChanged->isChecked())
        change.shippingCost = amountOf(ShippingCost, QStringLiteral("Versandkosten"));
    if (PaymentChanged->isChecked()) {
        QList<int> chosen;
        for (int i = 0; i < Payments->count(); ++i) {
            if (Payments->item(i)->checkState() == Qt::Checked)
                chosen.append(i);
        }
        // Row indexes of the checked methods in list order, matched against m_paymentMethods,
        // which the rows were built from.
        change.paymentText = PaymentChoice::join(m_paymentMethods, chosen);
    }
    if (CategoryChanged->isChecked()) {
        bool ok = false;
        // Trimmed before conversion: " 123 " gives 123, while "12a" fails and throws.
        const int category = Category->text().trimmed().toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("Kategorie: \"%1\" ist keine Kategorie-Nr.").arg(Category->text()));
        change.categoryId = category;
    }
    change.bold = stateOf(Bold);
    change.highlight = stateOf(Highlight);
    change.topCategory = stateOf(TopCategory);
    change.gallery = stateOf(Gallery);
    change.frontPage = stateOf(FrontPage);
    return change;
}

void BulkEditDialog::accept()
{
    // An amount that is no number keeps the dialog open with the reason.
    runGuarded([this] {
        // The result is discarded; the call only lets an AppError keep the dialog open.
        change();
        QDialog::accept();
    });
}
