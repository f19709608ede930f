/*
 * Builds the presentation tab with three picture slots, the shipping panel and the payment list,
 * and ties each control to the draft through bindings. Picture actions (click, drop, remove, turn)
 * first ask the editor's PictureSlots, which may refuse, then change it; showPicture redraws the
 * slot and emits pictureShown for the window. The shipping frames are shown or hidden by the
 * editor's ShippingRules panel. The bindings call the same panel handlers when a draft is shown,
 * so visibility matches the draft. In the shipping-information mode the insurance list carries the
 * shipping method.
 */
#include "ui/editor/PresentationPage.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "listing/EditorShape.h"
#include "listing/ListingEditor.h"
#include "listing/OptionPriceLabels.h"
#include "store/PictureError.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/PictureSlotView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace EditorControls;

namespace {

// What the shipping-method list shows while no entry is chosen; never a value of the listing.
const QString ChooseMethodPrompt = QStringLiteral("-- Bitte wählen");
// Set on each label at build time and passed to every show(), so a slot reads the same before its
// first show() and after it is emptied.
const QString EmptyPictureText = QStringLiteral("Hier klicken\noder Bilddatei\nhierher ziehen");

} // namespace

PresentationPage::PresentationPage(ListingEditor &editor, QWidget *parent) : ListingPage(editor, parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *grid = new QGridLayout(this);
    auto *pictures = new QHBoxLayout;
    // Slots are numbered from 1. buildPictureBox fills the per-slot arrays at index slot - 1, and
    // connectHandlers and bindFields read those arrays later, so this loop must run before them.
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        pictures->addWidget(buildPictureBox(slot));
    Label14 = label(QStringLiteral("Klicken Sie auf ein leeres Feld, um ein Bild auszuwählen, oder ziehen Sie eine "
                                   "Bilddatei darauf. Der Preis jedes Bildes steht unten rechts."),
        "Label14");
    Label14->setWordWrap(true);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The hint sits in a framed panel beside the pictures; setMultiUserLayout hides the frame and
    // the hint label together.
    Shape1 = shape("Shape1", Label14);
    grid->addLayout(pictures, 0, 0);
    grid->addWidget(Shape1, 0, 1);
    grid->addWidget(buildShippingGroup(), 1, 0);
    Label54 = label(
        QStringLiteral("Geben Sie an, wer die Versandkosten trägt und ob Sie sie schon jetzt kennen."), "Label54");
    Label54->setWordWrap(true);
    Shape3 = shape("Shape3", Label54);
    grid->addWidget(Shape3, 1, 1, Qt::AlignTop);
    grid->addWidget(buildPaymentGroup(), 2, 0);
    Label16 = label(QStringLiteral("Wählen Sie die Zahlungsmöglichkeiten"), "Label16");
    Label16->setWordWrap(true);
    Shape2 = shape("Shape2", Label16);
    grid->addWidget(Shape2, 2, 1, Qt::AlignTop);
    // Column 0 with the controls gets three quarters of the spare width and the hint column one
    // quarter. Row 3 is empty and takes the spare height, so rows 0 to 2 stay at the top.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // Both need every widget built above: the handlers connect to them and the binding lambdas
    // capture their pointers.
    connectHandlers();
    bindFields();
}

QWidget *PresentationPage::buildPictureBox(int slot)
{
    const size_t i = static_cast<size_t>(slot - 1);
    const QString caption = QStringLiteral("Bild%1").arg(slot);
    auto *box = new QGroupBox(caption);
    box->setObjectName(caption);
    // The whole group box accepts drops and is filtered here, so eventFilter sees drags anywhere
    // on the box, while clicks are taken only from the image label.
    box->setAcceptDrops(true);
    box->installEventFilter(this);
    auto *layout = new QGridLayout(box);
    auto *view = new PictureSlotView(slot);
    QLabel *image = view->image();
    image->setText(EmptyPictureText);
    image->installEventFilter(this);
    // The view only asks for a turn; the editor's slot applies it, and the redraw then reads the
    // new turn count.
    connect(view, &PictureSlotView::turnRequested, this, [this, slot](int quarterTurns) {
        m_editor->pictures().turn(slot, quarterTurns);
        showPicture(slot);
    });
    SlotViews[i] = view;
    auto *remove = new QPushButton(QStringLiteral("entfernen"));
    // Remove buttons are named Button2 to Button4 (slot + 1) and price labels Label38 to Label40
    // (37 + slot); for example, slot 3 gives Button4 and Label40.
    remove->setObjectName(QStringLiteral("Button%1").arg(slot + 1));
    // The first picture is labelled free and the others with a fixed text; optionPriceLabel hands
    // out the labels of slots 2 and 3 so their text can be replaced.
    auto *price = new QLabel(slot == 1 ? QStringLiteral("kostenlos") : QStringLiteral("0,30 €"));
    price->setObjectName(QStringLiteral("Label%1").arg(37 + slot));
    layout->addWidget(view, 0, 0, 1, 2);
    layout->addWidget(remove, 1, 0, Qt::AlignLeft);
    layout->addWidget(price, 1, 1, Qt::AlignRight);
    PictureBoxes[i] = box;
    Images[i] = image;
    RemoveButtons[i] = remove;
    PicturePrices[i] = price;
    return box;
}

QWidget *PresentationPage::buildShippingGroup()
{
    GroupBox2 = named(new QGroupBox(QStringLiteral("Versand")), "GroupBox2");
    auto *layout = new QVBoxLayout(GroupBox2);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Verkäufer trägt Versandkosten")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Käufer trägt Versandkosten")), "RadioButton2");
    RadioButton1->setChecked(true);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Ware ist international verfügbar")), "CheckBox1");
    auto *payer = new QHBoxLayout;
    payer->addWidget(RadioButton1);
    payer->addWidget(RadioButton2);
    payer->addWidget(CheckBox1);
    payer->addStretch();
    layout->addLayout(payer);
    // versand_k holds the when-to-give-costs choice and the costs grid; it stays hidden until
    // versand_kON finds the panel's details shown.
    versand_k = named(new QFrame, "versand_k");
    auto *when = new QVBoxLayout(versand_k);
    when->setContentsMargins(0, 0, 0, 0);
    RadioButton3
        = named(new QRadioButton(QStringLiteral("Ich mache später Angaben zu den Verandkosten")), "RadioButton3");
    RadioButton4
        = named(new QRadioButton(QStringLiteral("Mir sind die Versandkosten bekannt und ich gebe sie hier ein")),
            "RadioButton4");
    RadioButton3->setChecked(true);
    when->addWidget(RadioButton3);
    when->addWidget(RadioButton4);
    when->addWidget(buildShippingCosts());
    versand_k->hide();
    layout->addWidget(versand_k);
    return GroupBox2;
}

QWidget *PresentationPage::buildShippingCosts()
{
    versandkosten = named(new QFrame, "versandkosten");
    auto *grid = new QGridLayout(versandkosten);
    // Editable, so the prompt can stand as edit text while the index is -1; the prompt is never an
    // entry of the list.
    ComboBox12 = dropDown("ComboBox12", true);
    ComboBox12->setMinimumContentsLength(26);
    ComboBox12->addItems(ShippingRules::designMethods());
    // The index is cleared first, so the edit text set next is not replaced by the first design
    // method.
    ComboBox12->setCurrentIndex(-1);
    ComboBox12->setEditText(ChooseMethodPrompt);
    Edit7 = lineEdit("Edit7", QStringLiteral("0"));
    Label17 = buddyLabel(QStringLiteral("Verpackung && Versand"), ComboBox12, "Label17");
    Label19 = label(QStringLiteral("€"), "Label19");
    versicherung = dropDown("versicherung");
    versicherung->setMinimumContentsLength(26);
    versicherung->addItems(ShippingRules::designInsurances());
    versicherung->setCurrentIndex(-1);
    Edit8 = lineEdit("Edit8", QStringLiteral("0"));
    Label18 = buddyLabel(QStringLiteral("Versandversicherung pro Artikel"), versicherung, "Label18");
    Label20 = label(QStringLiteral("€"), "Label20");
    Label64 = label(QStringLiteral("Inland   -    EU    - Weltweit"), "Label64");
    // Names follow grid order, not numeric order: Edit12 and Edit14 fill row 1, Edit13 and Edit15
    // row 2.
    const char *extended[] = {"Edit12", "Edit14", "Edit13", "Edit15"};
    for (size_t i = 0; i < ExtendedCosts.size(); ++i) {
        ExtendedCosts[i] = lineEdit(extended[i], QStringLiteral("0"));
        ExtendedCosts[i]->setMaximumWidth(70);
        ExtendedCosts[i]->hide();
    }
    for (QLineEdit *edit : {Edit7, Edit8})
        edit->setMaximumWidth(70);
    // Label64 spans columns 2 to 4, above the three amount columns of each row (domestic, EU,
    // worldwide).
    grid->addWidget(Label64, 0, 2, 1, 3);
    grid->addWidget(Label17, 1, 0);
    grid->addWidget(ComboBox12, 1, 1);
    grid->addWidget(Edit7, 1, 2);
    grid->addWidget(ExtendedCosts[0], 1, 3);
    grid->addWidget(ExtendedCosts[1], 1, 4);
    grid->addWidget(Label19, 1, 5);
    grid->addWidget(Label18, 2, 0);
    grid->addWidget(versicherung, 2, 1);
    grid->addWidget(Edit8, 2, 2);
    grid->addWidget(ExtendedCosts[2], 2, 3);
    grid->addWidget(ExtendedCosts[3], 2, 4);
    grid->addWidget(Label20, 2, 5);
    // The empty column 6 takes the spare width, so the amount fields keep their 70-pixel width.
    grid->setColumnStretch(6, 1);
    Label64->hide();
    versandkosten->hide();
    return versandkosten;
}

QWidget *PresentationPage::buildPaymentGroup()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Zahlungsmöglichkeit")), "GroupBox3");
    auto *layout = new QVBoxLayout(GroupBox3);
    ListBox7 = named(new QListWidget, "ListBox7");
    // Several payment methods can be chosen; the bindings store them as row positions.
    ListBox7->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox7->setMinimumHeight(120);
    auto *hint = buddyLabel(
        QStringLiteral("Mehrere Zahlungsmöglichkeiten wählen Sie mit gedrückter Strg-Taste aus."), ListBox7);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(ListBox7);
    return GroupBox3;
}

void PresentationPage::guarded(const std::function<void()> &action)
{
    runGuarded(action);
}

void PresentationPage::connectHandlers()
{
    // Connected to clicked, not toggled, so only the seller's clicks run these. setChecked does
    // not emit clicked, which is why bindShipping calls the handlers itself.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { versand_kOFF(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { versand_kON(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { versand_angabeOFF(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { versand_angabeON(); });
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        // The remove handler goes through guarded, like every picture action reached from a
        // widget.
        connect(RemoveButtons[static_cast<size_t>(slot - 1)], &QPushButton::clicked, this,
            [this, slot] { guarded([this, slot] { RemoveClick(slot); }); });
    }
}

void PresentationPage::bindFields()
{
    bindShipping();
    // Payment is stored as row positions in ListBox7, so it depends on the list order that
    // applyShape fills. A stored position past the list end is not shown, and the next read drops
    // it.
    bindings().add(
        [this](const ListingDraft &d) {
            // Clears every row not in the draft, so showing a draft replaces the selection rather
            // than adding to it.
            for (int row = 0; row < ListBox7->count(); ++row)
                ListBox7->item(row)->setSelected(d.paymentPositions.contains(row));
        },
        [this](ListingDraft &d) {
            d.paymentPositions.clear();
            for (int row = 0; row < ListBox7->count(); ++row) {
                if (ListBox7->item(row)->isSelected())
                    d.paymentPositions << row;
            }
        });
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        const size_t i = static_cast<size_t>(slot - 1);
        bindings().add(
            [this, slot, i](const ListingDraft &d) {
                // Skipped when the slot already holds that path, so showing the same draft again
                // neither sets nor redraws the slot.
                if (m_editor->pictures().path(slot) == d.pictures[i])
                    return;
                m_editor->pictures().set(slot, d.pictures[i]);
                showPicture(slot);
            },
            [this, slot, i](ListingDraft &d) { d.pictures[i] = m_editor->pictures().path(slot); });
    }
}

// In order: who pays and when run the panel handlers, which in the shipping-information
// mode fill the lists the method is chosen from.
void PresentationPage::bindShipping()
{
    DraftBindings &b = bindings();
    // setChecked does not emit clicked, so the panel handler is called directly to bring the
    // frames in line with the draft.
    b.add(
        [this](const ListingDraft &d) {
            (d.buyerPays ? RadioButton2 : RadioButton1)->setChecked(true);
            if (d.buyerPays)
                versand_kON();
            else
                versand_kOFF();
        },
        [this](ListingDraft &d) { d.buyerPays = RadioButton2->isChecked(); });
    // International availability is a plain check box bound to its draft field.
    b.checked(CheckBox1, &ListingDraft::international);
    b.add(
        [this](const ListingDraft &d) {
            (d.costsGiven ? RadioButton4 : RadioButton3)->setChecked(true);
            if (d.costsGiven)
                versand_angabeON();
            else
                versand_angabeOFF();
        },
        [this](ListingDraft &d) { d.costsGiven = RadioButton4->isChecked(); });
    // If this ran before the who-pays binding, versand_kON's refill in the information mode would
    // reset the chosen index to -1 and lose the method.
    b.add(
        [this](const ListingDraft &d) {
            if (informationMode()) {
                chooseEntry(versicherung, d.shippingMethod);
                return;
            }
            chooseEntry(ComboBox12, d.shippingMethod);
            // No matching method leaves the index at -1, so the prompt is put back as edit text
            // instead of any leftover text.
            if (ComboBox12->currentIndex() < 0)
                ComboBox12->setEditText(ChooseMethodPrompt);
        },
        [this](ListingDraft &d) { d.shippingMethod = chosenEntry(informationMode() ? versicherung : ComboBox12); });
    // In the shipping-information mode the same list holds the method.
    b.add(
        [this](const ListingDraft &d) {
            // In the information mode versicherung shows the method, so the insurance option is
            // not applied there. The read side still stores its chosen entry, which in that mode
            // is the method text.
            if (!informationMode())
                chooseEntry(versicherung, d.insuranceOption);
        },
        [this](ListingDraft &d) { d.insuranceOption = chosenEntry(versicherung); });
    // The amounts are plain text; the draft keeps whatever the seller typed.
    b.text(Edit7, &ListingDraft::shippingCost);
    b.text(Edit8, &ListingDraft::insuranceCost);
    // ExtendedCosts[i] pairs with extendedCosts[i], so the draft order follows the grid order
    // Edit12, Edit14, Edit13, Edit15.
    for (size_t i = 0; i < ExtendedCosts.size(); ++i) {
        QLineEdit *edit = ExtendedCosts[i];
        b.add([edit, i](const ListingDraft &d) { edit->setText(d.extendedCosts[i]); },
            [edit, i](ListingDraft &d) { d.extendedCosts[i] = edit->text(); });
    }
}

bool PresentationPage::informationMode() const
{
    // True when the open auction house gives shipping as information; in that mode versicherung
    // holds the method.
    return m_editor->session().house.versandangabe == AuctionHouse::ShippingInformation;
}

void PresentationPage::applyShape(const EditorShape &shape, const QList<int> &paymentPositions)
{
    // Clearing drops the selection, so the positions are reapplied; item() returns null past the
    // end of the new list, so surplus positions are skipped.
    ListBox7->clear();
    ListBox7->addItems(m_editor->paymentMethods());
    for (int position : paymentPositions) {
        if (QListWidgetItem *item = ListBox7->item(position))
            item->setSelected(true);
    }
    // The payment hint panel follows the shape's options flag.
    setShown({Shape2, Label16}, shape.optionsShown);
    // The method list's visibility comes from the editor's shipping panel, not from the shape.
    ComboBox12->setVisible(m_editor->shippingPanel().methodListShown);
}

void PresentationPage::setPriceLabelsShown(bool shown)
{
    // Shows or hides all three picture price labels, including the free first one.
    for (QLabel *price : PicturePrices)
        price->setVisible(shown);
}

QLabel *PresentationPage::optionPriceLabel(int extra) const
{
    // Only the second and third pictures have price labels here; any other extra gets null, so
    // callers must check for it.
    switch (extra) {
    case OptionPriceLabels::SecondPicture:
        return PicturePrices[1];
    case OptionPriceLabels::ThirdPicture:
        return PicturePrices[2];
    default:
        return nullptr;
    }
}

void PresentationPage::setMoneySymbol(const QString &money)
{
    Label19->setText(money);
    Label20->setText(money);
}

// With auction false, the shipping and payment groups and all hint panels are hidden and disabled,
// and the picture prices are hidden with them.
void PresentationPage::setMultiUserLayout(bool auction)
{
    for (QWidget *group : std::initializer_list<QWidget *>{GroupBox2, GroupBox3, Shape1, Shape2, Shape3}) {
        group->setVisible(auction);
        group->setEnabled(auction);
    }
    setShown({Label14, Label16, Label54}, auction);
    for (QLabel *price : PicturePrices)
        price->setVisible(auction);
}

void PresentationPage::hideInsuranceList()
{
    versicherung->hide();
}

void PresentationPage::versand_kOFF()
{
    // Hiding the outer frame also hides the costs frame inside it, whatever its own state.
    versand_k->hide();
}

void PresentationPage::versand_kON()
{
    const ShippingRules::Panel panel = m_editor->shippingPanel();
    // When the panel has no details, the frame is left as it was, hidden unless an earlier call
    // showed it.
    if (!panel.detailsShown)
        return;
    versand_k->show();
    // The first row's caption and the parts shown in each row come from the panel, so they differ
    // between auction houses.
    Label17->setText(panel.firstRowCaption);
    ComboBox12->setVisible(panel.methodListShown);
    setShown({Edit7, Label19}, panel.firstCostShown);
    setShown({Label18}, panel.secondRowShown && panel.secondRowLabelShown);
    setShown({versicherung}, panel.secondRowShown && panel.insuranceListShown);
    setShown({Edit8, Label20}, panel.secondRowShown);
    // Only in the information mode are both lists replaced by the panel's methods and insurances
    // and left unchosen; in other modes they keep their design entries.
    if (m_editor->session().house.versandangabe == AuctionHouse::ShippingInformation) {
        ComboBox12->clear();
        ComboBox12->addItems(panel.methods);
        ComboBox12->setCurrentIndex(-1);
        versicherung->clear();
        versicherung->addItems(panel.insurances);
        versicherung->setCurrentIndex(-1);
    }
}

void PresentationPage::versand_angabeOFF()
{
    versandkosten->hide();
}

void PresentationPage::versand_angabeON()
{
    // The three extra amount fields and their heading appear only when the editor reports extended
    // shipping.
    versandkosten->show();
    const bool extended = m_editor->extendedShipping();
    Label64->setVisible(extended);
    for (QLineEdit *edit : ExtendedCosts)
        edit->setVisible(extended);
}

int PresentationPage::slotOfWidget(QObject *widget) const
{
    // Maps a preview label or its group box to slot 1 to 3, so the second box gives 2. The result
    // 0 means the widget belongs to no slot.
    for (int i = 0; i < PictureSlots::Count; ++i) {
        if (widget == Images[static_cast<size_t>(i)] || widget == PictureBoxes[static_cast<size_t>(i)])
            return i + 1;
    }
    return 0;
}

bool PresentationPage::eventFilter(QObject *watched, QEvent *event)
{
    const int slot = slotOfWidget(watched);
    // Events of widgets outside the slots go to the base filter untouched.
    if (slot == 0)
        return QWidget::eventFilter(watched, event);
    // Only a release on the image label opens the dialog; a release on the group box itself falls
    // through to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && watched == Images[static_cast<size_t>(slot - 1)]) {
        guarded([this, slot] { ImageClick(slot); });
        return true;
    }
    // DragEnter is consumed either way. It is accepted only when the first dragged URL is a local
    // picture file, so other drags show as refused and produce no drop.
    if (event->type() == QEvent::DragEnter) {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (PictureSlots::isPictureFile(firstLocalFile(drag->mimeData())))
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = firstLocalFile(drop->mimeData());
        // The drop is accepted before the picture is read, so the drag ends at once even when the
        // slot refuses the file or the read fails.
        drop->acceptProposedAction();
        guarded([this, slot, path] { takePicture(slot, path); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString PresentationPage::sellersPictureFolder()
{
    // Falls back to the home folder when the platform gives no pictures location or that folder
    // does not exist.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

void PresentationPage::ImageClick(int slot)
{
    // The refusal is checked before the dialog, so the seller is not asked for a file the slot
    // would not take. takePicture checks again because drops skip this method.
    const QString refusal = m_editor->pictures().refusalToChoose(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    const QString &last = loginContext().LastPictureFolder;
    const QString path = prompter().chooseOpenFile(
        QStringLiteral("Bild öffnen"), last.isEmpty() ? sellersPictureFolder() : last, PictureSlots::fileFilter());
    // A cancelled dialog returns an empty path and leaves the remembered folder unchanged.
    if (path.isEmpty())
        return;
    // The folder is remembered in the login context, so the next dialog opens there for every
    // slot.
    loginContext().LastPictureFolder = PictureSlots::folderOf(path);
    takePicture(slot, path);
}

void PresentationPage::takePicture(int slot, const QString &path)
{
    const QString refusal = m_editor->pictures().refusalToChoose(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    try {
        // The file is read before the slot changes. On PictureError the slot keeps its old picture
        // and the seller sees the error text as a warning.
        SlotViews[static_cast<size_t>(slot - 1)]->check(path);
    } catch (const PictureError &error) {
        prompter().showMessage(error.text(), {}, Prompter::Kind::Warning);
        return;
    }
    // set comes after the successful check, so the following show() can reuse the cached preview
    // when the turn count matches.
    m_editor->pictures().set(slot, path);
    showPicture(slot);
}

void PresentationPage::RemoveClick(int slot)
{
    // Removing has its own refusal, separate from choosing.
    const QString refusal = m_editor->pictures().refusalToRemove(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    m_editor->pictures().remove(slot);
    showPicture(slot);
}

void PresentationPage::showPicture(int slot)
{
    const size_t i = static_cast<size_t>(slot - 1);
    const QImage picture = SlotViews[i]->show(m_editor->pictures(), EmptyPictureText);
    // A null image becomes a null pixmap, which the receiver gets for an empty or unreadable slot.
    emit pictureShown(slot, QPixmap::fromImage(picture), m_editor->pictures().noPicturesNote());
}
