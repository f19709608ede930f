/*
 * Builds the general page from six groups, connects the category lists and search to handlers run
 * through runGuarded, and binds each control to a ListingDraft field. The category lists are only
 * a view: a pick goes to the editor's CategoryCascade, and showCascade redraws every level from
 * it. The search fills m_hits, whose rows match the hit list. applyShape, showTypeLayout and
 * setMultiUserLayout show, hide and refill parts as the auction house, the auction type or the
 * multi-user mode require.
 */
#include "ui/editor/GeneralPage.h"

#include "core/ErrorGuard.h"
#include "core/Prompter.h"
#include "listing/EditorShape.h"
#include "listing/ListingEditor.h"
#include "listing/OptionPriceLabels.h"
#include "ui/editor/EditorControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace EditorControls;

namespace {

// Levels in use get a white background and unused levels a silver one.
const QString InUseStyle = QStringLiteral("QComboBox { background: white; }");
const QString UnusedStyle = QStringLiteral("QComboBox { background: silver; }");
// The placeholder a level in use shows while nothing is picked on it.
const QString ChoosePrompt = QStringLiteral("Bitte wählen");

} // namespace

GeneralPage::GeneralPage(ListingEditor &editor, QWidget *parent) : ListingPage(editor, parent)
{
    setObjectName(QStringLiteral("TabSheet7"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(buildTitleAndCategories(), 0, 0, 1, 3);
    grid->addWidget(buildPriceGroup(), 1, 0);
    grid->addWidget(buildLocationGroup(), 1, 1);
    grid->addWidget(buildQuantityGroup(), 1, 2);
    grid->addWidget(buildOptionsGroup(), 2, 0, 1, 2);
    grid->addWidget(buildListingDataGroup(), 2, 2);
    // Spare height goes to the empty row below the groups.
    grid->setRowStretch(3, 1);
    // Handlers and bindings refer to the controls, so both must come after every group is built.
    connectHandlers();
    bindFields();
}

QWidget *GeneralPage::buildTitleAndCategories()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    Edit1 = lineEdit("Edit1");
    Edit1->setMaxLength(55);
    grid->addWidget(buddyLabel(QStringLiteral("Artikeltitel"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    CategorySearchEdit = lineEdit("CategorySearchEdit");
    CategorySearchEdit->setPlaceholderText(QStringLiteral("mindestens 3 Buchstaben, z. B. \"mobel\""));
    grid->addWidget(buddyLabel(QStringLiteral("Kategorie suchen"), CategorySearchEdit, "LabelCategorySearch"), 1, 0);
    grid->addWidget(CategorySearchEdit, 1, 1, 1, 3);
    CategorySearchList = named(new QListWidget, "CategorySearchList");
    CategorySearchList->setMaximumHeight(110);
    // The hit list stays hidden until a search finds something.
    CategorySearchList->hide();
    grid->addWidget(CategorySearchList, 2, 1, 1, 3);
    // Six object names, one per level; the loop reads names[level], so it depends on
    // CategoryCascade::Levels being at most six.
    const char *names[] = {"ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7"};
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        QComboBox *list = dropDown(names[level]);
        list->setMinimumContentsLength(22);
        // Only level 0 starts in use, and showCascade restyles every level later.
        list->setStyleSheet(level == 0 ? InUseStyle : UnusedStyle);
        CategoryLists[static_cast<size_t>(level)] = list;
        // Three lists per row: level 4, for example, goes to row 3 + 1 = 4 and column 1 + 1 = 2.
        grid->addWidget(list, 3 + level / 3, 1 + level % 3);
    }
    Label1 = buddyLabel(QStringLiteral("Kategorie wählen:"), CategoryLists[0], "Label1");
    grid->addWidget(Label1, 3, 0);
    // Kept hidden; showCascade writes the chosen category id here.
    Label3 = label(QStringLiteral("0"), "Label3");
    Label3->hide();
    grid->addWidget(Label3, 4, 0);
    Label2 = label(QStringLiteral("Aktuell gewählte Kategorie:"), "Label2");
    // showCascade replaces this with the path of the chosen category.
    Label67 = label(QStringLiteral("None"), "Label67");
    Label67->setWordWrap(true);
    QFont bold = Label67->font();
    bold.setBold(true);
    Label67->setFont(bold);
    grid->addWidget(Label2, 5, 0);
    grid->addWidget(Label67, 5, 1, 1, 3);
    Label53 = redNote(
        QStringLiteral("Achtung: Wenn sie die Kategorie ändern wird die momentane Kategorie gelöscht!"), "Label53");
    Label53->hide();
    grid->addWidget(Label53, 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *GeneralPage::buildPriceGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Preis")), "PriceGroup");
    auto *grid = new QGridLayout(group);
    // Starts at "1,00"; the buy-now price starts at "N/A" and the minimum price at "0".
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
    // The minimum-price row stays hidden until applyShape or showTypeLayout shows it.
    setShown({Label63, Edit10}, false);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget *GeneralPage::buildLocationGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Standort")), "LocationGroup");
    auto *grid = new QGridLayout(group);
    Edit5 = lineEdit("Edit5");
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

QWidget *GeneralPage::buildQuantityGroup()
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
    Label72 = label(QStringLiteral("(Dutch-Auktion > 1 St)"), "Label72");
    Label72->hide();
    grid->addWidget(Label72, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);
    return group;
}

QWidget *GeneralPage::buildOptionsGroup()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Zusatzoptionen")), "GroupBox1");
    auto *grid = new QGridLayout(GroupBox1);
    // Each option holds pointers to the page's fields, so the loop builds the check box and its
    // price label and stores both in those fields.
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
    for (const Option &option : options) {
        *option.box = named(new QCheckBox(QString::fromUtf8(option.caption)), option.name);
        *option.price = label(QStringLiteral("(kostenlos)"), option.priceName);
        grid->addWidget(*option.box, row, 0);
        grid->addWidget(*option.price, row, 1);
        ++row;
    }
    // Gallery and front page stay hidden until applyShape shows them.
    setShown({Galerie, Label60, Startseite, Label61}, false);
    // The red note goes in the row after the five options, row 5.
    grid->addWidget(redNote(QStringLiteral("Optionen können kostenpflichtig sein!")), row, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    return GroupBox1;
}

QWidget *GeneralPage::buildListingDataGroup()
{
    GroupBox15 = named(new QGroupBox(QStringLiteral("Auktionsdaten")), "GroupBox15");
    auto *grid = new QGridLayout(GroupBox15);
    Zustand = dropDown("Zustand");
    ComboBox1 = dropDown("ComboBox1");
    // showDurations replaces these three entries with the editor's duration names.
    ComboBox1->addItems({QStringLiteral("1 Tag"), QStringLiteral("1 Woche"), QStringLiteral("1 Monat")});
    cb_tax = dropDown("cb_tax");
    // Five tax entries; applyShape hides the whole tax row.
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

void GeneralPage::connectHandlers()
{
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        // activated fires only for the user's picks, not for setCurrentIndex, so the refill in
        // showCascade does not call back into comboBoxChange. Each connection captures its own
        // level.
        connect(CategoryLists[static_cast<size_t>(level)], QOverload<int>::of(&QComboBox::activated), this,
            [this, level] { runGuarded([this, level] { comboBoxChange(level); }); });
    }
    // textEdited fires for typed changes only, not for setText.
    connect(CategorySearchEdit, &QLineEdit::textEdited, this, [this] { runGuarded([this] { searchTextChanged(); }); });
    // Both activating and clicking a hit choose it, and currentRow gives the row chosen.
    connect(CategorySearchList, &QListWidget::itemActivated, this,
        [this] { runGuarded([this] { searchHitChosen(CategorySearchList->currentRow()); }); });
    connect(CategorySearchList, &QListWidget::itemClicked, this,
        [this] { runGuarded([this] { searchHitChosen(CategorySearchList->currentRow()); }); });
}

void GeneralPage::bindFields()
{
    DraftBindings &b = bindings();
    b.text(Edit1, &ListingDraft::title);
    // The category has no control of its own: the draft's id goes into the editor's cascade and is
    // read back from it.
    b.add(
        [this](const ListingDraft &d) {
            // Only a different category is looked up: the cascade keeps its levels.
            if (d.categoryId != editor().cascade().chosenId()) {
                editor().cascade().setChosen(d.categoryId);
                showCascade();
            }
        },
        [this](ListingDraft &d) { d.categoryId = editor().cascade().chosenId(); });
    b.text(Edit2, &ListingDraft::ownArticleNo);
    b.text(Edit5, &ListingDraft::postcode);
    b.text(Edit6, &ListingDraft::town);
    // An empty or unknown country clears the choice, and reading back then stores an empty string.
    b.add([this](const ListingDraft &d) { chooseEntry(ComboBox10, d.country); },
        [this](ListingDraft &d) { d.country = chosenEntry(ComboBox10); });
    b.text(Edit4, &ListingDraft::startPrice);
    b.text(sofortkauf, &ListingDraft::buyNowPrice);
    b.text(Edit10, &ListingDraft::minPrice);
    b.text(Edit3, &ListingDraft::quantity);
    // Duration and condition are stored as positions, and one past the list's end shows as no
    // choice.
    b.position(ComboBox1, &ListingDraft::durationIndex);
    b.position(Zustand, &ListingDraft::conditionIndex);
    // Unlike the position bindings, a tax index past the end falls back to the first entry, so
    // index 7 on the five entries shows entry 0.
    b.add([this](const ListingDraft &d) { cb_tax->setCurrentIndex(d.taxIndex < cb_tax->count() ? d.taxIndex : 0); },
        [this](ListingDraft &d) { d.taxIndex = cb_tax->currentIndex(); });
    b.checked(Fettschrift, &ListingDraft::bold);
    b.checked(TopKategorie, &ListingDraft::topCategory);
    b.checked(Highlight, &ListingDraft::highlight);
    b.checked(Galerie, &ListingDraft::gallery);
    b.checked(Startseite, &ListingDraft::frontPage);
}

void GeneralPage::applyShape(const EditorShape &shape, const ListingDraft &draft)
{
    setShown({Label63, Edit10}, shape.minPriceShown);
    setShown({Label66, ComboBox10}, shape.countryShown);
    // The country list is rebuilt from the editor on every call.
    ComboBox10->clear();
    ComboBox10->addItems(editor().countries());
    // A filled list chooses its first entry by itself; the country stays the seller's choice.
    chooseEntry(ComboBox10, draft.country);
    Zustand->clear();
    Zustand->addItems(shape.conditions);
    // A negative condition index becomes 0, so a draft holding -1 gets the first condition; an
    // index past the new list shows none.
    choosePosition(Zustand, std::max(draft.conditionIndex, 0));
    GroupBox1->setVisible(shape.optionsShown);
    setShown({Galerie, Label60}, shape.galleryShown);
    setShown({Startseite, Label61}, shape.frontPageShown);
    // The tax row is hidden whatever the shape holds.
    setShown({Label75, cb_tax}, false);
    // The Dutch-auction hint appears when the shape hides price labels.
    Label72->setVisible(shape.priceLabelsHidden);
}

void GeneralPage::setPriceLabelsShown(bool shown)
{
    setShown({Label41, Label42, Label43}, shown);
    const EditorShape &shape = editor().shape();
    // The gallery and front-page price labels also need their options to be part of the shape.
    Label60->setVisible(shown && shape.galleryShown);
    Label61->setVisible(shown && shape.frontPageShown);
}

void GeneralPage::showTypeLayout(const AuctionTypes::Layout &layout, const ListingDraft &draft)
{
    // buyNowShown is optional; when it is unset, the buy-now row keeps its current visibility.
    if (layout.buyNowShown)
        setShown({Label12, sofortkauf}, *layout.buyNowShown);
    setShown({Label8, Edit4}, layout.startPriceShown);
    // The editor's rule for this layout decides the minimum-price row and overrides what
    // applyShape set.
    setShown({Label63, Edit10}, editor().minPriceShownFor(layout));
    Edit3->setEnabled(editor().quantityEnabled());
    // The quantity field is rewritten from the draft each time a layout is shown.
    Edit3->setText(draft.quantity);
    showDurations(draft.durationIndex);
}

void GeneralPage::showDurations(int durationIndex)
{
    ComboBox1->clear();
    // The list is refilled from the editor's duration names on every call.
    ComboBox1->addItems(editor().durationNames());
    // Without a duration of its own a listing gets the first one.
    choosePosition(ComboBox1, std::max(durationIndex, 0));
}

bool GeneralPage::categoryListsFilled() const
{
    // The lists count as filled once the top level has any entries.
    return CategoryLists[0]->count() > 0;
}

void GeneralPage::showCascade()
{
    CategoryCascade &cascade = editor().cascade();
    for (int level = 0; level < CategoryCascade::Levels; ++level) {
        const CategoryCascade::Level &entries = cascade.level(level);
        QComboBox *list = CategoryLists[static_cast<size_t>(level)];
        // The blocker stops the list from emitting index and text changes while it is cleared and
        // refilled.
        const QSignalBlocker block(list);
        list->clear();
        for (const Categories::Entry &entry : entries.entries)
            list->addItem(entry.name);
        // The prompt only appears on a level in use while picked is -1; unused levels show
        // nothing.
        list->setPlaceholderText(entries.inUse ? ChoosePrompt : QString());
        list->setCurrentIndex(entries.picked);
        list->setStyleSheet(entries.inUse ? InUseStyle : UnusedStyle);
    }
    Label3->setText(cascade.chosenId());
    Label67->setText(cascade.pathText());
    // The notice is cleared before the message appears, so it shows once and not again on the next
    // redraw.
    if (cascade.missingNotice()) {
        cascade.clearMissingNotice();
        prompter().showMessage(CategoryCascade::MissingMessage);
    }
}

void GeneralPage::comboBoxChange(int level)
{
    // A new top-level pick hides the category-change warning.
    if (level == 0)
        Label53->hide();
    // The cascade applies the pick at this level, then showCascade redraws every level from the
    // cascade's new state.
    editor().cascade().pick(level, CategoryLists[static_cast<size_t>(level)]->currentIndex());
    showCascade();
}

void GeneralPage::searchTextChanged()
{
    const QString text = CategorySearchEdit->text();
    m_hits.clear();
    // Fewer than CategorySearch::MinimumLength characters after trimming leaves no hits, which
    // empties and hides the list; the untrimmed text is what gets searched.
    if (text.trimmed().size() >= CategorySearch::MinimumLength)
        m_hits = editor().search().find(text);
    CategorySearchList->clear();
    // Rows are added in m_hits order, so a list row is also an index into m_hits.
    for (const CategorySearch::Hit &hit : m_hits)
        CategorySearchList->addItem(hit.path);
    CategorySearchList->setVisible(!m_hits.empty());
}

void GeneralPage::searchHitChosen(int row)
{
    // currentRow is -1 when no row is current; that row and any row beyond m_hits are ignored.
    if (row < 0 || row >= static_cast<int>(m_hits.size()))
        return;
    Label53->hide();
    ListingDraft chosen;
    // The hit goes to the editor with a fresh ListingDraft, and the page then redraws the cascade
    // and hides the hit list.
    editor().chooseSearchHit(m_hits[static_cast<size_t>(row)], chosen);
    showCascade();
    CategorySearchList->hide();
}

void GeneralPage::showCategoryWarning()
{
    Label53->show();
}

void GeneralPage::hideOwnArticleNo()
{
    setShown({Label5, Edit2}, false);
}

QLabel *GeneralPage::optionPriceLabel(int extra) const
{
    // Any other value, the pictures among them, gives nullptr.
    switch (extra) {
    case OptionPriceLabels::Bold:
        return Label41;
    case OptionPriceLabels::Highlight:
        return Label43;
    case OptionPriceLabels::TopCategory:
        return Label42;
    case OptionPriceLabels::Gallery:
        return Label60;
    case OptionPriceLabels::FrontPage:
        return Label61;
    default:
        return nullptr;
    }
}

void GeneralPage::setMultiUserLayout(bool general, bool auction)
{
    // With auction off, the extras and listing-data groups are hidden and disabled.
    for (QWidget *group : std::initializer_list<QWidget *>{GroupBox1, GroupBox15}) {
        group->setVisible(auction);
        group->setEnabled(auction);
    }
    // These rows follow auction as well, and with it off the start price is labelled "Preis".
    setShown({Label66, Label12, Label63, Edit10, sofortkauf, ComboBox10}, auction);
    Label8->setText(auction ? QStringLiteral("Startpreis") : QStringLiteral("Preis"));
    // With general off, the title, postcode, town and own article number are disabled.
    for (QWidget *field : std::initializer_list<QWidget *>{Edit1, Edit5, Edit6, Edit2})
        field->setEnabled(general);
}
