/*
 * Builds one list's panel: a header strip with the title, notes and paging buttons, a search row,
 * and a QTreeWidget whose columns come from ListRowFormatter. Rows are filled one page at a time
 * through clearRows and appendRows. The last column of each row holds the listing id, which idOf,
 * findRow and the selection rely on. The selection is kept in m_selection across pages:
 * selectionChangedOnPage reports the page's ids and its selected ids, and restoreSelection
 * reapplies the stored selection to the rows now shown, with m_restoring keeping that write-back
 * from being reported again.
 */
#include "ui/main/ListPanel.h"

#include "store/ListKinds.h"
#include "ui/main/ListRowFormatter.h"
#include "ui/main/ShadowLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int TitleMinWidth = 100;
constexpr int TitleMaxWidth = 300;

// Gives alternating row colours, thin cell borders and a hover tint. Selected items use the
// palette's highlight colours.
const char *ListStyle =
    "QTreeWidget { background: white; alternate-background-color: #faf7ee; }"
    "QTreeWidget::item { border-right: 1px solid #e2ded2; border-bottom: 1px solid #e2ded2; padding: 1px 3px; }"
    "QTreeWidget::item:hover { background: #e9f1fb; }"
    "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }";

// Cells of these columns are right-aligned in setRow. Columns are matched by their exact caption
// text.
bool isAmountColumn(const QString &caption)
{
    return caption == QLatin1String("Anzahl") || caption == QLatin1String("Startpreis")
        || caption == QLatin1String("Sofortkauf Preis") || caption == QLatin1String("Gebote")
        || caption == QLatin1String("höchst Gebot");
}

// The column widths were chosen for an 8-point UI font; wider fonts widen them alike.
double widthScale(const QWidget *list)
{
    constexpr double DesignedCharWidth = 5.0;
    // An average character width of 7 pixels gives 7 / 5 = 1.4. Narrower fonts keep the factor at
    // 1, so columns never shrink below their designed widths.
    return std::max(1.0, list->fontMetrics().averageCharWidth() / DesignedCharWidth);
}

// At least the scaled width, and wide enough for the caption and the longest type text.
int fittingWidth(const QTreeWidget *list, const QString &caption, double scaledWidth)
{
    const QFontMetrics metrics = list->fontMetrics();
    // Leaves 20 pixels of room beyond the caption text. For the Auktionstyp column, the width of
    // "Höchstgebot/Festpreis" plus 16 is a lower bound too.
    int needed = metrics.horizontalAdvance(caption) + 20;
    if (caption == QLatin1String("Auktionstyp"))
        needed = std::max(needed, metrics.horizontalAdvance(QStringLiteral("Höchstgebot/Festpreis")) + 16);
    return std::max(static_cast<int>(scaledWidth), needed);
}

QPushButton *pagingButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // The button never becomes an auto-default button, and it takes focus only through Tab, not
    // through a click.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedWidth(36);
    return button;
}

} // namespace

ListPanel::ListPanel(const Design &design, QWidget *parent) : QFrame(parent), m_listKind(design.listKind)
{
    setObjectName(QLatin1String(design.panelName));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(design));
    layout->addWidget(buildSearchRow());
    // buildHeader creates m_pageLabel and buildList creates m_list, so their object names can be
    // set only after both calls.
    buildList();
    m_list->setObjectName(QLatin1String(design.listName));
    m_pageLabel->setObjectName(QLatin1String(design.pageLabelName));
    layout->addWidget(m_list, 1);
}

QWidget *ListPanel::buildHeader(const Design &design)
{
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("HeaderStrip"));
    // Light titles need a dark strip to be read; dark ones a light strip.
    strip->setStyleSheet(design.text == QColor(Qt::white) || !design.text.isValid()
            ? QStringLiteral("#HeaderStrip { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6d8a45,"
                             " stop:1 #4b6527); border-bottom: 1px solid #3a4f1d; }")
            : QStringLiteral("#HeaderStrip { background: #f4efdf; border-bottom: 1px solid #d9d2bb; }"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 6, 4);
    row->addWidget(new ShadowLabel(design.title, design.shadow, design.text, strip));
    row->addStretch(1);
    // Lists that are not prepared get a red note that their data may differ from the originals.
    if (!ListKinds::isPrepared(m_listKind)) {
        auto *note = new QLabel(QStringLiteral("Die Daten können von den Orginalen abweichen!"), strip);
        note->setObjectName(QStringLiteral("DownloadNote"));
        note->setStyleSheet(QStringLiteral(
            "color: red; font-weight: bold; background: white; border-radius: 4px; padding: 1px 6px;"));
        row->addWidget(note);
        row->addSpacing(16);
    }
    // Only the transfer list gets the Auktions-Check button. For other lists, m_check is not set
    // here.
    if (m_listKind == ListKinds::TransferList) {
        m_check = new QPushButton(QStringLiteral("Auktions-Check"), strip);
        m_check->setObjectName(QStringLiteral("AuctionCheckButton"));
        m_check->setAutoDefault(false);
        row->addWidget(m_check);
        row->addSpacing(16);
    }
    m_pageLabel = new QLabel(QStringLiteral("0/0"), strip);
    m_pageLabel->setMinimumWidth(48);
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pageLabel->setStyleSheet(QStringLiteral("background: white; border-radius: 4px; padding: 1px 6px;"));
    m_back = pagingButton(QStringLiteral("<<"), strip);
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_forward = pagingButton(QStringLiteral(">>"), strip);
    m_forward->setObjectName(QStringLiteral("ForwardButton"));
    row->addWidget(m_pageLabel);
    row->addSpacing(6);
    row->addWidget(m_back);
    row->addWidget(m_forward);
    return strip;
}

QWidget *ListPanel::buildSearchRow()
{
    auto *row = new QFrame(this);
    row->setObjectName(QStringLiteral("SearchRow"));
    row->setStyleSheet(QStringLiteral("#SearchRow { background: #fbf8ee; border-bottom: 1px solid #e2ded2; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 3, 8, 3);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setAccessibleName(QStringLiteral("Suchen"));
    m_search->setPlaceholderText(QStringLiteral("Suchen ..."));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(360);
    m_search->installEventFilter(this);
    m_matches = new QLabel(row);
    m_matches->setObjectName(QStringLiteral("MatchLabel"));
    layout->addWidget(m_search, 1);
    layout->addSpacing(8);
    layout->addWidget(m_matches);
    layout->addStretch(1);
    connect(m_search, &QLineEdit::textChanged, this, &ListPanel::searchChanged);
    return row;
}

void ListPanel::buildList()
{
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Prepared lists select whole rows. The others select single cells, so cells can be picked one
    // by one.
    m_list->setSelectionBehavior(ListKinds::isPrepared(m_listKind) ? QAbstractItemView::SelectRows
                                                                    : QAbstractItemView::SelectItems);
    m_list->setAllColumnsShowFocus(ListKinds::isPrepared(m_listKind));
    m_list->setMouseTracking(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->setStyleSheet(QLatin1String(ListStyle));
    m_list->setColumnCount(ListRowFormatter::columnCount(m_listKind));

    const QStringList captions = ListRowFormatter::columnCaptions(m_listKind);
    QStringList headers = captions;
    // The tree may have more columns than captions. The extra columns get empty headers here and
    // are hidden in the loop below.
    while (headers.size() < m_list->columnCount())
        headers.append(QString());
    m_list->setHeaderLabels(headers);
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QList<int> widths = ListRowFormatter::columnWidths(m_listKind);
    const double scale = widthScale(m_list);
    for (int column = 0; column < m_list->columnCount(); ++column) {
        if (column >= captions.size()) {
            m_list->setColumnHidden(column, true);
            continue;
        }
        // A width of 0, or a missing entry (for which widths.value gives 0), leaves the column at
        // Qt's default width.
        if (widths.value(column) > 0)
            m_list->setColumnWidth(column, fittingWidth(m_list, captions.at(column), widths.value(column) * scale));
        if (isAmountColumn(captions.at(column)))
            m_amountColumns.append(column);
    }
    // Prepared lists stretch the last column and start the title column at 300 scaled pixels,
    // which fitTitleColumn later fits to the contents. Other lists let the title column take all
    // spare width.
    if (ListKinds::isPrepared(m_listKind)) {
        header->setStretchLastSection(true);
        m_list->setColumnWidth(0, static_cast<int>(TitleMaxWidth * scale));
    } else {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    header->setSectionsClickable(true);
    // The panel does not sort its rows itself; a header click only emits sortRequested with the
    // column.
    connect(header, &QHeaderView::sectionClicked, this, &ListPanel::sortRequested);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { emit rowActivated(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ListPanel::selectionChangedOnPage);
    // Both filters feed eventFilter: the viewport delivers mouse presses, and the list itself
    // delivers key presses.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
}

void ListPanel::showSortOrder(int column, bool descending)
{
    QHeaderView *header = m_list->header();
    // A negative column hides the sort indicator.
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Clearing emits textChanged and so reaches searchChanged. Returning true consumes the
        // Escape key, so it goes no further.
        m_search->clear();
        return true;
    }
    if ((watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        || (watched == m_list && event->type() == QEvent::KeyPress)) {
        const Qt::KeyboardModifiers modifiers = static_cast<QInputEvent *>(event)->modifiers();
        // The modifiers of the last press are kept, so the selection change that follows knows
        // whether Ctrl or Shift was extending the selection.
        m_extending = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    }
    return QFrame::eventFilter(watched, event);
}

int ListPanel::idOf(const QTreeWidgetItem *item) const
{
    bool ok = false;
    // Reads the id from the last column. Text that is no number, such as an empty cell, gives -1.
    const int id = item->text(m_list->columnCount() - 1).toInt(&ok);
    return ok ? id : -1;
}

void ListPanel::selectionChangedOnPage()
{
    // Changes made by restoreSelection and clearRows are not reported, so they cannot overwrite
    // the stored selection.
    if (m_restoring)
        return;
    QList<int> page;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        page.append(idOf(m_list->topLevelItem(i)));
    QList<int> selected;
    for (const QTreeWidgetItem *item : m_list->selectedItems())
        selected.append(idOf(item));
    m_selection.pageChanged(page, selected, m_extending);
}

void ListPanel::restoreSelection()
{
    m_restoring = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        item->setSelected(m_selection.contains(idOf(item)));
    }
    m_restoring = false;
}

void ListPanel::selectListings(const QList<int> &ids)
{
    // The ids are passed with an empty page and as an extension, then applied to the rows present.
    m_selection.pageChanged({}, ids, true);
    restoreSelection();
}

void ListPanel::clearSelection()
{
    m_selection.clear();
    restoreSelection();
}

void ListPanel::setIcons(const QIcon &picture, const QIcon &unchecked)
{
    // Rows without a picture keep the icon's room, so every title starts at the same place.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    m_noIcon = QIcon(blank);
    m_pictureIcon = picture;
    m_uncheckedIcon = unchecked;
}

void ListPanel::clearRows()
{
    // The rows go with the page; their selection stays for when they are shown again.
    m_restoring = true;
    m_list->clear();
    m_restoring = false;
}

QIcon ListPanel::iconFor(int icon) const
{
    switch (icon) {
    case ListRowTexts::PictureIcon: return m_pictureIcon;
    case ListRowTexts::UncheckedIcon: return m_uncheckedIcon;
    default: return m_noIcon;
    }
}

QTreeWidgetItem *ListPanel::newItem(const ListRowTexts &texts) const
{
    auto *item = new QTreeWidgetItem;
    setRow(item, texts);
    return item;
}

void ListPanel::setRow(QTreeWidgetItem *item, const ListRowTexts &texts) const
{
    item->setText(0, texts.caption);
    // Sub-item i goes to column i + 1. Texts beyond the last column are dropped.
    for (int i = 0; i < texts.subItems.size() && i + 1 < m_list->columnCount(); ++i)
        item->setText(i + 1, texts.subItems.at(i));
    item->setIcon(0, iconFor(texts.icon));
    // The icon number is stored in IconRole alongside the icon picture.
    item->setData(0, IconRole, texts.icon);
    for (int column : m_amountColumns)
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void ListPanel::appendRows(const std::vector<ListRowTexts> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ListRowTexts &row : rows)
        items.append(newItem(row));
    m_list->addTopLevelItems(items);
    // Reapplies the stored selection to the new rows, then fits the title column to them.
    restoreSelection();
    fitTitleColumn();
}

void ListPanel::fitTitleColumn()
{
    if (!ListKinds::isPrepared(m_listKind))
        return;
    m_list->resizeColumnToContents(0);
    const double scale = widthScale(m_list);
    // At scale 1, the title column ends up between 100 and 300 pixels, whatever its contents.
    m_list->setColumnWidth(0, std::clamp(m_list->columnWidth(0), static_cast<int>(TitleMinWidth * scale),
                                  static_cast<int>(TitleMaxWidth * scale)));
}

QTreeWidgetItem *ListPanel::appendEmptyRow(const QString &listingId)
{
    auto *item = new QTreeWidgetItem;
    // Only the id column is filled, so findRow can locate this row by its id before its other
    // texts are set.
    item->setText(m_list->columnCount() - 1, listingId);
    m_list->addTopLevelItem(item);
    return item;
}

QTreeWidgetItem *ListPanel::findRow(const QString &listingId) const
{
    const int idColumn = m_list->columnCount() - 1;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->text(idColumn) == listingId)
            return item;
    }
    return nullptr;
}

std::optional<int> ListPanel::selectedListingId() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Takes the first item Qt reports as selected. In cell selection, that can be a cell in any
    // selected row. An id that is no number gives nullopt.
    const int id = selected.first()->text(m_list->columnCount() - 1).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}
