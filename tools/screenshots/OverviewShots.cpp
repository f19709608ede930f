/*
 * Saves pictures of the main window's overview page for three throwaway accounts, each in its own
 * temporary program directory that the shared login context is pointed at. The first is filled by
 * a real transfer run against a locally started auction house server, the second by 100,300
 * generated listings, and the third stays empty. The login context is copied at the start and
 * written back at the end, so the run leaves it as it found it. Each account and its window are
 * destroyed at the end of their block before the next account takes over the context.
 */
#include "tools/screenshots/OverviewShots.h"

#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "exchange/HttpClient.h"
#include "exchange/ListingDownloader.h"
#include "exchange/MasterDataLoader.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/QuietProgress.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "tests/support/SampleData.h"
#include "tools/auction-house-server/AuctionHouseServer.h"
#include "ui/main/OverviewPage.h"
#include "ui/main/TForm1.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <array>
#include <memory>

namespace {

const QSize MainWindowSize(1280, 860);
// The house id shared by the login context, each sample account and every generated category.
constexpr int House = 11;

// A program directory of its own, with the login context pointing at it.
struct Account {
    // Declared before db, so it is destroyed after it: the database object is gone before the
    // temporary directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    int userID = 0;

    explicit Account(const QString &usern, const QString &password)
    {
        LoginContext &context = loginContext();
        context.ProgramDir = ProgramInfo::withTrailingSeparator(dir.path());
        context.aukid = House;
        context.MoneySymbol = QStringLiteral("EUR");
        context.name = QStringLiteral("Morvelia");
        context.usern = usern;
        context.password = password;
        db = std::make_unique<Database>(context.ProgramDir);
        db->open();
        userID = SampleData(*db).addAccount(usern, password, House);
        // Set only once the account row exists, because its id comes back from addAccount.
        context.userID = userID;
    }
};

// Master data and listings of the demo account, as a transfer run brings them.
void downloadDemoAccount(Account &account)
{
    AuctionHouseServer server(AuctionHouseServer::Options{});
    server.start(0);
    LoginContext &context = loginContext();
    context.url = server.baseUrl();
    // Taken after the url is set, so the session, and every loader built on it, talks to the
    // server started above.
    const AccountSession session = context.session();
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    QuietProgress progress;
    MasterDataLoader(client, *account.db, session, progress).load();
    PictureDownloadPool pictures(1);
    ListingDownloader downloader(client, *account.db, session, progress, pictures);
    ListingDownloader::Settings settings;
    settings.userName = context.usern;
    settings.password = context.password;
    settings.reloadAll = true;
    downloader.LoadListings(settings);
    server.stop();
}

void addGeneratedListings(Account &account)
{
    SampleData data(*account.db);
    static const std::array<const char *, 23> names{"Armbanduhren", "Taschenuhren", "Lederjacken", "Notebooks",
        "Kaffeemühlen", "Bilderrahmen", "Modelleisenbahnen H0", "Wanderschuhe", "Briefmarken Deutschland",
        "Tischlampen", "Gitarren", "Kochbücher", "Fahrradhelme", "Porzellan", "Schach", "Werkzeugkoffer",
        "Schallplatten", "Münzen", "Puppen", "Ansichtskarten", "Kameras", "Teppiche", "Spielzeugautos"};
    for (size_t i = 0; i < names.size(); ++i)
        data.addCategory(House, QString::number(100 + i), QString::fromUtf8(names[i]));
    // 50,000 sold plus 50,000 unsold give the 100,000 listings named in the picture names; the 300
    // running listings are extra.
    data.addListings(account.userID, ListKinds::Sold, 50000);
    data.addListings(account.userID, ListKinds::Unsold, 50000);
    data.addListings(account.userID, ListKinds::Running, 300);
}

std::unique_ptr<TForm1> openOverview(const Account &account)
{
    auto main = std::make_unique<TForm1>();
    const LoginContext &context = loginContext();
    main->SetUpAccount(context.usern, context.password, QString(), nullptr);
    // Written back after SetUpAccount, so the context names this account's user whatever that call
    // left behind.
    loginContext().userID = account.userID;
    main->show();
    // The window state is cleared first so that resize applies to a normal window.
    main->setWindowState(Qt::WindowNoState);
    main->resize(MainWindowSize);
    main->Uebersicht1->trigger();
    return main;
}

} // namespace

namespace OverviewShots {

bool saveAll(const Saver &save)
{
    // A full copy, because each Account below overwrites the shared context.
    const LoginContext saved = loginContext();
    bool ok = true;
    {
        Account demo(QStringLiteral("demo"), QStringLiteral("demo1234"));
        downloadDemoAccount(demo);
        std::unique_ptr<TForm1> main = openOverview(demo);
        ok = save(main.get(), QStringLiteral("overview-demo")) && ok;
        main->overviewPage()->setPeriod(SalesOverview::Period::FourWeeks);
        ok = save(main.get(), QStringLiteral("overview-demo-4-weeks")) && ok;
    }
    {
        Account generated(QStringLiteral("grosshaendler"), QStringLiteral("geheim"));
        addGeneratedListings(generated);
        std::unique_ptr<TForm1> main = openOverview(generated);
        ok = save(main.get(), QStringLiteral("overview-100000")) && ok;
        main->overviewPage()->setPeriod(SalesOverview::Period::All);
        ok = save(main.get(), QStringLiteral("overview-100000-all")) && ok;
        main->overviewPage()->setPeriod(SalesOverview::Period::ThreeMonths);
        // This picture grabs only the overview page, not the whole main window.
        ok = save(main->overviewPage(), QStringLiteral("overview-100000-page-3-months")) && ok;
    }
    {
        Account empty(QStringLiteral("neuling"), QStringLiteral("geheim"));
        std::unique_ptr<TForm1> main = openOverview(empty);
        ok = save(main.get(), QStringLiteral("overview-no-sales")) && ok;
    }
    loginContext() = saved;
    return ok;
}

} // namespace OverviewShots
