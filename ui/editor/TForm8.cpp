#include "ui/editor/TForm8.h"

#include "core/ErrorGuard.h"
#include "core/Prompter.h"
#include "listing/ListingSave.h"
#include "listing/ListingSummary.h"
#include "listing/OptionPriceLabels.h"
#include "store/FeeTables.h"
#include "ui/editor/AuctionDataPage.h"
#include "ui/editor/DescriptionEditorPage.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/EndPage.h"
#include "ui/editor/GeneralPage.h"
#include "ui/editor/PresentationPage.h"
#include "ui/editor/description/DescriptionEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace EditorControls;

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
    PageControl1 = named(new QTabWidget, "PageControl1");
    TabSheet2 = new AuctionDataPage(*m_editor);
    TabSheet7 = new GeneralPage(*m_editor);
    TabSheet1 = new DescriptionEditorPage(*m_editor, session.ProgramDir);
    TabSheet3 = new PresentationPage(*m_editor);
    TabSheet5 = new EndPage(*m_editor, session.ProgramDir);
    PageControl1->addTab(TabSheet2, QStringLiteral("Auktionsdaten"));
    PageControl1->addTab(TabSheet7, QStringLiteral("Allgemein"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Beschreibung"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Darstellung, Zahlung && Versand"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Ende"));
    PageControl1->setTabVisible(0, false);
    row->addWidget(PageControl1, 1);
    ListView1 = named(new QTreeWidget, "ListView1");
    ListView1->setHeaderLabels({QStringLiteral("Auktionshaus"), QStringLiteral("ID")});
    ListView1->setRootIsDecorated(false);
    ListView1->setFixedWidth(200);
    ListView1->hide();
    row->addWidget(ListView1);
    layout->addLayout(row, 1);
    connectHandlers();
    // A new listing's description is the memo's design text.
    m_draft.description = TabSheet1->descriptionEditor()->description();
    showDraft(m_draft);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TForm8::~TForm8() = default;

std::array<ListingPage *, 5> TForm8::pages() const
{
    return {TabSheet2, TabSheet7, TabSheet1, TabSheet3, TabSheet5};
}

void TForm8::guarded(const std::function<void()> &action)
{
    runGuarded(action);
}

void TForm8::connectHandlers()
{
    connect(TabSheet2, &AuctionDataPage::typeChosen, this, [this](int code) {
        if (!m_setUp)
            return;
        guarded([this, code] {
            if (code == AuctionTypes::HighestBid)
                Auktionstyp_auktionExit();
            else if (code == AuctionTypes::HighestBidWithFixedPrice)
                RadioButton8Exit();
            else if (code == AuctionTypes::AuctionShopArticle)
                RadioButton5Exit();
            else
                Auktionstyp_FestpreisExit();
        });
    });
    connect(TabSheet3, &PresentationPage::pictureShown, TabSheet5, &EndPage::showThumbnail);
    connect(TabSheet5, &EndPage::saveClicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        guarded([this, item] { ListView1Click(ListView1->indexOfTopLevelItem(item)); });
    });
}

void TForm8::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_setUp)
        guarded([this] { FormCreate(); });
}

void TForm8::FormCreate()
{
    if (m_setUp)
        return;
    m_setUp = true;
    m_savedListKind.reset();
    m_draft = draft();
    {
        // The set-up turns pages without the seller: the description stays in the memo, so
        // a new listing keeps the design text until the seller opens "Beschreibung".
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
        try {
            m_editor->setUp(m_draft, NewListing);
        } catch (const std::exception &) {
            prompter().showMessage(QStringLiteral("Fehler bei der Datenübernahme!"));
            prompter().showMessage(QStringLiteral("Die Auktionsdaten wurden icht komplett geladen!"));
        }
        TabSheet7->showDraft(m_draft);
        applyShape();
        applyTypeLayout(m_draft.auctionType);
        TabSheet7->hideOwnArticleNo();
        if (m_editor->editorAukId() == 0) {
            m_multiUser = std::make_unique<MultiUserArticle>(m_editor->session());
            SetMultiUserLayout(true, false);
            FillAuctionHouseList();
        }
    }
    if (PageControl1->currentWidget() == TabSheet1)
        syncDescriptionFor(TabSheet1);
    guarded([this] { ShowOptionPrices(QStringLiteral("update")); });
    // The search reads the whole tree once; do it while the seller looks at the window,
    // so the first search answers at once.
    QTimer::singleShot(0, this, [this] { guarded([this] { m_editor->search(); }); });
}

void TForm8::applyShape()
{
    const EditorShape &shape = m_editor->shape();
    TabSheet2->applyShape(shape, m_draft.repetitionIndex);
    TabSheet7->applyShape(shape, m_draft);
    TabSheet3->applyShape(shape, m_draft.paymentPositions);
    TabSheet5->setExtrasShown(shape.optionsShown);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), shape.auctionDataTabShown);
    PageControl1->setCurrentWidget(shape.auctionDataTabShown ? static_cast<QWidget *>(TabSheet2) : TabSheet7);
    showPriceLabels(!shape.priceLabelsHidden);
}

void TForm8::showPriceLabels(bool shown)
{
    TabSheet7->setPriceLabelsShown(shown);
    TabSheet3->setPriceLabelsShown(shown);
    TabSheet5->setFeeLabelsShown(shown);
}

void TForm8::applyTypeLayout(int code)
{
    m_draft = draft();
    const Categories::Table before = m_editor->cascade().table();
    const AuctionTypes::Layout &layout = m_editor->applyType(code, m_draft);
    TabSheet7->showTypeLayout(layout, m_draft);
    if (before != m_editor->cascade().table() || !m_setUp || !TabSheet7->categoryListsFilled())
        TabSheet7->showCascade();
}

void TForm8::Auktionstyp_auktionExit()
{
    applyTypeLayout(AuctionTypes::HighestBid);
}

void TForm8::Auktionstyp_FestpreisExit()
{
    applyTypeLayout(
        TabSheet2->auctionType() == AuctionTypes::ShopArticle ? AuctionTypes::ShopArticle : AuctionTypes::FixedPrice);
}

void TForm8::RadioButton8Exit()
{
    applyTypeLayout(AuctionTypes::HighestBidWithFixedPrice);
}

void TForm8::RadioButton5Exit()
{
    applyTypeLayout(AuctionTypes::AuctionShopArticle);
}

ListingDraft TForm8::draft() const
{
    ListingDraft d = m_draft;
    for (const ListingPage *page : pages())
        page->readDraft(d);
    return d;
}

void TForm8::showDraft(const ListingDraft &d)
{
    m_draft = d;
    for (const ListingPage *page : pages())
        page->showDraft(d);
}

void TForm8::setSaveTarget(int target, bool locked)
{
    TabSheet5->setSaveTarget(target, locked);
}

QWidget *TForm8::page(EditorPage page) const
{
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
    if (current == TabSheet5)
        CheckListing(ListingCheck::Mode::Full, true);
    else
        TabSheet5->setSaveButtonShown(false);
}

void TForm8::syncDescriptionFor(QWidget *current)
{
    // The auction-house layout of the multi-user mode disables the description: it stays the master's.
    if (TabSheet1->editable() && !TabSheet1->sync(current == TabSheet1))
        prompter().showMessage(QStringLiteral("Die Speicherung der Beschreibung war nicht erfolgreich!"));
}

bool TForm8::CheckListing(ListingCheck::Mode mode, bool interactive)
{
    ListingDraft checked = draft();
    const ListingCheck::Result result = ListingCheck(*m_editor).check(checked, mode, m_values);
    // The check unticks extras the house does not offer and copies the fixed price into
    // the start price, both on "Allgemein".
    TabSheet7->showDraft(checked);
    // The extended shipping details take no insurance, so its list goes away.
    if (checked.costsGiven && m_editor->extendedShipping())
        TabSheet3->hideInsuranceList();
    if (interactive && !result.passed()) {
        prompter().showMessage(result.text(), {}, Prompter::Kind::Warning);
        // After the box: its event loop must not see the page change half done.
        {
            const QSignalBlocker quiet(PageControl1);
            PageControl1->setCurrentWidget(page(*result.frontPage()));
        }
        // The description must still follow the page change, or what the seller types
        // there next is lost.
        syncDescriptionFor(PageControl1->currentWidget());
    }
    TabSheet5->setSaveButtonShown(result.passed());
    if (interactive)
        TabSheet5->showSummary(ListingSummary::of(*m_editor, checked, m_values));
    return result.passed();
}

void TForm8::Button1Click()
{
    if (!CheckListing(ListingCheck::Mode::Full, false))
        return;
    const ListingDraft checked = draft();
    const auto target = static_cast<ListingSave::Target>(TabSheet5->saveTarget());
    ListingId = ListingSave(*m_editor, checked, m_values).save(target, UpdateExisting, ListingId);
    m_savedListKind = ListingSave::listKind(target);
    accept();
}

void TForm8::LoadListing(int id, ListingLoad::Source source, bool editMode)
{
    FormCreate();
    if (const std::optional<ListingLoad::Loaded> loaded = ListingLoad(*m_editor).load(id, source, draft())) {
        setWindowTitle(QStringLiteral("Auktion bearbeiten"));
        for (const QString &problem : loaded->problems)
            prompter().showMessage(problem);
        showDraft(loaded->draft);
        // The lists start at their first level while the stored category stays chosen.
        TabSheet7->showCategoryWarning();
        for (int slot = 1; slot <= PictureSlots::Count; ++slot)
            TabSheet3->showPicture(slot);
        if (m_editor->extendedShipping())
            TabSheet3->hideInsuranceList();
    }
    ListingId = id;
    if (editMode) {
        TabSheet5->setSaveCaption(QStringLiteral("Änderung speichern"));
        UpdateExisting = true;
    }
}

void TForm8::SetMultiUserLayout(bool general, bool auction)
{
    TabSheet7->setMultiUserLayout(general, auction);
    TabSheet3->setMultiUserLayout(auction);
    TabSheet1->setEditable(general);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), auction);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
}

void TForm8::FillAuctionHouseList()
{
    ListView1->show();
    ListView1->setEnabled(true);
    ListView1->clear();
    for (size_t row = 0; row < m_multiUser->entries().size(); ++row) {
        auto *item = new QTreeWidgetItem(ListView1);
        item->setText(0, m_multiUser->entries()[row].caption);
        showMultiUserEntry(static_cast<int>(row));
    }
    ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
}

// The ID column holds the master article's row id and each auction house's id; the
// saved mark is the entry's icon.
void TForm8::showMultiUserEntry(int row)
{
    const MultiUserArticle::Entry &entry = m_multiUser->entries()[static_cast<size_t>(row)];
    QTreeWidgetItem *item = ListView1->topLevelItem(row);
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
    if (prompter().askYesNo(MultiUserArticle::SaveQuestion, QStringLiteral("MessageBox"))) {
        if (!saveMultiUserEntry())
            return;
    } else if (m_multiUser->masterOpen() && !m_multiUser->masterSaved()) {
        prompter().showMessage(MultiUserArticle::MasterFirst);
    }
    if (!m_multiUser->isEntry(row) || !m_multiUser->masterSaved()) {
        prompter().showMessage(MultiUserArticle::SwitchFailed);
        ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
        return;
    }
    try {
        switchToEntry(row);
    } catch (const std::exception &) {
        prompter().showMessage(MultiUserArticle::SwitchFailed + QStringLiteral("\n") + currentErrorText());
    }
    ListView1->setCurrentItem(ListView1->topLevelItem(m_multiUser->openIndex()));
}

bool TForm8::saveMultiUserEntry()
{
    if (PageControl1->currentWidget() == TabSheet1) {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentWidget(TabSheet3);
    }
    if (!TabSheet1->sync(false)) {
        prompter().showMessage(QStringLiteral("Die Datenspeicherung der Beschreibung war nicht erfolgreich!"));
        return false;
    }
    ListingDraft current = draft();
    ListingCheck::Result result;
    try {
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
    m_savedListKind = ListKinds::MultiUser;
    showMultiUserEntry(m_multiUser->openIndex());
    return true;
}

void TForm8::ShowOptionPrices(const QString &mode)
{
    if (mode != QLatin1String("update"))
        return;
    const QString &money = m_editor->session().house.MoneySymbol;
    TabSheet3->setMoneySymbol(money);
    FeeTables tables(m_editor->session().ProgramDir);
    for (const OptionPriceLabels::Label &label :
        OptionPriceLabels::labelsFor(tables.extraPrices(m_editor->editorAukId()), money))
        optionPriceLabel(label.extra)->setText(label.text);
}

QLabel *TForm8::optionPriceLabel(int extra) const
{
    if (QLabel *price = TabSheet7->optionPriceLabel(extra))
        return price;
    return TabSheet3->optionPriceLabel(extra);
}

void TForm8::switchToEntry(int row)
{
    const ListingDraft current = draft();
    auto editor = std::make_unique<ListingEditor>(m_multiUser->sessionFor(row), *m_db);
    editor->pictures() = m_editor->pictures();
    ListingDraft next = current;
    editor->setUp(next, false);
    next = m_multiUser->draftFor(row, *editor, next);
    m_editor = std::move(editor);
    for (ListingPage *page : pages())
        page->setEditor(*m_editor);
    m_multiUser->open(row);
    // An auction house's capabilities come after its layout, so they decide what it shows.
    const bool master = m_multiUser->masterOpen();
    if (!master)
        SetMultiUserLayout(false, true);
    m_draft = next;
    applyShape();
    applyTypeLayout(next.auctionType);
    guarded([this] { ShowOptionPrices(QStringLiteral("update")); });
    showDraft(next);
    m_editor->cascade().setChosen(next.categoryId);
    TabSheet7->showCascade();
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        TabSheet3->showPicture(slot);
    if (master)
        SetMultiUserLayout(true, false);
}
