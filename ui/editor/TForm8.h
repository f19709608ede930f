#pragma once

#include "core/AccountSession.h"
#include "listing/EditorPage.h"
#include "listing/ListingCheck.h"
#include "listing/ListingDraft.h"
#include "listing/ListingEditor.h"
#include "listing/ListingLoad.h"
#include "listing/ListingValues.h"
#include "listing/MultiUserArticle.h"
#include "store/Database.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

class AuctionDataPage;
class DescriptionEditorPage;
class EndPage;
class GeneralPage;
class ListingPage;
class PresentationPage;
class QLabel;
class QTabWidget;
class QTreeWidget;

// The listing editor "Auktion einstellen": the tabs with one page each, the multi-user
// list, the check and the save. Each page shows its part of a draft of the listing and
// reads it back; the rules live in ListingEditor.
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

    // "Speichern in": 0 transfer list, 1 article master; locked, the seller cannot change it.
    void setSaveTarget(int target, bool locked);
    // The list (ListKinds) the editor last saved into; none while it has saved nothing.
    std::optional<int> savedListKind() const { return m_savedListKind; }

    // Layouts of the auction types, applied when a type button is chosen.
    void Auktionstyp_auktionExit();
    void Auktionstyp_FestpreisExit();
    void RadioButton8Exit();
    void RadioButton5Exit();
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

    // Reads the pages into the listing's values and checks them; interactive shows the
    // findings and fills the summary. Shows the save button when nothing was found.
    bool CheckListing(ListingCheck::Mode mode, bool interactive);
    const ListingValues &values() const { return m_values; }
    QWidget *page(EditorPage page) const;

    QLabel *Banner = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    AuctionDataPage *TabSheet2 = nullptr;
    GeneralPage *TabSheet7 = nullptr;
    DescriptionEditorPage *TabSheet1 = nullptr;
    PresentationPage *TabSheet3 = nullptr;
    EndPage *TabSheet5 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<ListingPage *, 5> pages() const;
    // Hands the description between memo and editing view for the page now in front.
    void syncDescriptionFor(QWidget *current);
    void connectHandlers();
    void applyShape();
    void applyTypeLayout(int code);
    void showPriceLabels(bool shown);
    bool saveMultiUserEntry();
    void switchToEntry(int row);
    void showMultiUserEntry(int row);
    void guarded(const std::function<void()> &action);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<ListingEditor> m_editor;
    std::unique_ptr<MultiUserArticle> m_multiUser;
    ListingDraft m_draft;
    ListingValues m_values;
    std::optional<int> m_savedListKind;
    bool m_setUp = false;
};
