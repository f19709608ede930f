/*
 * Saves screenshots of the listing editor for several auction houses and for a multi-user account.
 * saveAll first starts the built-in demo server on a free port, loads the master data of houses
 * 11, 12 and 14 into the local database as a transfer run does, and stops it. Each house shot
 * builds an editor for a session carrying that house's record, fills it like a seller and saves
 * every visible page. The multi-user shot adds a master with two sub-accounts, answers every
 * prompt with Yes, and saves the master article before and after switching to the first house.
 */
#include "tools/screenshots/EditorWindowShots.h"

#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "exchange/HttpClient.h"
#include "exchange/MasterDataLoader.h"
#include "exchange/QuietProgress.h"
#include "store/Accounts.h"
#include "store/Database.h"
#include "store/MasterDataLists.h"
#include "tools/auction-house-server/AuctionHouseServer.h"
#include "tools/auction-house-server/DemoSeed.h"
#include "ui/editor/GeneralPage.h"
#include "ui/editor/PresentationPage.h"
#include "ui/editor/TForm8.h"
#include "ui/editor/description/DescriptionEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// One fixed window size, so the shots of all houses have the same size.
const QSize EditorSize(1280, 860);

struct HouseShot {
    int aukid;
    // Shipping mode shown instead of the house's own (0: the house's).
    int shippingMode;
    const char *prefix;
};

// Each entry is one editor run; the prefix, a "-" and a page name form the shot name, e.g.
// "editor-14-versand4-allgemein". House 14 appears twice, the second time with shipping mode 4
// forced.
const HouseShot HouseShots[] = {
    {11, 0, "editor-11"},
    {12, 0, "editor-12-typ1"},
    {14, 0, "editor-14-typ2"},
    {14, 4, "editor-14-versand4"},
};

struct PageShot {
    EditorPage page;
    const char *name;
};

// The pages saved, in this order; a page whose tab is hidden for a house is skipped.
const PageShot PageShots[] = {
    {EditorPage::AuctionData, "auktionsdaten"},
    {EditorPage::General, "allgemein"},
    {EditorPage::Description, "beschreibung"},
    {EditorPage::Presentation, "darstellung"},
    {EditorPage::End, "ende"},
};

// A control of the editor, found by its form name.
template <typename T> T *control(const QObject &form, const QString &name)
{
    // findChild returns null when no child has that name, and the callers dereference the result
    // directly, so every name used must exist on the form.
    return form.findChild<T *>(name);
}

template <typename T> T *control(const QObject &form, const char *name)
{
    return control<T>(form, QString::fromLatin1(name));
}

// Loads the demo server's master data for each auction house, as a transfer run does.
bool loadMasterData()
{
    // Empty options; start(0) lets the system pick a free port, and baseUrl is read after start.
    AuctionHouseServer server(AuctionHouseServer::Options{});
    server.start(0);
    LoginContext &context = loginContext();
    // Copied so that url and aukid can be put back afterwards; only those two fields are restored.
    const LoginContext saved = context;
    Database db{loginContext().ProgramDir};
    db.open();
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    bool ok = true;
    // url and aukid are set before session() is taken, so each loader works for that house.
    for (const int aukid : {11, 12, 14}) {
        context.url = server.baseUrl();
        context.aukid = aukid;
        QuietProgress progress;
        const AccountSession session = context.session();
        MasterDataLoader loader(client, db, session, progress);
        loader.load();
        // A run that asks to close its window counts as a failure, and once ok is false it stays
        // false for the remaining houses.
        ok = ok && !loader.closeWindowAfterRun();
    }
    context.url = saved.url;
    context.aukid = saved.aukid;
    server.stop();
    return ok;
}

QString writeDemoPicture(int slot)
{
    const QString path = loginContext().ProgramDir + QStringLiteral("demo-bild-%1.jpg").arg(slot);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(DemoSeed::makePicture(7, slot));
    return path;
}

// The rendered description reaches the screen a little after the summary is filled.
void waitForPaint(TForm8 &editor)
{
    // Runs events for at most 1.5 s, 50 ms per round, or until the editor is hidden; nothing
    // checks the paint itself.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 1500 && editor.isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Fills the editor as a seller would before looking at each page.
void fillListing(TForm8 &editor)
{
    control<QLineEdit>(editor, "Edit1")->setText(QStringLiteral("Herren-Armbanduhr Automatik, Edelstahl"));
    control<DescriptionEditor>(editor, "Description")
        ->loadDescription(QStringLiteral(
            "<p>Sehr gut erhaltene <b>Automatikuhr</b> mit Edelstahlarmband.</p><p>Mit Box und Papieren.</p>"));
    control<QCheckBox>(editor, "Fettschrift")->setChecked(true);
    // keyClicks types letter by letter, so the search list fills as it would while typing; the
    // first hit ending in "Armbanduhren" is then chosen through the page's own handler.
    QTest::keyClicks(control<QLineEdit>(editor, "CategorySearchEdit"), QStringLiteral("armband"));
    for (int row = 0; row < control<QListWidget>(editor, "CategorySearchList")->count(); ++row) {
        if (control<QListWidget>(editor, "CategorySearchList")
                ->item(row)
                ->text()
                .endsWith(QStringLiteral("Armbanduhren"))) {
            editor.TabSheet7->searchHitChosen(row);
            break;
        }
    }
    // Walks down the category combos while Label3 stays empty: level 2 works on ComboBox4, up to
    // level 5 on ComboBox7, taking the first entry each time and stopping at an empty combo.
    for (int level = 2; level < 6 && control<QLabel>(editor, "Label3")->text().isEmpty(); ++level) {
        if (control<QComboBox>(editor, QStringLiteral("ComboBox%1").arg(level + 2))->count() == 0)
            break;
        control<QComboBox>(editor, QStringLiteral("ComboBox%1").arg(level + 2))->setCurrentIndex(0);
        editor.TabSheet7->comboBoxChange(level);
    }
    // Postcode and town are filled only when Edit5 is still empty, so values the editor already
    // put there are kept.
    if (control<QLineEdit>(editor, "Edit5")->text().isEmpty()) {
        control<QLineEdit>(editor, "Edit5")->setText(QStringLiteral("50667"));
        control<QLineEdit>(editor, "Edit6")->setText(QStringLiteral("Köln"));
    }
    control<QComboBox>(editor, "ComboBox1")->setCurrentIndex(1);
    control<QComboBox>(editor, "ComboBox9")->setCurrentIndex(1);
    control<QRadioButton>(editor, "RadioButton2")->click();
    control<QRadioButton>(editor, "RadioButton4")->click();
    // Selects at most the first two entries of ListBox7.
    for (int row = 0; row < control<QListWidget>(editor, "ListBox7")->count() && row < 2; ++row)
        control<QListWidget>(editor, "ListBox7")->item(row)->setSelected(true);
    editor.TabSheet3->takePicture(1, writeDemoPicture(1));
    editor.TabSheet3->takePicture(2, writeDemoPicture(2));
}

AccountSession sessionFor(const HouseShot &shot)
{
    AccountSession session = loginContext().session();
    Database db{loginContext().ProgramDir};
    // When the local master data has the house, its record replaces the session's; a non-zero
    // shippingMode then overrides versandangabe.
    if (const auto house = MasterDataLists(db, shot.aukid).auctionHouse())
        session.house = *house;
    if (shot.shippingMode)
        session.house.versandangabe = shot.shippingMode;
    return session;
}

bool saveHouse(const HouseShot &shot, const EditorWindowShots::SaveFunction &save)
{
    TForm8 editor(sessionFor(shot));
    editor.NewListing = true;
    // Clearing the window state keeps a maximized or minimized state from overriding the resize to
    // EditorSize.
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(EditorSize);
    editor.show();
    fillListing(editor);
    bool ok = true;
    for (const PageShot &page : PageShots) {
        QWidget *widget = editor.page(page.page);
        const int index = editor.PageControl1->indexOf(widget);
        // Tabs hidden for this house are skipped, so houses can yield different numbers of shots.
        if (!editor.PageControl1->isTabVisible(index))
            continue;
        editor.PageControl1->setCurrentIndex(index);
        if (page.page == EditorPage::End)
            waitForPaint(editor);
        // Each page is saved whatever earlier saves returned; ok becomes false if any of them
        // fails.
        ok = save(&editor, QString::fromLatin1(shot.prefix) + QLatin1Char('-') + QString::fromLatin1(page.name)) && ok;
    }
    editor.close();
    return ok;
}

// Answers every question with Yes and lets messages pass, as a seller saving each step.
class SavingPrompter final : public Prompter {
public:
    // Registers itself on construction and unregisters on destruction; declared before the editor
    // in saveMultiUser, it is destroyed after it, so prompts raised while the editor closes are
    // still answered.
    SavingPrompter() { setPrompter(this); }
    ~SavingPrompter() override { setPrompter(nullptr); }
    void showMessage(const QString &, const QString &, Kind) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return true; }
    std::optional<QString> askText(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    bool openExternally(const QUrl &) override { return false; }
};

// A master account with sub-accounts at two auction houses: the master article, then the
// article at the first auction house after the switch.
bool saveMultiUser(const EditorWindowShots::SaveFunction &save)
{
    Accounts accounts{loginContext().ProgramDir};
    Accounts::NewUser user;
    user.usern = QStringLiteral("uhren-zentrale");
    user.password = QStringLiteral("geheim");
    user.server.plz = QStringLiteral("50667");
    user.server.ort = QStringLiteral("Köln");
    const int masterId = accounts.addUser(user);
    for (const int aukid : {11, 14}) {
        user.aukid = aukid;
        user.hauptid = masterId;
        // The same user value is reused for both sub-accounts; each gets the master id and the
        // name from the account store's row for that house.
        user.auctionHouseName = accounts.auctionHouseRow(aukid).name;
        accounts.addUser(user);
    }
    AccountSession session = loginContext().session();
    // An empty house, the master's id and an empty uid make the session that of the master account
    // and not of a house account.
    session.house = AuctionHouse();
    session.userID = masterId;
    session.usern = QStringLiteral("uhren-zentrale");
    session.uid = QString();

    SavingPrompter answers;
    TForm8 editor(session);
    editor.NewListing = true;
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(EditorSize);
    editor.show();
    control<QLineEdit>(editor, "Edit1")->setText(QStringLiteral("Herren-Armbanduhr Automatik, Edelstahl"));
    control<QLineEdit>(editor, "Edit5")->setText(QStringLiteral("50667"));
    control<QLineEdit>(editor, "Edit6")->setText(QStringLiteral("Köln"));
    control<DescriptionEditor>(editor, "Description")
        ->loadDescription(QStringLiteral("<p>Sehr gut erhaltene <b>Automatikuhr</b>.</p>"));
    editor.PageControl1->setCurrentWidget(editor.TabSheet7);
    bool ok = save(&editor, QStringLiteral("editor-multiuser-stammartikel"));
    // ListView1Click(1) switches the editor to the first house; the check that editorAukId is now
    // 11 counts toward ok.
    editor.ListView1Click(1);
    ok = editor.editor().editorAukId() == 11 && ok;
    editor.PageControl1->setCurrentWidget(editor.TabSheet7);
    ok = save(&editor, QStringLiteral("editor-multiuser-auktionshaus")) && ok;
    editor.close();
    return ok;
}

} // namespace

namespace EditorWindowShots {

bool saveAll(const SaveFunction &save)
{
    // Master data comes first, because sessionFor reads each house's record from the local
    // database.
    bool ok = loadMasterData();
    for (const HouseShot &shot : HouseShots)
        ok = saveHouse(shot, save) && ok;
    return saveMultiUser(save) && ok;
}

} // namespace EditorWindowShots
