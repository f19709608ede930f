/*
 * Builds the listing dialog and drives a ListingEditor through it. The constructor builds the
 * widgets; FormCreate, on first show or from LoadListing, applies the auction house's rules;
 * draft() and showDraft() convert between the widgets and a ListingDraft. m_draft holds the last
 * draft shown or read, and the list rebuilds in applyShape, showDurations and showCascade restore
 * choices from it. Turning to the end tab checks the listing and fills the summary, and
 * Button1Click saves it. In multi-user mode a list of auction houses lets the seller switch;
 * switching replaces m_editor with one for the chosen house and shows everything again.
 */
#include "ui/editor/TForm8.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "listing/ListingSave.h"
#include "listing/OptionPriceLabels.h"
#include "listing/PaymentChoice.h"
#include "store/FeeTables.h"
#include "store/PictureError.h"
#include "ui/editor/description/DescriptionEditor.h"
#include "ui/editor/description/DescriptionPreview.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Category lists in use get a white background and unused levels a silver one; showCascade
// switches them per level.
const QString InUseStyle = QStringLiteral("QComboBox { background: white; }");
const QString UnusedStyle = QStringLiteral("QComboBox { background: silver; }");
// Placeholder of a category list that is in use while nothing is picked in it.
const QString ChoosePrompt = QStringLiteral("Bitte wählen");
// What the shipping-method list shows while no entry is chosen; never a value of the listing.
const QString ChooseMethodPrompt = QStringLiteral("-- Bitte wählen");

// The text of the list's chosen entry; empty while none is chosen.
QString chosenEntry(const QComboBox *list)
{
    // Reads the index, not currentText, so the edit text of an editable list, such as the method
    // prompt, is never returned.
    return list->currentIndex() >= 0 ? list->itemText(list->currentIndex()) : QString();
}

// Chooses the entry with that text, or none when the list has no such entry.
void chooseEntry(QComboBox *list, const QString &text)
{
    // An empty text maps straight to -1, and findText also gives -1 for a missing text, so a
    // country not in a refilled list leaves none chosen.
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
}
const QString EmptyPictureText = QStringLiteral("Hier klicken\noder Bilddatei\nhierher ziehen");

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A null name leaves the object name empty. setSummaryText finds labels by the names given here,
// so summary labels need one.
QLabel *label(const QString &text, const char *name = nullptr)
{
    auto *result = new QLabel(text);
    if (name)
        result->setObjectName(QString::fromLatin1(name));
    return result;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, const char *name = nullptr)
{
    QLabel *result = label(text, name);
    result->setBuddy(buddy);
    return result;
}

QLineEdit *lineEdit(const char *name, const QString &text = {})
{
    auto *edit = named(new QLineEdit(text), name);
    return edit;
}

// Every drop-down starts 12 characters wide and sizes to that minimum rather than its longest
// entry; callers widen some, for example to 26 for the shipping lists.
QComboBox *dropDown(const char *name, bool editable = false)
{
    auto *box = named(new QComboBox, name);
    box->setEditable(editable);
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Red, word-wrapped label used for warnings and the total price.
QLabel *redNote(const QString &text, const char *name = nullptr)
{
    QLabel *note = label(text, name);
    note->setStyleSheet(QStringLiteral("color: red;"));
    note->setWordWrap(true);
    return note;
}

// The style sheet selects by object name, so its background and border apply to this frame only,
// not to frames nested in its content.
QFrame *shape(const char *name, QWidget *content)
{
    auto *frame = named(new QFrame, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #fffbe6; border: 1px solid #c8b97a; }").arg(QString::fromLatin1(name)));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

// Empty when there is no mime data or no URL, or when the first URL is not a local file. Only the
// first URL counts, so dropping several files offers just the first.
QString firstLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return {};
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

// The editor is given *m_db, so m_db must be declared before m_editor in the class, as members are
// initialised in declaration order.
TForm8::TForm8(const AccountSession &session, QWidget *parent)
    : QDialog(parent), m_db(std::make_unique<Database>(session.ProgramDir)),
      m_editor(std::make_unique<ListingEditor>(session, *m_db))
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Auktion einstellen"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    Banner = named(label(QStringLiteral("Auktion einstellen")), "Banner");
    Banner->setFixedHeight(48);
    Banner->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-size: 18pt; font-weight: bold; padding-left: 16px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #17407a,"
                       " stop:1 #6f9bd6); }"));
    layout->addWidget(Banner);
    auto *row = new QHBoxLayout;
    // All pages are built before connectHandlers, which reaches into each of them; the description
    // page must exist before its text is read below.
    PageControl1 = named(new QTabWidget, "PageControl1");
    TabSheet2 = buildAuctionDataPage();
    TabSheet7 = buildGeneralPage();
    TabSheet1 = buildDescriptionPage();
    TabSheet3 = buildPresentationPage();
    TabSheet5 = buildEndPage();
    PageControl1->addTab(TabSheet2, QStringLiteral("Auktionsdaten"));
    PageControl1->addTab(TabSheet7, QStringLiteral("Allgemein"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Beschreibung"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Darstellung, Zahlung && Versand"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Ende"));
    // The auction-data tab starts hidden; applyShape shows it when the house's shape asks for it.
    PageControl1->setTabVisible(0, false);
    row->addWidget(PageControl1, 1);
    ListView1 = named(new QTreeWidget, "ListView1");
    ListView1->setHeaderLabels({QStringLiteral("Auktionshaus"), QStringLiteral("ID")});
    ListView1->setRootIsDecorated(false);
    ListView1->setFixedWidth(200);
    // The house list stays hidden unless FillAuctionHouseList shows it in multi-user mode.
    ListView1->hide();
    row->addWidget(ListView1);
    layout->addLayout(row, 1);
    connectHandlers();
    // A new listing's description is the memo's design text.
    m_draft.description = Description->description();
    // Shows the defaults before setup, so the widgets and m_draft agree from the start. Toggled
    // handlers do nothing yet because m_setUp is still false.
    showDraft(m_draft);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TForm8::~TForm8() = default;

void TForm8::guarded(const std::function<void()> &action)
{
    // Every widget handler of this dialog runs its work through this wrapper.
    runGuarded(action);
}

QWidget *TForm8::buildAuctionDataPage()
{
    auto *page = named(new QWidget, "TabSheet2");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Auktionstyp wählen:")));
    Auktionstyp_auktion
        = named(new QRadioButton(QStringLiteral("Auktion: Verkaufen zum Höchstpreis")), "Auktionstyp_auktion");
    Auktionstyp_Festpreis = named(new QRadioButton(QStringLiteral("Verkaufen zum Festpreis")), "Auktionstyp_Festpreis");
    RadioButton8
        = named(new QRadioButton(QStringLiteral("Auktion: Verkaufen zum Höchstpreis mit Festpreis")), "RadioButton8");
    RadioButton9 = named(new QRadioButton(QStringLiteral("Shop-Artikel")), "RadioButton9");
    RadioButton5 = named(new QRadioButton(QStringLiteral("Auktions-Shop-Artikel")), "RadioButton5");
    for (QRadioButton *button : {Auktionstyp_auktion, Auktionstyp_Festpreis, RadioButton8, RadioButton9, RadioButton5})
        layout->addWidget(button);
    Auktionstyp_auktion->setChecked(true);
    // RadioButton8 and RadioButton9 start hidden and RadioButton5 disabled; applyShape sets them
    // for the house.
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
    // The repetition row stays hidden until the shape's repetitionShown shows it with the house's
    // question and unit.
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
    return page;
}

QWidget *TForm8::buildGeneralPage()
{
    auto *page = named(new QWidget, "TabSheet7");
    auto *grid = new QGridLayout(page);
    grid->addWidget(buildTitleAndCategories(), 0, 0, 1, 3);
    grid->addWidget(buildPriceGroup(), 1, 0);
    grid->addWidget(buildLocationGroup(), 1, 1);
    grid->addWidget(buildQuantityGroup(), 1, 2);
    grid->addWidget(buildOptionsGroup(), 2, 0, 1, 2);
    grid->addWidget(buildListingDataGroup(), 2, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *TForm8::buildTitleAndCategories()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    Edit1 = lineEdit("Edit1");
    // The title is cut at 55 characters as it is typed.
    Edit1->setMaxLength(55);
    grid->addWidget(buddyLabel(QStringLiteral("Artikeltitel"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    CategorySearchEdit = lineEdit("CategorySearchEdit");
    // Search starts from a minimum length (see searchTextChanged), which the placeholder tells the
    // seller.
    CategorySearchEdit->setPlaceholderText(QStringLiteral("mindestens 3 Buchstaben, z. B. \"mobel\""));
    grid->addWidget(buddyLabel(QStringLiteral("Kategorie suchen"), CategorySearchEdit, "LabelCategorySearch"), 1, 0);
    grid->addWidget(CategorySearchEdit, 1, 1, 1, 3);
    CategorySearchList = named(new QListWidget, "CategorySearchList");
    CategorySearchList->setMaximumHeight(110);
    CategorySearchList->hide();
    grid->addWidget(CategorySearchList, 2, 1, 1, 3);
    // Six names for CategoryCascade::Levels lists, so the loop relies on Levels being at most six.
    const char *names[] = {"ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        QComboBox *list = dropDown(names[level]);
        list->setMinimumContentsLength(22);
        // Only level 0 starts white (in use); showCascade restyles every level from the cascade.
        list->setStyleSheet(level == 0 ? InUseStyle : UnusedStyle);
        CategoryLists[static_cast<size_t>(level)] = list;
        // Three lists per grid row: levels 0 to 2 fill row 3, levels 3 to 5 row 4. For example,
        // level 4 goes to row 4, column 2.
        grid->addWidget(list, 3 + level / 3, 1 + level % 3);
    }
    ComboBox2 = CategoryLists[0];
    ComboBox3 = CategoryLists[1];
    ComboBox4 = CategoryLists[2];
    ComboBox5 = CategoryLists[3];
    ComboBox6 = CategoryLists[4];
    ComboBox7 = CategoryLists[5];
    Label1 = buddyLabel(QStringLiteral("Kategorie wählen:"), ComboBox2, "Label1");
    grid->addWidget(Label1, 3, 0);
    // Hidden label holding the chosen category id, which showCascade writes.
    Label3 = label(QStringLiteral("0"), "Label3");
    Label3->hide();
    grid->addWidget(Label3, 4, 0);
    Label2 = label(QStringLiteral("Aktuell gewählte Kategorie:"), "Label2");
    // Shows the cascade's path text once showCascade runs.
    Label67 = label(QStringLiteral("None"), "Label67");
    Label67->setWordWrap(true);
    QFont bold = Label67->font();
    bold.setBold(true);
    Label67->setFont(bold);
    grid->addWidget(Label2, 5, 0);
    grid->addWidget(Label67, 5, 1, 1, 3);
    // Shown by LoadListing; hidden once the seller picks on level 0 or takes a search hit.
    Label53 = redNote(
        QStringLiteral("Achtung: Wenn sie die Kategorie ändern wird die momentane Kategorie gelöscht!"), "Label53");
    Label53->hide();
    grid->addWidget(Label53, 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *TForm8::buildPriceGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Preis")), "PriceGroup");
    auto *grid = new QGridLayout(group);
    // Starting texts of the price fields; showDraft overwrites them with the draft's prices.
    Edit4 = lineEdit("Edit4", QStringLiteral("1,00"));
    sofortkauf = lineEdit("sofortkauf", QStringLiteral("N/A"));
    Edit10 = lineEdit("Edit10", QStringLiteral("0"));
    Label8 = buddyLabel(QStringLiteral("Startpreis"), Edit4, "Label8");
    Label12 = buddyLabel(QStringLiteral("Sofortkaufpreis"), sofortkauf, "Label12");
    Label63 = buddyLabel(QStringLiteral("Mindestpreis"), Edit10, "Label63");
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(Edit4, 0, 1);
    grid->addWidget(Label12, 1, 0);
    grid->addWidget(sofortkauf, 1, 1);
    grid->addWidget(Label63, 2, 0);
    grid->addWidget(Edit10, 2, 1);
    // The minimum price stays hidden until the shape or the auction type shows it.
    setShown({Label63, Edit10}, false);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget *TForm8::buildLocationGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Standort")), "LocationGroup");
    auto *grid = new QGridLayout(group);
    Edit5 = lineEdit("Edit5");
    // The postcode field takes at most five characters.
    Edit5->setMaxLength(5);
    Edit6 = lineEdit("Edit6");
    ComboBox10 = dropDown("ComboBox10");
    Label66 = buddyLabel(QStringLiteral("Land"), ComboBox10, "Label66");
    grid->addWidget(buddyLabel(QStringLiteral("Postleitzahl"), Edit5), 0, 0);
    grid->addWidget(Edit5, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Ort"), Edit6), 1, 0);
    grid->addWidget(Edit6, 1, 1);
    grid->addWidget(Label66, 2, 0);
    grid->addWidget(ComboBox10, 2, 1);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget *TForm8::buildQuantityGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Bezeichnung / Menge")), "QuantityGroup");
    auto *grid = new QGridLayout(group);
    Edit2 = lineEdit("Edit2");
    Label5 = buddyLabel(QStringLiteral("Eigene Artikelnr."), Edit2, "Label5");
    Edit3 = lineEdit("Edit3", QStringLiteral("1"));
    Edit3->setMaximumWidth(80);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Edit2, 0, 1, 1, 2);
    grid->addWidget(buddyLabel(QStringLiteral("Artikelanzahl"), Edit3), 1, 0);
    grid->addWidget(Edit3, 1, 1);
    grid->addWidget(label(QStringLiteral("Stück")), 1, 2);
    // Shown by applyShape when the shape hides the price labels.
    Label72 = label(QStringLiteral("(Dutch-Auktion > 1 St)"), "Label72");
    Label72->hide();
    grid->addWidget(Label72, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget *TForm8::buildOptionsGroup()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Zusatzoptionen")), "GroupBox1");
    auto *grid = new QGridLayout(GroupBox1);
    // Each row points at the members to fill, so one loop creates every check box and price label
    // and stores both.
    struct Option {
        QCheckBox **box;
        const char *name;
        const char *caption;
        QLabel **price;
        const char *priceName;
    };
    const Option options[] = {
        {&Fettschrift, "Fettschrift", "Fettschrift", &Label41, "Label41"},
        {&TopKategorie, "TopKategorie", "Top-Kategorie", &Label42, "Label42"},
        {&Highlight, "Highlight", "Highlight (Textmarker)", &Label43, "Label43"},
        {&Galerie, "Galerie", "Galerie", &Label60, "Label60"},
        {&Startseite, "Startseite", "Startseite", &Label61, "Label61"},
    };
    int row = 0;
    // Each option gets a price label reading free until ShowOptionPrices writes the house's
    // prices.
    for (const Option &option : options) {
        *option.box = named(new QCheckBox(QString::fromUtf8(option.caption)), option.name);
        *option.price = label(QStringLiteral("(kostenlos)"), option.priceName);
        grid->addWidget(*option.box, row, 0);
        grid->addWidget(*option.price, row, 1);
        ++row;
    }
    // Gallery and front page stay hidden until the shape enables them.
    setShown({Galerie, Label60, Startseite, Label61}, false);
    grid->addWidget(redNote(QStringLiteral("Optionen können kostenpflichtig sein!")), row, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    return GroupBox1;
}

QWidget *TForm8::buildListingDataGroup()
{
    GroupBox15 = named(new QGroupBox(QStringLiteral("Auktionsdaten")), "GroupBox15");
    auto *grid = new QGridLayout(GroupBox15);
    Zustand = dropDown("Zustand");
    ComboBox1 = dropDown("ComboBox1");
    // Design entries only; showDurations replaces them with the editor's names once a type is
    // applied.
    ComboBox1->addItems({QStringLiteral("1 Tag"), QStringLiteral("1 Woche"), QStringLiteral("1 Monat")});
    cb_tax = dropDown("cb_tax");
    // Fixed tax entries. The draft keeps only the index, and applyShape hides the list and its
    // label.
    cb_tax->addItems({QStringLiteral("Mwst. wird nicht ausgewiesen"), QStringLiteral("19%"), QStringLiteral("7%"),
        QStringLiteral("Nach §19 werden keine MwSt. ausgewiesen"), QStringLiteral("Siehe Beschreibung")});
    Label75 = buddyLabel(QStringLiteral("MwSt:"), cb_tax, "Label75");
    grid->addWidget(buddyLabel(QStringLiteral("Zustand der Ware:"), Zustand), 0, 0);
    grid->addWidget(Zustand, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Auktionsdauer:"), ComboBox1), 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Label75, 2, 0);
    grid->addWidget(cb_tax, 2, 1);
    grid->setRowStretch(3, 1);
    return GroupBox15;
}

QWidget *TForm8::buildDescriptionPage()
{
    auto *page = named(new QWidget, "TabSheet1");
    auto *layout = new QVBoxLayout(page);
    Description = named(new DescriptionEditor(m_editor->session().ProgramDir), "Description");
    // DescriptionPages refers to the editor's inner tab widget, the same one SetMultiUserLayout
    // enables or disables.
    DescriptionPages = Description->PageControl2;
    layout->addWidget(Description);
    return page;
}

QWidget *TForm8::buildPresentationPage()
{
    auto *page = named(new QWidget, "TabSheet3");
    auto *grid = new QGridLayout(page);
    auto *pictures = new QHBoxLayout;
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        pictures->addWidget(buildPictureBox(slot));
    Label14 = label(QStringLiteral("Klicken Sie auf ein leeres Feld, um ein Bild auszuwählen, oder ziehen Sie eine "
                                   "Bilddatei darauf. Der Preis jedes Bildes steht unten rechts."),
        "Label14");
    Label14->setWordWrap(true);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    // The controls column takes three quarters of the spare width; the empty row 3 takes the spare
    // height.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *TForm8::buildPictureBox(int slot)
{
    const size_t i = static_cast<size_t>(slot - 1);
    const QString caption = QStringLiteral("Bild%1").arg(slot);
    auto *box = new QGroupBox(caption);
    box->setObjectName(caption);
    box->setAcceptDrops(true);
    // The box is filtered for drags and drops; the image label, filtered as well, also gives the
    // clicks that open the file dialog.
    box->installEventFilter(this);
    auto *layout = new QGridLayout(box);
    auto *view = new PictureSlotView(slot);
    QLabel *image = view->image();
    image->setText(EmptyPictureText);
    image->installEventFilter(this);
    // The view only asks for a turn; the editor's slot applies it before the redraw reads the new
    // count.
    connect(view, &PictureSlotView::turnRequested, this, [this, slot](int quarterTurns) {
        m_editor->pictures().turn(slot, quarterTurns);
        showPicture(slot);
    });
    SlotViews[i] = view;
    auto *remove = new QPushButton(QStringLiteral("entfernen"));
    // Names follow slot + 1 and 37 + slot: slot 3 gets Button4 and Label40.
    remove->setObjectName(QStringLiteral("Button%1").arg(slot + 1));
    // Slots 2 and 3 get real prices from ShowOptionPrices through optionPriceLabel.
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

QWidget *TForm8::buildShippingGroup()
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
    // Holds the when-to-give-costs choice and the costs grid; hidden until versand_kON finds the
    // panel's details shown.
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

QWidget *TForm8::buildShippingCosts()
{
    versandkosten = named(new QFrame, "versandkosten");
    auto *grid = new QGridLayout(versandkosten);
    // Editable, so the prompt can stand as edit text while the index is -1 without being an entry.
    ComboBox12 = dropDown("ComboBox12", true);
    ComboBox12->setMinimumContentsLength(26);
    ComboBox12->addItems(ShippingRules::designMethods());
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
    // Names follow grid order: Edit12 and Edit14 fill row 1, Edit13 and Edit15 row 2.
    const char *extended[] = {"Edit12", "Edit14", "Edit13", "Edit15"};
    for (size_t i = 0; i < ExtendedCosts.size(); ++i) {
        ExtendedCosts[i] = lineEdit(extended[i], QStringLiteral("0"));
        ExtendedCosts[i]->setMaximumWidth(70);
        ExtendedCosts[i]->hide();
    }
    for (QLineEdit *edit : {Edit7, Edit8})
        edit->setMaximumWidth(70);
    // Label64 spans the three amount columns (domestic, EU, worldwide) above both rows.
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
    grid->setColumnStretch(6, 1);
    Label64->hide();
    versandkosten->hide();
    return versandkosten;
}

QWidget *TForm8::buildPaymentGroup()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Zahlungsmöglichkeit")), "GroupBox3");
    auto *layout = new QVBoxLayout(GroupBox3);
    ListBox7 = named(new QListWidget, "ListBox7");
    // The seller can choose several payment methods; draft() stores them as row positions.
    ListBox7->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox7->setMinimumHeight(120);
    auto *hint = buddyLabel(
        QStringLiteral("Mehrere Zahlungsmöglichkeiten wählen Sie mit gedrückter Strg-Taste aus."), ListBox7);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(ListBox7);
    return GroupBox3;
}

// Each row makes a value label named for setSummaryText to find. A null caption makes the value
// span both columns; otherwise, for example, "Startpreis:" goes in column 0 and Label44 in column
// 1. Every value is also added to SummaryLabels in creation order.
QGroupBox *TForm8::summaryGroup(
    const QString &caption, std::initializer_list<std::pair<const char *, const char *>> rows)
{
    auto *group = new QGroupBox(caption);
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (const auto &[text, name] : rows) {
        // Placeholder dash until showSummary writes the value.
        QLabel *value = label(QStringLiteral("—"), name);
        value->setWordWrap(true);
        if (text) {
            grid->addWidget(buddyLabel(QString::fromUtf8(text), value), row, 0, Qt::AlignTop);
            grid->addWidget(value, row++, 1);
        } else {
            grid->addWidget(value, row++, 0, 1, 2);
        }
        SummaryLabels << value;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget *TForm8::buildEndPage()
{
    auto *page = named(new QWidget, "TabSheet5");
    auto *grid = new QGridLayout(page);
    grid->addWidget(summaryGroup(QStringLiteral("Auktionstitel"), {{nullptr, "Label22"}}), 0, 0);
    QGroupBox *information = summaryGroup(QStringLiteral("Auktionsinformationen"),
        {{"Startpreis:", "Label44"}, {"Sofortkaufpreis:", "Label45"}, {"Anzahl:", "Label46"},
            {"Auktionsdauer:", "Label47"}, {"Artikelnummer:", "Label48"}, {"Standort", "Label29"},
            {"Zustand der Ware", "Label32"}});
    grid->addWidget(information, 1, 0, 2, 1);
    grid->addWidget(summaryGroup(QStringLiteral("Zahlungsmethoden"), {{nullptr, "Label33"}}), 0, 1);
    grid->addWidget(summaryGroup(QStringLiteral("Versandhinweis"), {{nullptr, "Label34"}}), 1, 1);
    // Kept as a member so applyShape can hide the extras summary with the options group.
    ExtrasGroup = named(summaryGroup(QStringLiteral("Extras"), {{nullptr, "Label35"}}), "ExtrasGroup");
    grid->addWidget(ExtrasGroup, 2, 1);
    auto *pictures = named(new QGroupBox(QStringLiteral("Bilder")), "PicturesGroup");
    auto *thumbs = new QHBoxLayout(pictures);
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        auto *thumb = new QLabel;
        thumb->setObjectName(QStringLiteral("Image%1s").arg(slot));
        thumb->setToolTip(QStringLiteral("Bild %1").arg(slot));
        // Fixed thumbnail size that showPicture scales the slot previews into.
        thumb->setFixedSize(96, 72);
        thumb->setAlignment(Qt::AlignCenter);
        Thumbnails[static_cast<size_t>(slot - 1)] = thumb;
        thumbs->addWidget(thumb);
    }
    // Shown by showPicture while the editor reports no pictures.
    Label36 = label(QStringLiteral("Keine Bilder vorhanden"), "Label36");
    thumbs->addWidget(Label36);
    thumbs->addStretch();
    grid->addWidget(pictures, 3, 0);
    auto *descriptionGroup = named(new QGroupBox(QStringLiteral("Artikelbeschreibung")), "DescriptionGroup");
    WebBrowser1
        = named(new DescriptionPreview(m_editor->session().ProgramDir + QStringLiteral("pictures/")), "WebBrowser1");
    WebBrowser1->setMinimumHeight(160);
    (new QVBoxLayout(descriptionGroup))->addWidget(WebBrowser1);
    grid->addWidget(descriptionGroup, 4, 0, 1, 2);
    // FeeLabels[0] to [2] go into the information group, the picture row and the extras group; [3]
    // is the total and [4] the disclaimer. showSummary writes indices 0 to 3 by position, so this
    // order must hold.
    const char *feeNames[] = {"Label49", "Label50", "Label51"};
    QLayout *feeHomes[] = {information->layout(), thumbs, ExtrasGroup->layout()};
    for (int i = 0; i < 3; ++i) {
        FeeLabels << label(QStringLiteral("+ 0 EUR"), feeNames[i]);
        feeHomes[i]->addWidget(FeeLabels.last());
    }
    // Label52 holds the total fee, written by showSummary.
    QLabel *total = redNote(QStringLiteral("Gesammtpreis: 0 EUR"), "Label52");
    QFont emphasis = total->font();
    emphasis.setBold(true);
    emphasis.setUnderline(true);
    total->setFont(emphasis);
    FeeLabels << total << label(QStringLiteral("(Preisangaben ohne Gewähr)"));
    auto *fees = new QVBoxLayout;
    fees->addWidget(FeeLabels[3]);
    fees->addWidget(FeeLabels[4]);
    fees->addStretch();
    grid->addLayout(fees, 3, 1);
    ComboBox11 = dropDown("ComboBox11");
    ComboBox11->addItems({QStringLiteral("Übertragungsliste"), QStringLiteral("Stammartikel")});
    // Starts at the second entry. Button1Click casts this index to ListingSave::Target, so the
    // entry order must match that type.
    ComboBox11->setCurrentIndex(1);
    auto *save = new QHBoxLayout;
    save->addWidget(buddyLabel(QStringLiteral("Speichern in"), ComboBox11));
    save->addWidget(ComboBox11);
    Button1 = named(new QPushButton(QStringLiteral("&Artikel speichern")), "Button1");
    // Hidden until CheckListing passes; leaving the end tab hides it again.
    Button1->hide();
    save->addWidget(Button1);
    save->addStretch();
    grid->addLayout(save, 5, 0, 1, 2);
    grid->addWidget(
        redNote(QStringLiteral("Bitte beachten Sie, dass einige Optionen sowie die Auktions selbst mit Gebühren "
                               "verbunden sein kann! Entnehmen Sie bitte die Gebühren aus der aktuellen "
                               "Preisliste des Auktionshauses.")),
        6, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

void TForm8::connectHandlers()
{
    // toggled fires for both the button being unchecked and the one being checked. Reacting only
    // to checked runs the handler once per change, and m_setUp keeps changes made before setup
    // from applying a type.
    const auto onChecked = [this](QRadioButton *button, void (TForm8::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked && m_setUp)
                guarded([this, handler] { (this->*handler)(); });
        });
    };
    onChecked(Auktionstyp_auktion, &TForm8::Auktionstyp_auktionExit);
    onChecked(Auktionstyp_Festpreis, &TForm8::Auktionstyp_FestpreisExit);
    onChecked(RadioButton8, &TForm8::RadioButton8Exit);
    // Shares the fixed-price handler, which picks ShopArticle when RadioButton9 is the checked
    // one.
    onChecked(RadioButton9, &TForm8::Auktionstyp_FestpreisExit);
    onChecked(RadioButton5, &TForm8::RadioButton5Exit);
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        // activated fires only for the seller's choice, not for setCurrentIndex, so refilling in
        // showCascade does not pick again.
        connect(CategoryLists[static_cast<size_t>(level)], QOverload<int>::of(&QComboBox::activated), this,
            [this, level] { guarded([this, level] { comboBoxChange(level); }); });
    }
    // Connected to clicked, which setChecked does not emit; showShipping calls the same handlers
    // itself when a draft is shown.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { versand_kOFF(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { versand_kON(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { versand_angabeOFF(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { versand_angabeON(); });
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        connect(RemoveButtons[static_cast<size_t>(slot - 1)], &QPushButton::clicked, this,
            [this, slot] { guarded([this, slot] { RemoveClick(slot); }); });
    }
    connect(CategorySearchEdit, &QLineEdit::textEdited, this, [this] { guarded([this] { searchTextChanged(); }); });
    // Enter or double-click chooses a hit.
    connect(CategorySearchList, &QListWidget::itemActivated, this,
        [this] { guarded([this] { searchHitChosen(CategorySearchList->currentRow()); }); });
    // A single click chooses a hit too; searchHitChosen ignores a row outside the current hits.
    connect(CategorySearchList, &QListWidget::itemClicked, this,
        [this] { guarded([this] { searchHitChosen(CategorySearchList->currentRow()); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    // Runs for every tab change the seller makes; FormCreate, CheckListing and saveMultiUserEntry
    // block it while they turn pages themselves.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Passes the item's row, which matches the entry index because FillAuctionHouseList adds
        // one row per entry in order.
        guarded([this, item] { ListView1Click(ListView1->indexOfTopLevelItem(item)); });
    });
}

void TForm8::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Setup runs on the first show only. When LoadListing has already run FormCreate, m_setUp
    // makes this a no-op.
    if (!m_setUp)
        guarded([this] { FormCreate(); });
}

void TForm8::FormCreate()
{
    // LoadListing calls this before the dialog shows, so the later showEvent must find it done.
    if (m_setUp)
        return;
    // Set before the setup steps, so the toggled handlers and applyTypeLayout treat everything
    // from here on as set up.
    m_setUp = true;
    // Reset so no saved list kind is reported until this dialog saves; Button1Click and
    // saveMultiUserEntry set it.
    loginContext().LastSavedListKind = -1;
    // Reads the widgets' defaults; setUp then fills in the house's rules for a new listing.
    m_draft = draft();
    {
        // The set-up turns pages without the seller: the description stays in the memo, so
        // a new listing keeps the design text until the seller opens "Beschreibung".
        const QSignalBlocker quiet(PageControl1);
        // With signals blocked, this turn does not run PageControl1Change and its description
        // sync.
        PageControl1->setCurrentWidget(TabSheet1);
        try {
            // A failure shows two messages and the setup carries on with whatever setUp filled in.
            m_editor->setUp(m_draft, NewListing);
        } catch (const std::exception &) {
            prompter().showMessage(QStringLiteral("Fehler bei der Datenübernahme!"));
            prompter().showMessage(QStringLiteral("Die Auktionsdaten wurden icht komplett geladen!"));
        }
        // Postcode and town come back from the set-up draft directly, since applyShape does not
        // touch them.
        Edit5->setText(m_draft.postcode);
        Edit6->setText(m_draft.town);
        // applyShape runs before applyTypeLayout: it rebuilds the lists from m_draft and moves to
        // the auction-data or general tab.
        applyShape();
        applyTypeLayout(m_draft.auctionType);
        // The seller's own article number is hidden in this dialog.
        setShown({Label5, Edit2}, false);
        ComboBox12->setVisible(m_editor->shippingPanel().methodListShown);
        // A house id of 0 starts the multi-user mode, with the master's general layout and the
        // house list.
        if (m_editor->editorAukId() == 0) {
            m_multiUser = std::make_unique<MultiUserArticle>(m_editor->session());
            SetMultiUserLayout(true, false);
            FillAuctionHouseList();
        }
    }
    // Syncs only if the setup left the description tab current, since applyShape normally moves to
    // another tab.
    if (PageControl1->currentWidget() == TabSheet1)
        syncDescriptionFor(TabSheet1);
    // "update" is the only mode in which ShowOptionPrices does anything.
    guarded([this] { ShowOptionPrices(QStringLiteral("update")); });
    // The search reads the whole tree once; do it while the seller looks at the window,
    // so the first search answers at once.
    QTimer::singleShot(0, this, [this] { guarded([this] { m_editor->search(); }); });
}

void TForm8::applyShape()
{
    const EditorShape &shape = m_editor->shape();
    RadioButton5->setVisible(shape.auctionShopShown);
    RadioButton5->setEnabled(shape.auctionShopShown);
    // The two extra type buttons are shown and enabled here whatever the shape says.
    for (QRadioButton *button : {RadioButton8, RadioButton9}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    Auktionstyp_Festpreis->setVisible(shape.fixedPriceEnabled);
    Auktionstyp_Festpreis->setEnabled(shape.fixedPriceEnabled);
    setShown({Label63, Edit10}, shape.minPriceShown);
    setShown({Label66, ComboBox10}, shape.countryShown);
    ComboBox10->clear();
    // A refilled list picks its first entry by itself, so the seller's country is chosen again
    // from m_draft.
    ComboBox10->addItems(m_editor->countries());
    // A filled list chooses its first entry by itself; the country stays the seller's choice.
    chooseEntry(ComboBox10, m_draft.country);
    // Refilling drops the selection; the draft's positions are reapplied, and those past the new
    // list's end are skipped.
    ListBox7->clear();
    ListBox7->addItems(m_editor->paymentMethods());
    for (int position : m_draft.paymentPositions) {
        if (QListWidgetItem *item = ListBox7->item(position))
            item->setSelected(true);
    }
    Zustand->clear();
    Zustand->addItems(shape.conditions);
    // A negative index counts as 0, and one past the end chooses none. With four conditions, an
    // index of -1 picks the first and an index of 7 picks none.
    Zustand->setCurrentIndex(
        std::max(m_draft.conditionIndex, 0) < Zustand->count() ? std::max(m_draft.conditionIndex, 0) : -1);
    // The options group, the extras summary and the payment hint follow the same shape flag.
    setShown({GroupBox1, ExtrasGroup, Shape2, Label16}, shape.optionsShown);
    setShown({Galerie, Label60}, shape.galleryShown);
    setShown({Startseite, Label61}, shape.frontPageShown);
    // FSK and tax are disabled and hidden whatever the shape says.
    FskGroup->setEnabled(false);
    setShown({FskGroup, Label75, cb_tax}, false);
    ComboBox9->clear();
    ComboBox9->addItems(shape.repetitionEntries);
    // Unlike the condition, a negative repetition index stays -1 and chooses none.
    ComboBox9->setCurrentIndex(m_draft.repetitionIndex < ComboBox9->count() ? m_draft.repetitionIndex : -1);
    Label31->setText(shape.repetitionQuestion);
    Label62->setText(shape.repetitionUnit);
    setShown({Label31, ComboBox9, Label62}, shape.repetitionShown);
    // Opens the auction-data tab when the shape shows it, otherwise the general tab.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), shape.auctionDataTabShown);
    PageControl1->setCurrentWidget(shape.auctionDataTabShown ? TabSheet2 : TabSheet7);
    // Label72 appears exactly when the price labels are hidden.
    showPriceLabels(!shape.priceLabelsHidden);
    Label72->setVisible(shape.priceLabelsHidden);
}

void TForm8::showPriceLabels(bool shown)
{
    // Gallery and front-page prices are set here and then again below, so they show only when
    // prices are shown and their options are in the shape.
    setShown({Label41, Label42, Label43, Label60, Label61}, shown);
    for (QLabel *price : PicturePrices)
        price->setVisible(shown);
    // The fee labels on the end tab follow the same switch.
    for (QLabel *fee : FeeLabels)
        fee->setVisible(shown);
    const EditorShape &shape = m_editor->shape();
    Label60->setVisible(shown && shape.galleryShown);
    Label61->setVisible(shown && shape.frontPageShown);
}

void TForm8::applyTypeLayout(int code)
{
    // Rereads the widgets first, so applyType starts from what the seller entered rather than from
    // an older m_draft.
    m_draft = draft();
    // Copies the category table before the type is applied, so a table change caused by the type
    // can be seen.
    const Categories::Table before = m_editor->cascade().table();
    const AuctionTypes::Layout &layout = m_editor->applyType(code, m_draft);
    // buyNowShown is optional; when it is unset, the buy-now row keeps its visibility.
    if (layout.buyNowShown)
        setShown({Label12, sofortkauf}, *layout.buyNowShown);
    setShown({Label8, Edit4}, layout.startPriceShown);
    // The minimum price follows the editor's rule for this layout, not the layout alone.
    setShown({Label63, Edit10}, m_editor->minPriceShownFor(layout));
    Edit3->setEnabled(m_editor->quantityEnabled());
    // Edit3 is refilled from the draft that applyType may have changed.
    Edit3->setText(m_draft.quantity);
    // Durations depend on the type, so the list is rebuilt for it.
    showDurations();
    // The cascade is rebuilt only when the table changed, before setup, or while level 0 is still
    // empty; otherwise the seller's category picks stay as they are.
    if (before != m_editor->cascade().table() || !m_setUp || ComboBox2->count() == 0)
        showCascade();
}

void TForm8::Auktionstyp_auktionExit()
{
    applyTypeLayout(AuctionTypes::HighestBid);
}

void TForm8::Auktionstyp_FestpreisExit()
{
    // One handler serves both RadioButton9 and Auktionstyp_Festpreis; the checked button decides
    // the code.
    applyTypeLayout(RadioButton9->isChecked() ? AuctionTypes::ShopArticle : AuctionTypes::FixedPrice);
}

void TForm8::RadioButton8Exit()
{
    applyTypeLayout(AuctionTypes::HighestBidWithFixedPrice);
}

void TForm8::RadioButton5Exit()
{
    applyTypeLayout(AuctionTypes::AuctionShopArticle);
}

void TForm8::showDurations()
{
    ComboBox1->clear();
    // Refilled per type, so the index carries over by position: index 2 picks the third name of
    // the new list, or none if the list has only two.
    ComboBox1->addItems(m_editor->durationNames());
    // Without a duration of its own a listing gets the first one.
    const int duration = std::max(m_draft.durationIndex, 0);
    ComboBox1->setCurrentIndex(duration < ComboBox1->count() ? duration : -1);
}

void TForm8::showCascade()
{
    CategoryCascade &cascade = m_editor->cascade();
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        const CategoryCascade::Level &entries = cascade.level(level);
        QComboBox *list = CategoryLists[static_cast<size_t>(level)];
        // Blocked, so clearing and refilling this list emits no change signals.
        const QSignalBlocker block(list);
        list->clear();
        for (const Categories::Entry &entry : entries.entries)
            list->addItem(entry.name);
        // Only levels in use show the choose prompt while nothing is picked.
        list->setPlaceholderText(entries.inUse ? ChoosePrompt : QString());
        // A picked value of -1 leaves the list empty, so the placeholder shows.
        list->setCurrentIndex(entries.picked);
        list->setStyleSheet(entries.inUse ? InUseStyle : UnusedStyle);
    }
    Label3->setText(cascade.chosenId());
    Label67->setText(cascade.pathText());
    // m_draft follows the cascade's chosen id, so draft() carries the category.
    m_draft.categoryId = cascade.chosenId();
    if (cascade.missingNotice()) {
        // The notice is cleared before the message, so it is reported once rather than on every
        // rebuild.
        cascade.clearMissingNotice();
        prompter().showMessage(CategoryCascade::MissingMessage);
    }
}

void TForm8::comboBoxChange(int level)
{
    // A new pick on level 0 drops the loaded category, so its warning goes; picks on deeper levels
    // keep it.
    if (level == 0)
        Label53->hide();
    // The cascade takes the pick and recomputes the levels below it, and showCascade then reflects
    // the result.
    m_editor->cascade().pick(level, CategoryLists[static_cast<size_t>(level)]->currentIndex());
    showCascade();
}

void TForm8::searchTextChanged()
{
    const QString text = CategorySearchEdit->text();
    m_hits.clear();
    // The trimmed length must reach MinimumLength. If that is 3, " ab " trims to 2 and gives no
    // hits; the untrimmed text is what find receives.
    if (text.trimmed().size() >= CategorySearch::MinimumLength)
        m_hits = m_editor->search().find(text);
    CategorySearchList->clear();
    for (const CategorySearch::Hit &hit : m_hits)
        CategorySearchList->addItem(hit.path);
    // The hit list shows only while there are hits.
    CategorySearchList->setVisible(!m_hits.empty());
}

void TForm8::searchHitChosen(int row)
{
    // Rows outside the current hits, including -1 for no current row, are ignored.
    if (row < 0 || row >= static_cast<int>(m_hits.size()))
        return;
    Label53->hide();
    // The hit is applied through the editor, which may change the draft together with the cascade.
    m_editor->chooseSearchHit(m_hits[static_cast<size_t>(row)], m_draft);
    showCascade();
    CategorySearchList->hide();
}

void TForm8::showShipping(const ListingDraft &d)
{
    (d.buyerPays ? RadioButton2 : RadioButton1)->setChecked(true);
    // setChecked does not emit clicked, so the handlers are called directly to bring the frames in
    // line with the draft.
    if (d.buyerPays)
        versand_kON();
    else
        versand_kOFF();
    (d.costsGiven ? RadioButton4 : RadioButton3)->setChecked(true);
    if (d.costsGiven)
        versand_angabeON();
    else
        versand_angabeOFF();
    // After the panel: in mode 4 it fills the lists anew.
    if (m_editor->session().house.versandangabe == AuctionHouse::ShippingInformation) {
        chooseEntry(versicherung, d.shippingMethod);
        return;
    }
    // No matching method leaves the index at -1, and the prompt is put back as edit text.
    chooseEntry(ComboBox12, d.shippingMethod);
    if (ComboBox12->currentIndex() < 0)
        ComboBox12->setEditText(ChooseMethodPrompt);
    // Outside the information mode the insurance list holds its own option.
    chooseEntry(versicherung, d.insuranceOption);
}

void TForm8::versand_kOFF()
{
    versand_k->hide();
}

void TForm8::versand_kON()
{
    const ShippingRules::Panel panel = m_editor->shippingPanel();
    // When the panel has no details, the frame is left as it was.
    if (!panel.detailsShown)
        return;
    versand_k->show();
    Label17->setText(panel.firstRowCaption);
    ComboBox12->setVisible(panel.methodListShown);
    setShown({Edit7, Label19}, panel.firstCostShown);
    setShown({Label18}, panel.secondRowShown && panel.secondRowLabelShown);
    setShown({versicherung}, panel.secondRowShown && panel.insuranceListShown);
    setShown({Edit8, Label20}, panel.secondRowShown);
    // Only in the information mode are both lists replaced by the panel's entries and left
    // unchosen; showShipping then chooses the method in versicherung.
    if (m_editor->session().house.versandangabe == AuctionHouse::ShippingInformation) {
        ComboBox12->clear();
        ComboBox12->addItems(panel.methods);
        ComboBox12->setCurrentIndex(-1);
        versicherung->clear();
        versicherung->addItems(panel.insurances);
        versicherung->setCurrentIndex(-1);
    }
}

void TForm8::versand_angabeOFF()
{
    versandkosten->hide();
}

void TForm8::versand_angabeON()
{
    versandkosten->show();
    // The extra amount fields and their heading appear only with extended shipping.
    const bool extended = m_editor->extendedShipping();
    Label64->setVisible(extended);
    for (QLineEdit *edit : ExtendedCosts)
        edit->setVisible(extended);
}

int TForm8::slotOfWidget(QObject *widget) const
{
    for (int i = 0; i < PictureSlots::Count; ++i) {
        // Maps a preview label or its group box to slots 1 to 3; 0 means neither.
        if (widget == Images[static_cast<size_t>(i)] || widget == PictureBoxes[static_cast<size_t>(i)])
            return i + 1;
    }
    return 0;
}

bool TForm8::eventFilter(QObject *watched, QEvent *event)
{
    const int slot = slotOfWidget(watched);
    if (slot == 0)
        return QDialog::eventFilter(watched, event);
    // Only a release on the image label opens the file dialog; other events of the box fall
    // through.
    if (event->type() == QEvent::MouseButtonRelease && watched == Images[static_cast<size_t>(slot - 1)]) {
        guarded([this, slot] { ImageClick(slot); });
        return true;
    }
    if (event->type() == QEvent::DragEnter) {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Accepted only for a local picture file as the first URL; otherwise the drag shows as
        // refused and no drop follows.
        if (PictureSlots::isPictureFile(firstLocalFile(drag->mimeData())))
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = firstLocalFile(drop->mimeData());
        // The drop is accepted before the picture is read, so the drag ends even when the slot
        // refuses or the read fails.
        drop->acceptProposedAction();
        guarded([this, slot, path] { takePicture(slot, path); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString TForm8::sellersPictureFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

void TForm8::ImageClick(int slot)
{
    // The refusal is checked before the dialog; takePicture checks again because drops skip this
    // method.
    const QString refusal = m_editor->pictures().refusalToChoose(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    const QString &last = loginContext().LastPictureFolder;
    const QString path = prompter().chooseOpenFile(
        QStringLiteral("Bild öffnen"), last.isEmpty() ? sellersPictureFolder() : last, PictureSlots::fileFilter());
    if (path.isEmpty())
        return;
    // Remembered only after a file was chosen, so a cancelled dialog keeps the previous folder.
    loginContext().LastPictureFolder = PictureSlots::folderOf(path);
    takePicture(slot, path);
}

void TForm8::takePicture(int slot, const QString &path)
{
    const QString refusal = m_editor->pictures().refusalToChoose(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    try {
        // The file is read before the slot changes, so on PictureError the slot keeps its old
        // picture.
        SlotViews[static_cast<size_t>(slot - 1)]->check(path);
    } catch (const PictureError &error) {
        prompter().showMessage(error.text(), {}, Prompter::Kind::Warning);
        return;
    }
    // Set after the successful check, so show() can reuse the cached preview when the turn count
    // matches.
    m_editor->pictures().set(slot, path);
    showPicture(slot);
}

void TForm8::RemoveClick(int slot)
{
    // Removal has its own refusal, separate from choosing.
    const QString refusal = m_editor->pictures().refusalToRemove(slot);
    if (!refusal.isEmpty()) {
        prompter().showMessage(refusal);
        return;
    }
    m_editor->pictures().remove(slot);
    showPicture(slot);
}

void TForm8::showPicture(int slot)
{
    const size_t i = static_cast<size_t>(slot - 1);
    // Scaled into the fixed 96×72 thumbnail with its aspect ratio kept: a 360×270 preview becomes
    // 96×72, a 270×360 one 54×72.
    const QImage picture = SlotViews[i]->show(m_editor->pictures(), EmptyPictureText);
    if (picture.isNull())
        Thumbnails[i]->clear();
    else
        Thumbnails[i]->setPixmap(QPixmap::fromImage(
            picture.scaled(Thumbnails[i]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The note follows the editor's judgement, not whether this slot is empty.
    Label36->setVisible(m_editor->pictures().noPicturesNote());
}

ListingDraft TForm8::draft() const
{
    // Starts from m_draft, so fields without a widget, such as categoryId, carry over.
    ListingDraft d = m_draft;
    // Checked in this order, and the first checked button wins; with none checked the type is
    // HighestBid.
    if (RadioButton5->isChecked())
        d.auctionType = AuctionTypes::AuctionShopArticle;
    else if (RadioButton9->isChecked())
        d.auctionType = AuctionTypes::ShopArticle;
    else if (RadioButton8->isChecked())
        d.auctionType = AuctionTypes::HighestBidWithFixedPrice;
    else if (Auktionstyp_Festpreis->isChecked())
        d.auctionType = AuctionTypes::FixedPrice;
    else
        d.auctionType = AuctionTypes::HighestBid;
    d.title = Edit1->text();
    d.ownArticleNo = Edit2->text();
    d.postcode = Edit5->text();
    d.town = Edit6->text();
    // ComboBox10 is not editable, so with no entry chosen currentText is empty.
    d.country = ComboBox10->currentText();
    d.startPrice = Edit4->text();
    d.buyNowPrice = sofortkauf->text();
    d.minPrice = Edit10->text();
    d.quantity = Edit3->text();
    d.durationIndex = ComboBox1->currentIndex();
    d.conditionIndex = Zustand->currentIndex();
    d.taxIndex = cb_tax->currentIndex();
    d.repetitionIndex = ComboBox9->currentIndex();
    d.fsk18 = Fsk18->isChecked();
    d.bold = Fettschrift->isChecked();
    d.topCategory = TopKategorie->isChecked();
    d.highlight = Highlight->isChecked();
    d.gallery = Galerie->isChecked();
    d.frontPage = Startseite->isChecked();
    d.buyerPays = RadioButton2->isChecked();
    d.international = CheckBox1->isChecked();
    d.costsGiven = RadioButton4->isChecked();
    // In the information mode the method is read from versicherung, the list versand_kON filled
    // with methods.
    const bool informationMode = m_editor->session().house.versandangabe == AuctionHouse::ShippingInformation;
    d.shippingMethod = chosenEntry(informationMode ? versicherung : ComboBox12);
    d.shippingCost = Edit7->text();
    // In the information mode this stores the method text as the insurance option as well.
    d.insuranceOption = versicherung->currentIndex() >= 0 ? versicherung->currentText() : QString();
    d.insuranceCost = Edit8->text();
    for (size_t i = 0; i < ExtendedCosts.size(); ++i)
        d.extendedCosts[i] = ExtendedCosts[i]->text();
    d.paymentPositions.clear();
    for (int row = 0; row < ListBox7->count(); ++row) {
        if (ListBox7->item(row)->isSelected())
            d.paymentPositions << row;
    }
    // The pictures come from the editor's slots, not from widgets.
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        d.pictures[static_cast<size_t>(slot - 1)] = m_editor->pictures().path(slot);
    d.description = Description->description();
    // The save target is the list index, later cast to ListingSave::Target.
    d.saveTarget = ComboBox11->currentIndex();
    return d;
}

void TForm8::showDraft(const ListingDraft &d)
{
    // m_draft takes the draft first, so lists rebuilt from it during this call restore its values.
    m_draft = d;
    // HighestBid and any code without a case of its own select Auktionstyp_auktion.
    QRadioButton *type = Auktionstyp_auktion;
    switch (d.auctionType) {
    case AuctionTypes::FixedPrice:
        type = Auktionstyp_Festpreis;
        break;
    case AuctionTypes::HighestBidWithFixedPrice:
        type = RadioButton8;
        break;
    case AuctionTypes::ShopArticle:
        type = RadioButton9;
        break;
    case AuctionTypes::AuctionShopArticle:
        type = RadioButton5;
        break;
    default:
        break;
    }
    // After setup this fires toggled and the type's handler, which applies its layout before the
    // remaining fields are set.
    type->setChecked(true);
    Edit1->setText(d.title);
    Edit2->setText(d.ownArticleNo);
    Edit5->setText(d.postcode);
    Edit6->setText(d.town);
    // A country missing from the list gives -1 and chooses none.
    ComboBox10->setCurrentIndex(ComboBox10->findText(d.country));
    Edit4->setText(d.startPrice);
    sofortkauf->setText(d.buyNowPrice);
    Edit10->setText(d.minPrice);
    Edit3->setText(d.quantity);
    // Only the upper bound is checked, and -1 chooses none.
    ComboBox1->setCurrentIndex(d.durationIndex < ComboBox1->count() ? d.durationIndex : -1);
    Zustand->setCurrentIndex(d.conditionIndex < Zustand->count() ? d.conditionIndex : -1);
    // Unlike the other lists, a tax index past the end falls back to the first entry rather than
    // none.
    cb_tax->setCurrentIndex(d.taxIndex < cb_tax->count() ? d.taxIndex : 0);
    ComboBox9->setCurrentIndex(d.repetitionIndex < ComboBox9->count() ? d.repetitionIndex : -1);
    (d.fsk18 ? Fsk18 : FskNone)->setChecked(true);
    Fettschrift->setChecked(d.bold);
    TopKategorie->setChecked(d.topCategory);
    Highlight->setChecked(d.highlight);
    Galerie->setChecked(d.gallery);
    Startseite->setChecked(d.frontPage);
    CheckBox1->setChecked(d.international);
    // Shipping goes through showShipping, so the panel handlers run before the method is chosen.
    showShipping(d);
    Edit7->setText(d.shippingCost);
    Edit8->setText(d.insuranceCost);
    for (size_t i = 0; i < ExtendedCosts.size(); ++i)
        ExtendedCosts[i]->setText(d.extendedCosts[i]);
    for (int row = 0; row < ListBox7->count(); ++row)
        ListBox7->item(row)->setSelected(d.paymentPositions.contains(row));
    Description->loadDescription(d.description);
    // The save target is used as an index unchecked.
    ComboBox11->setCurrentIndex(d.saveTarget);
}

QWidget *TForm8::page(EditorPage page) const
{
    // Maps the check's page to its tab; a value without a case falls back to the general tab.
    switch (page) {
    case EditorPage::AuctionData:
        return TabSheet2;
    case EditorPage::General:
        return TabSheet7;
    case EditorPage::Description:
        return TabSheet1;
    case EditorPage::Presentation:
        return TabSheet3;
    case EditorPage::End:
        return TabSheet5;
    }
    return TabSheet7;
}

void TForm8::PageControl1Change()
{
    QWidget *current = PageControl1->currentWidget();
    syncDescriptionFor(current);
    // Reaching the end tab runs the full check with messages; any other tab hides the save button,
    // so the listing must be checked again before saving.
    if (current == TabSheet5)
        CheckListing(ListingCheck::Mode::Full, true);
    else
        Button1->hide();
}

// SyncDescription learns whether the description tab is now current. A false result is reported,
// but the page change stands.
void TForm8::syncDescriptionFor(QWidget *current)
{
    // The auction-house layout of the multi-user mode disables the description: it stays the master's.
    if (Description->PageControl2->isEnabled() && !Description->SyncDescription(current == TabSheet1))
        prompter().showMessage(QStringLiteral("Die Speicherung der Beschreibung war nicht erfolgreich!"));
}

bool TForm8::CheckListing(ListingCheck::Mode mode, bool interactive)
{
    // The check works on a copy it may change; only the fields written back below reach the
    // widgets.
    ListingDraft checked = draft();
    const ListingCheck::Result result = ListingCheck(*m_editor).check(checked, mode, m_values);
    // The check may switch off gallery or front page, and for fixed-price and shop articles it may
    // set the start price.
    Galerie->setChecked(checked.gallery);
    Startseite->setChecked(checked.frontPage);
    if (checked.auctionType == AuctionTypes::FixedPrice || checked.auctionType == AuctionTypes::ShopArticle)
        Edit4->setText(checked.startPrice);
    if (interactive && !result.passed()) {
        prompter().showMessage(result.text(), {}, Prompter::Kind::Warning);
        // After the box: its event loop must not see the page change half done.
        {
            const QSignalBlocker quiet(PageControl1);
            // Jumps to the page the check names, with signals blocked so PageControl1Change does
            // not run a second check.
            PageControl1->setCurrentWidget(page(*result.frontPage()));
        }
        // The description must still follow the page change, or what the seller types
        // there next is lost.
        syncDescriptionFor(PageControl1->currentWidget());
    }
    // The save button follows the result even in a silent check.
    Button1->setVisible(result.passed());
    // The summary is filled only when the check is shown to the seller, and with the adjusted
    // copy.
    if (interactive)
        showSummary(ListingSummary::of(*m_editor, checked, m_values));
    return result.passed();
}

void TForm8::setSummaryText(const char *label, const QString &text)
{
    // Finds the label by object name; a name with no label is ignored.
    if (auto *target = findChild<QLabel *>(QString::fromLatin1(label)))
        target->setText(text);
}

void TForm8::showSummary(const ListingSummary &summary)
{
    // Pairs each label name given in buildEndPage with its summary field.
    const std::pair<const char *, const QString &> lines[]
        = {{"Label22", summary.title}, {"Label44", summary.startPrice}, {"Label45", summary.buyNowPrice},
            {"Label46", summary.quantity}, {"Label47", summary.duration}, {"Label48", summary.articleNo},
            {"Label29", summary.location}, {"Label32", summary.condition}, {"Label33", summary.payment},
            {"Label34", summary.shipping}, {"Label35", summary.extras}};
    for (const auto &[label, text] : lines)
        setSummaryText(label, text);
    // Without fees, all fee labels hide, the disclaimer included.
    for (QLabel *fee : FeeLabels)
        fee->setVisible(summary.fees.has_value());
    if (summary.fees) {
        FeeLabels[0]->setText(summary.fees->insertionFee);
        FeeLabels[1]->setText(summary.fees->pictureFee);
        FeeLabels[2]->setText(summary.fees->extrasFee);
        FeeLabels[3]->setText(summary.fees->total);
    }
    // Each fee problem is shown as its own warning.
    for (const QString &problem : summary.feeProblems)
        prompter().showMessage(problem, {}, Prompter::Kind::Warning);
    WebBrowser1->showDescription(summary.description);
}

void TForm8::Button1Click()
{
    // Checks again without messages; a failure returns, leaves the dialog open and hides Button1.
    if (!CheckListing(ListingCheck::Mode::Full, false))
        return;
    // The draft is read again after the check wrote its changes back to the widgets.
    const ListingDraft checked = draft();
    // The combo index is cast straight to the target, so the entry order must match
    // ListingSave::Target.
    const auto target = static_cast<ListingSave::Target>(ComboBox11->currentIndex());
    // UpdateExisting and ListingId choose between updating a stored listing and saving a new one;
    // the returned id replaces ListingId.
    ListingId = ListingSave(*m_editor, checked, m_values).save(target, UpdateExisting, ListingId);
    loginContext().LastSavedListKind = ListingSave::listKind(target);
    accept();
}

void TForm8::LoadListing(int id, ListingLoad::Source source, bool editMode)
{
    // Setup runs first, so the house's shape and lists exist before the stored draft is shown; the
    // later showEvent then skips setup.
    FormCreate();
    // Loads on top of the current draft. When nothing is loaded, the dialog keeps its new-listing
    // state but still takes the id and edit mode.
    if (const std::optional<ListingLoad::Loaded> loaded = ListingLoad(*m_editor).load(id, source, draft())) {
        setWindowTitle(QStringLiteral("Auktion bearbeiten"));
        for (const QString &problem : loaded->problems)
            prompter().showMessage(problem);
        showDraft(loaded->draft);
        // The stored category is chosen in the cascade before showCascade rebuilds the lists from
        // it.
        m_editor->cascade().setChosen(loaded->draft.categoryId);
        showCascade();
        // The lists start at their first level while the stored category stays chosen.
        Label53->show();
        // Each slot is redrawn from the editor's pictures.
        for (int slot = 1; slot <= PictureSlots::Count; ++slot)
            showPicture(slot);
    }
    ListingId = id;
    if (editMode) {
        Button1->setText(QStringLiteral("Änderung speichern"));
        // From now on Button1Click updates the listing with ListingId instead of saving a new one.
        UpdateExisting = true;
    }
}

void TForm8::SetMultiUserLayout(bool general, bool auction)
{
    // auction shows and enables the house groups and price fields, and general enables the shared
    // fields. So (true, false) leaves the master's text editable with the house settings hidden,
    // and (false, true) does the reverse.
    for (QWidget *group :
        std::initializer_list<QWidget *>{GroupBox1, GroupBox2, GroupBox3, GroupBox15, Shape1, Shape2, Shape3}) {
        group->setVisible(auction);
        group->setEnabled(auction);
    }
    setShown({Label14, Label16, Label54, Label66, Label12, Label63, Edit10, sofortkauf, ComboBox10}, auction);
    for (QLabel *price : PicturePrices)
        price->setVisible(auction);
    // The end tab exists only in the auction layout.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), auction);
    Label8->setText(auction ? QStringLiteral("Startpreis") : QStringLiteral("Preis"));
    for (QWidget *field : std::initializer_list<QWidget *>{Edit1, Edit5, Edit6, Edit2, Description->PageControl2})
        field->setEnabled(general);
    // The auction-data tab is hidden in both layouts.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
}

void TForm8::FillAuctionHouseList()
{
    ListView1->show();
    ListView1->setEnabled(true);
    ListView1->clear();
    // One row per entry, in entry order, so row and entry index match; showMultiUserEntry relies
    // on that.
    for (size_t row = 0; row < m_multiUser->entries().size(); ++row) {
        auto *item = new QTreeWidgetItem(ListView1);
        item->setText(0, m_multiUser->entries()[row].caption);
        showMultiUserEntry(static_cast<int>(row));
    }
    // Selects the entry that is open now.
    ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
}

// The ID column holds the master article's row id and each auction house's id; the
// saved mark is the entry's icon.
void TForm8::showMultiUserEntry(int row)
{
    const MultiUserArticle::Entry &entry = m_multiUser->entries()[static_cast<size_t>(row)];
    QTreeWidgetItem *item = ListView1->topLevelItem(row);
    // Row 0 is the master, whose id shows only once it is saved.
    if (row == 0)
        item->setText(1, entry.saved() ? QString::number(entry.rowId) : QString());
    else
        item->setText(1, QString::number(entry.aukid));
    item->setIcon(0, entry.saved() ? style()->standardIcon(QStyle::SP_DialogSaveButton) : QIcon());
}

void TForm8::ListView1Click(int row)
{
    if (!m_multiUser)
        return;
    // Yes saves the open entry first and stops if saving fails; No only warns when the master is
    // open and unsaved.
    if (prompter().askYesNo(MultiUserArticle::SaveQuestion, QStringLiteral("MessageBox"))) {
        if (!saveMultiUserEntry())
            return;
    } else if (m_multiUser->masterOpen() && !m_multiUser->masterSaved()) {
        prompter().showMessage(MultiUserArticle::MasterFirst);
    }
    // Switching needs a valid row and a saved master; otherwise the selection goes back to the
    // open entry.
    if (!m_multiUser->isEntry(row) || !m_multiUser->masterSaved()) {
        prompter().showMessage(MultiUserArticle::SwitchFailed);
        ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
        return;
    }
    try {
        // A throw from the switch is reported with the error text, and the open entry stays as it
        // was.
        switchToEntry(row);
    } catch (const std::exception &) {
        prompter().showMessage(MultiUserArticle::SwitchFailed + QStringLiteral("\n") + currentErrorText());
    }
    // Reselects the open entry, which after a failed switch is still the old one.
    ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
}

bool TForm8::saveMultiUserEntry()
{
    // Leaves the description tab with signals blocked, so the only sync is the explicit one below.
    if (PageControl1->currentWidget() == TabSheet1) {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentWidget(TabSheet3);
    }
    // A failed description sync stops the save before anything is stored.
    if (!Description->SyncDescription(false)) {
        prompter().showMessage(QStringLiteral("Die Datenspeicherung der Beschreibung war nicht erfolgreich!"));
        return false;
    }
    ListingDraft current = draft();
    ListingCheck::Result result;
    try {
        // The open entry is saved through the multi-user article, which checks it and returns the
        // result.
        result = m_multiUser->saveOpen(*m_editor, current);
    } catch (const std::exception &) {
        prompter().showMessage(MultiUserArticle::SwitchFailed + QStringLiteral("\n") + currentErrorText());
        return false;
    }
    if (!result.passed()) {
        prompter().showMessage(
            MultiUserArticle::SwitchFailed + QStringLiteral("\n") + result.text(), {}, Prompter::Kind::Warning);
        return false;
    }
    // Marks a multi-user save in the login context.
    loginContext().LastSavedListKind = ListKinds::MultiUser;
    // Refreshes the entry's id and saved icon in the house list.
    showMultiUserEntry(m_multiUser->openIndex());
    return true;
}

void TForm8::ShowOptionPrices(const QString &mode)
{
    // Any mode other than "update" does nothing.
    if (mode != QLatin1String("update"))
        return;
    const QString &money = m_editor->session().house.MoneySymbol;
    Label19->setText(money);
    Label20->setText(money);
    // Price tables are read from the program folder for the editor's house id.
    FeeTables tables(m_editor->session().ProgramDir);
    // Each price label text goes to the widget that optionPriceLabel maps its extra to.
    for (const OptionPriceLabels::Label &label :
        OptionPriceLabels::labelsFor(tables.extraPrices(m_editor->editorAukId()), money))
        optionPriceLabel(label.extra)->setText(label.text);
}

QLabel *TForm8::optionPriceLabel(int extra) const
{
    // Maps each option extra to its price label; any other value gives null.
    switch (extra) {
    case OptionPriceLabels::Bold:
        return Label41;
    case OptionPriceLabels::Highlight:
        return Label43;
    case OptionPriceLabels::TopCategory:
        return Label42;
    case OptionPriceLabels::SecondPicture:
        return PicturePrices[1];
    case OptionPriceLabels::ThirdPicture:
        return PicturePrices[2];
    case OptionPriceLabels::Gallery:
        return Label60;
    case OptionPriceLabels::FrontPage:
        return Label61;
    default:
        return nullptr;
    }
}

void TForm8::switchToEntry(int row)
{
    const ListingDraft current = draft();
    // The new editor shares m_db and takes a copy of the current pictures, so the slots carry
    // across houses.
    auto editor = std::make_unique<ListingEditor>(m_multiUser->sessionFor(row), *m_db);
    editor->pictures() = m_editor->pictures();
    ListingDraft next = current;
    // Set up as an existing listing on a copy of the current draft; draftFor then gives the draft
    // for that row.
    editor->setUp(next, false);
    next = m_multiUser->draftFor(row, *editor, next);
    // The old editor is replaced only after the new one is set up, so a throw before this point
    // leaves the old editor and open row in place.
    m_editor = std::move(editor);
    m_multiUser->open(row);
    // An auction house's capabilities come after its layout, so they decide what it shows.
    const bool master = m_multiUser->masterOpen();
    if (!master)
        SetMultiUserLayout(false, true);
    // m_draft takes the new draft before the rebuilds, which restore their choices from it.
    m_draft = next;
    applyShape();
    applyTypeLayout(next.auctionType);
    // Prices are shown anew for the new house id.
    guarded([this] { ShowOptionPrices(QStringLiteral("update")); });
    showDraft(next);
    // The entry's category is chosen in the new cascade before showCascade rebuilds the lists.
    m_editor->cascade().setChosen(next.categoryId);
    showCascade();
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        showPicture(slot);
    // The master's layout is set last, after applyShape and applyTypeLayout may have shown house
    // widgets, so they are hidden again.
    if (master)
        SetMultiUserLayout(true, false);
}
