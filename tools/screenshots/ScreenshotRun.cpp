/*
 * Drives the program's windows through one screenshot run. The login window comes first, pictured
 * before and after sample accounts and listings are written into the run's temporary program
 * directory; then come the main window reached by logging in and each group of pictures from the
 * other screenshot modules. Every picture passes through save, which lets pending events run,
 * grabs the widget into a PNG under the output folder and records its path. The groups run in a
 * fixed order on shared state such as the login context and the main window. A failed picture only
 * turns the final result false; the run goes on.
 */
#include "tools/screenshots/ScreenshotRun.h"

#include "core/LoginContext.h"
#include "core/ProcessLocale.h"
#include "core/ProgramInfo.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "tests/support/SampleData.h"
#include "tools/screenshots/AccountWindowShots.h"
#include "tools/screenshots/CsvImportShots.h"
#include "tools/screenshots/DescriptionEditorShots.h"
#include "tools/screenshots/EditorWindowShots.h"
#include "tools/screenshots/PictureSlotShots.h"
#include "tools/screenshots/ExchangeWindowShots.h"
#include "tools/screenshots/OverviewShots.h"
#include "tools/screenshots/ListWorkShots.h"
#include "ui/login/TForm2.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/TExBar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QSize MainWindowSize(1280, 800);

// Pairs a side bar item index with the file name of its picture.
struct ListShot {
    int sideBarItem;
    const char *name;
};

const ListShot ListShots[] = {
    {0, "main-running"},
    {1, "main-unsold"},
    {2, "main-sold"},
    {3, "main-transfer-list"},
    {4, "main-article-master"},
};

} // namespace

ScreenshotRun::ScreenshotRun(const QString &outputFolder) : m_output(outputFolder) {}

void ScreenshotRun::settle()
{
    // Five rounds of event processing let layout and painting that was queued, or posted by an
    // earlier round, finish before a grab.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

bool ScreenshotRun::save(QWidget *widget, const QString &name)
{
    settle();
    // An output folder "/tmp/shots" and the name "settings" give "/tmp/shots/settings.png".
    const QString path = m_output + QLatin1Char('/') + name + QStringLiteral(".png");
    // A failed write is not recorded, so the saved list holds only files that were actually
    // written.
    if (!widget->grab().save(path))
        return false;
    m_saved.append(path);
    return true;
}

void ScreenshotRun::addSampleData()
{
    Database db(ProgramInfo::withTrailingSeparator(m_programDir.path()));
    db.open();
    SampleData data(db);
    // The last download lies two hours and seventeen minutes, 8,220 seconds, before now and is
    // formatted for the process locale.
    const QString lastDownload = ProcessLocale::formatDateTime(QDateTime::currentDateTime().addSecs(-2 * 3600 - 17 * 60));
    // Only this first account on house 11 receives listings; the other two exist just to fill the
    // login list.
    const int seller = data.addAccount(QStringLiteral("hanna.berger"), QStringLiteral("geheim"), 11,
        QStringLiteral("48211"), 0, lastDownload);
    data.addAccount(QStringLiteral("antik-stube"), QStringLiteral("geheim"), 12, QStringLiteral("7731"));
    data.addAccount(QStringLiteral("haendlerzentrale"), QStringLiteral("geheim"), 0, QStringLiteral("1"));
    // One row count per list kind, indexed by kind: kind 0 gets 260 rows and kind 4 gets 220.
    const int rows[ListKinds::Count] = {260, 230, 215, 240, 220};
    for (int kind = 0; kind < ListKinds::Count; ++kind)
        data.addListings(seller, kind, rows[kind]);
}

bool ScreenshotRun::saveLoginWindow(TForm2 &login)
{
    login.show();
    bool ok = save(&login, QStringLiteral("login-empty"));
    // The sample data is written only after the empty picture; the window is then hidden and shown
    // again before an account is selected.
    addSampleData();
    login.hide();
    login.show();
    login.ListView1->setCurrentRow(0);
    login.Edit1->setText(QStringLiteral("geheim"));
    ok = save(&login, QStringLiteral("login-accounts")) && ok;
    return ok;
}

bool ScreenshotRun::saveMainWindow(TForm1 &main)
{
    main.setWindowState(Qt::WindowNoState);
    main.resize(MainWindowSize);
    bool ok = true;
    for (const ListShot &shot : ListShots) {
        main.ItemClick(shot.sideBarItem);
        const int kind = main.visibleListKind();
        // Row 2 is selected only when the list has more than two rows, so topLevelItem(2) always
        // exists.
        if (main.listView(kind)->topLevelItemCount() > 2)
            main.listView(kind)->setCurrentItem(main.listView(kind)->topLevelItem(2));
        ok = save(&main, QString::fromLatin1(shot.name)) && ok;
    }
    // The page-2 picture sits between List_for and List_back, so the window is back on its earlier
    // page for the later pictures.
    main.List_for();
    ok = save(&main, QStringLiteral("main-article-master-page-2")) && ok;
    main.List_back();

    TExBar *bar = main.sideBar();
    // Animation is switched off before group 1 is toggled, so the pictures show the finished
    // collapse.
    bar->SetAnimate(false);
    bar->Group(1)->Toggle();
    ok = save(bar, QStringLiteral("side-bar-collapsed")) && ok;
    ok = save(&main, QStringLiteral("main-side-bar-collapsed")) && ok;
    return ok;
}

bool ScreenshotRun::saveAll()
{
    // Without the temporary program directory or the output folder there is nothing to run, and no
    // picture is attempted.
    if (!m_programDir.isValid() || !QDir().mkpath(m_output))
        return false;
    TForm2 login(m_programDir.path());
    bool ok = saveLoginWindow(login);
    login.Button3->click();
    auto *main = login.currentMainWindow();
    // Without a main window after the login click the run stops and returns false; pictures saved
    // so far stay in the saved list.
    if (!main)
        return false;
    ok = saveMainWindow(*main) && ok;
    // The list work pictures reuse the main window exactly as the main window pictures left it.
    ok = ListWorkShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }, *main)
        && ok;
    ok = AccountWindowShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    ok = ExchangeWindowShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    ok = OverviewShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    ok = CsvImportShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    ok = EditorWindowShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    ok = PictureSlotShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); }) && ok;
    // The program directory is read after OverviewShots has restored the login context.
    ok = DescriptionEditorShots::saveAll([this](QWidget *window, const QString &name) { return save(window, name); },
                                         loginContext().ProgramDir)
        && ok;
    return ok;
}
