/*
 * Builds the last editor page: grouped summary labels, picture thumbnails, fee labels, a
 * description preview and the save-target list with a hidden save button. showSummary fills the
 * labels from a ListingSummary by finding them through their object names, and the setters show or
 * hide parts as the editor asks. The save target is also a draft binding, so it travels in and out
 * of the ListingDraft with the other pages' fields.
 */
#include "ui/editor/EndPage.h"

#include "core/Prompter.h"
#include "listing/ListingSummary.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/description/DescriptionPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EditorControls;

// Each row gives an optional caption and the object name of its value label, and a null caption
// makes the value span both columns. The information group's seven rows, for example, fill grid
// rows 0 to 6.
QGroupBox *EndPage::summaryGroup(
    const QString &caption, std::initializer_list<std::pair<const char *, const char *>> rows)
{
    auto *group = new QGroupBox(caption);
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (const auto &[text, name] : rows) {
        // Every value starts as a dash until showSummary fills it.
        QLabel *value = label(QStringLiteral("—"), name);
        value->setWordWrap(true);
        if (text) {
            // The caption becomes the value's buddy and is top-aligned, so it stays level with the
            // first line of a wrapped value.
            grid->addWidget(buddyLabel(QString::fromUtf8(text), value), row, 0, Qt::AlignTop);
            grid->addWidget(value, row++, 1);
        } else {
            grid->addWidget(value, row++, 0, 1, 2);
        }
        SummaryLabels << value;
    }
    // Only the value column takes spare width.
    grid->setColumnStretch(1, 1);
    return group;
}

EndPage::EndPage(ListingEditor &editor, const QString &programDir, QWidget *parent) : ListingPage(editor, parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto *grid = new QGridLayout(this);
    // Column 0 holds the title, the information group over rows 1 and 2, and the pictures. Column
    // 1 holds payment, shipping, extras and the fee total, and the description spans both columns
    // in row 4.
    grid->addWidget(summaryGroup(QStringLiteral("Auktionstitel"), {{nullptr, "Label22"}}), 0, 0);
    QGroupBox *information = summaryGroup(QStringLiteral("Auktionsinformationen"),
        {{"Startpreis:", "Label44"}, {"Sofortkaufpreis:", "Label45"}, {"Anzahl:", "Label46"},
            {"Auktionsdauer:", "Label47"}, {"Artikelnummer:", "Label48"}, {"Standort", "Label29"},
            {"Zustand der Ware", "Label32"}});
    grid->addWidget(information, 1, 0, 2, 1);
    grid->addWidget(summaryGroup(QStringLiteral("Zahlungsmethoden"), {{nullptr, "Label33"}}), 0, 1);
    grid->addWidget(summaryGroup(QStringLiteral("Versandhinweis"), {{nullptr, "Label34"}}), 1, 1);
    ExtrasGroup = named(summaryGroup(QStringLiteral("Extras"), {{nullptr, "Label35"}}), "ExtrasGroup");
    grid->addWidget(ExtrasGroup, 2, 1);
    auto *pictures = named(new QGroupBox(QStringLiteral("Bilder")), "PicturesGroup");
    auto *thumbs = new QHBoxLayout(pictures);
    // Slots count from 1: names and tooltips use the slot number, while the array index is slot −
    // 1.
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        auto *thumb = new QLabel;
        thumb->setObjectName(QStringLiteral("Image%1s").arg(slot));
        thumb->setToolTip(QStringLiteral("Bild %1").arg(slot));
        thumb->setFixedSize(96, 72);
        thumb->setAlignment(Qt::AlignCenter);
        Thumbnails[static_cast<size_t>(slot - 1)] = thumb;
        thumbs->addWidget(thumb);
    }
    // The no-pictures note shares the thumbnail row, and showThumbnail shows or hides it.
    Label36 = label(QStringLiteral("Keine Bilder vorhanden"), "Label36");
    thumbs->addWidget(Label36);
    thumbs->addStretch();
    grid->addWidget(pictures, 3, 0);
    auto *descriptionGroup = named(new QGroupBox(QStringLiteral("Artikelbeschreibung")), "DescriptionGroup");
    // The pictures folder is appended to programDir with no separator inserted.
    WebBrowser1 = named(new DescriptionPreview(programDir + QStringLiteral("pictures/")), "WebBrowser1");
    WebBrowser1->setMinimumHeight(160);
    (new QVBoxLayout(descriptionGroup))->addWidget(WebBrowser1);
    grid->addWidget(descriptionGroup, 4, 0, 1, 2);
    const char *feeNames[] = {"Label49", "Label50", "Label51"};
    // Each partial fee goes into the layout it belongs with: the insertion fee into the
    // information group, the picture fee after the thumbnails, and the extras fee into the extras
    // group.
    QLayout *feeHomes[] = {information->layout(), thumbs, ExtrasGroup->layout()};
    // This fixes the FeeLabels order that showSummary writes by position: 0 to 2 are the partial
    // fees, 3 is the total and 4 is the disclaimer.
    for (int i = 0; i < 3; ++i) {
        FeeLabels << label(QStringLiteral("+ 0 EUR"), feeNames[i]);
        feeHomes[i]->addWidget(FeeLabels.last());
    }
    QLabel *total = redNote(QStringLiteral("Gesammtpreis: 0 EUR"), "Label52");
    QFont emphasis = total->font();
    emphasis.setBold(true);
    emphasis.setUnderline(true);
    total->setFont(emphasis);
    FeeLabels << total << label(QStringLiteral("(Preisangaben ohne Gewähr)"), "FeeNote");
    auto *fees = new QVBoxLayout;
    fees->addWidget(FeeLabels[3]);
    fees->addWidget(FeeLabels[4]);
    fees->addStretch();
    grid->addLayout(fees, 3, 1);
    ComboBox11 = dropDown("ComboBox11");
    ComboBox11->addItems({QStringLiteral("Übertragungsliste"), QStringLiteral("Stammartikel")});
    // Position 1 is the article master, as setSaveTarget describes the positions.
    ComboBox11->setCurrentIndex(1);
    auto *save = new QHBoxLayout;
    save->addWidget(buddyLabel(QStringLiteral("Speichern in"), ComboBox11));
    save->addWidget(ComboBox11);
    Button1 = named(new QPushButton(QStringLiteral("&Artikel speichern")), "Button1");
    // The button stays hidden until setSaveButtonShown shows it.
    Button1->hide();
    save->addWidget(Button1);
    save->addStretch();
    grid->addLayout(save, 5, 0, 1, 2);
    grid->addWidget(
        redNote(QStringLiteral("Bitte beachten Sie, dass einige Optionen sowie die Auktions selbst mit Gebühren "
                               "verbunden sein kann! Entnehmen Sie bitte die Gebühren aus der aktuellen "
                               "Preisliste des Auktionshauses.")),
        6, 0, 1, 2);
    // The description row takes all spare height, and both columns share the width equally.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // A click is passed on as the page's own saveClicked signal.
    connect(Button1, &QPushButton::clicked, this, &EndPage::saveClicked);
    // The save target is shown by index from the draft and read back from the current index.
    bindings().add([this](const ListingDraft &d) { ComboBox11->setCurrentIndex(d.saveTarget); },
        [this](ListingDraft &d) { d.saveTarget = ComboBox11->currentIndex(); });
}
void EndPage::setSummaryText(const char *label, const QString &text)
{
    // A name with no matching child QLabel is passed over without effect.
    if (auto *target = findChild<QLabel *>(QString::fromLatin1(label)))
        target->setText(text);
}

void EndPage::showSummary(const ListingSummary &summary)
{
    // Each pair refers into summary, so the array is only valid during this call.
    const std::pair<const char *, const QString &> lines[]
        = {{"Label22", summary.title}, {"Label44", summary.startPrice}, {"Label45", summary.buyNowPrice},
            {"Label46", summary.quantity}, {"Label47", summary.duration}, {"Label48", summary.articleNo},
            {"Label29", summary.location}, {"Label32", summary.condition}, {"Label33", summary.payment},
            {"Label34", summary.shipping}, {"Label35", summary.extras}};
    for (const auto &[label, text] : lines)
        setSummaryText(label, text);
    // All five fee labels, the disclaimer included, are shown or hidden by whether the summary has
    // fees at all.
    for (QLabel *fee : FeeLabels)
        fee->setVisible(summary.fees.has_value());
    if (summary.fees) {
        FeeLabels[0]->setText(summary.fees->insertionFee);
        FeeLabels[1]->setText(summary.fees->pictureFee);
        FeeLabels[2]->setText(summary.fees->extrasFee);
        // The disclaimer at position 4 keeps its fixed text.
        FeeLabels[3]->setText(summary.fees->total);
    }
    // Each fee problem raises its own warning, even when no fees are shown.
    for (const QString &problem : summary.feeProblems)
        prompter().showMessage(problem, {}, Prompter::Kind::Warning);
    WebBrowser1->showDescription(summary.description);
}

void EndPage::setFeeLabelsShown(bool shown)
{
    for (QLabel *fee : FeeLabels)
        fee->setVisible(shown);
}

void EndPage::setExtrasShown(bool shown)
{
    ExtrasGroup->setVisible(shown);
}

void EndPage::showThumbnail(int slot, const QPixmap &picture, bool noPicturesNote)
{
    // slot must lie between 1 and PictureSlots::Count, because it indexes Thumbnails at slot − 1.
    QLabel *target = Thumbnails[static_cast<size_t>(slot - 1)];
    // A null pixmap empties the slot. Otherwise the picture is scaled into the label's fixed 96×72
    // size with its aspect ratio kept, so an 800×400 picture becomes 96×48.
    if (picture.isNull())
        target->clear();
    else
        target->setPixmap(picture.scaled(target->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The note's visibility is set on every call from the caller's flag.
    Label36->setVisible(noPicturesNote);
}

void EndPage::setSaveTarget(int target, bool locked)
{
    ComboBox11->setCurrentIndex(target);
    // When locked, the list is disabled, so the seller keeps the target just set.
    ComboBox11->setEnabled(!locked);
}

int EndPage::saveTarget() const
{
    return ComboBox11->currentIndex();
}

void EndPage::setSaveButtonShown(bool shown)
{
    Button1->setVisible(shown);
}

void EndPage::setSaveCaption(const QString &caption)
{
    Button1->setText(caption);
}
