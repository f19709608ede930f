#pragma once

#include "listing/ListSelection.h"
#include "ui/main/ListRowTexts.h"

#include <QFrame>
#include <QIcon>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One of the five list panels: a header strip with title, page label and paging buttons
// above a list in report view.
class ListPanel : public QFrame {
    Q_OBJECT
public:
    struct Design {
        int listKind;
        const char *panelName;
        const char *listName;
        const char *pageLabelName;
        QString title;
        QColor shadow;
        QColor text; // invalid: the title has no shadow
    };
    // The role under which each row keeps its icon number (ListRowTexts::icon).
    static constexpr int IconRole = Qt::UserRole + 1;

    ListPanel(const Design &design, QWidget *parent = nullptr);

    int listKind() const { return m_listKind; }
    QTreeWidget *list() const { return m_list; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *forwardButton() const { return m_forward; }
    // "Auktions-Check" on the transfer list; null on the other panels.
    QPushButton *checkButton() const { return m_check; }
    // "Suchen" above the list, and the count of what it leaves ("12 von 3.000").
    QLineEdit *searchField() const { return m_search; }
    QLabel *matchLabel() const { return m_matches; }
    // Marks the column the list is sorted by; -1 for the list's own order.
    void showSortOrder(int column, bool descending);

    void setIcons(const QIcon &picture, const QIcon &unchecked);
    void clearRows();
    void appendRows(const std::vector<ListRowTexts> &rows);
    QTreeWidgetItem *appendEmptyRow(const QString &listingId);
    // The row whose last sub-item is the listing's id, or null.
    QTreeWidgetItem *findRow(const QString &listingId) const;
    void setRow(QTreeWidgetItem *item, const ListRowTexts &texts) const;
    // The id of the selected listing; none without a selection.
    std::optional<int> selectedListingId() const;
    // The listings selected on every page, in ascending order.
    QList<int> selectedListingIds() const { return m_selection.ids(); }
    // Selects the listings on whichever page shows them (as Ctrl-clicks would).
    void selectListings(const QList<int> &ids);
    void clearSelection();
    // Only listings the list still holds stay selected.
    void retainSelection(const std::set<int> &existing) { m_selection.retain(existing); }

signals:
    void rowActivated();
    void searchChanged(const QString &text);
    void sortRequested(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(const Design &design);
    QWidget *buildSearchRow();
    void selectionChangedOnPage();
    // Shows the selection kept for the rows of the page.
    void restoreSelection();
    int idOf(const QTreeWidgetItem *item) const;
    void buildList();
    void fitTitleColumn();
    QTreeWidgetItem *newItem(const ListRowTexts &texts) const;
    QIcon iconFor(int icon) const;

    int m_listKind;
    QTreeWidget *m_list = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_check = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_matches = nullptr;
    ListSelection m_selection;
    // Whether the last click or key press held Ctrl or Shift.
    bool m_extending = false;
    bool m_restoring = false;
    QList<int> m_amountColumns;
    QIcon m_pictureIcon;
    QIcon m_uncheckedIcon;
    QIcon m_noIcon;
};
