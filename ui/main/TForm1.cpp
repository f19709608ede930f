/*
 * The main window of the offline tool: it builds a tool bar, a menu, a header strip, a stack of
 * five list panels plus an overview page, and a side bar of counters. Listing data goes from
 * m_listDb through Listings into m_cache, one FieldRows per list kind. m_paging keeps the counts
 * and page positions, and renderPage formats the cached rows of the current page into each panel.
 * LoadLists is the central refresh: transfers, deletions, imports and the auction check end with
 * LoadLists(true), which re-reads counts and rows, while paging calls LoadLists(false) to
 * re-render cached rows only. Most commands run inside runGuarded, and which of the edit, copy and
 * delete buttons show depends on what ItemClick or Uebersicht1Click last showed.
 */
#include "ui/main/TForm1.h"
#include "ui/csvimport/TForm10.h"
#include "ui/accounts/TForm12.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "core/Prompter.h"
#include "exchange/HelpPage.h"
#include "listing/AuctionCheck.h"
#include "listing/ListingDeletion.h"
#include "store/Accounts.h"
#include "store/Listings.h"
#include "store/OptionFile.h"
#include "ui/dialogs/BackupWindow.h"
#include "ui/dialogs/TForm11.h"
#include "ui/dialogs/TSoftwareupdate.h"
#include "ui/editor/TForm8.h"
#include "ui/exchange/TForm5.h"
#include "ui/main/CounterTexts.h"
#include "ui/main/DataAge.h"
#include "ui/main/ListCommands.h"
#include "ui/main/ListPanel.h"
#include "ui/main/ListRowFormatter.h"
#include "ui/main/MainWindowIcons.h"
#include "ui/main/OverviewPage.h"
#include "ui/widgets/TExBar.h"
#include "ui/widgets/WidgetAccessibility.h"
#include "ui/widgets/WindowTask.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Fixed width given to the side bar when createSideBar makes it.
constexpr int SideBarWidth = 218;
// Shape1 takes this height minus 10 and sits at y 5, so it keeps 5 px free above and below inside
// Panel1.
constexpr int HeaderHeight = 64;
const QColor Cream(255, 251, 240);

// One design per list kind, built once on first call and kept for the program's life; buildPanels
// adds the panels to the stack in this order and files each one under its listKind.
const std::array<ListPanel::Design, ListKinds::Count> &panelDesigns()
{
    static const std::array<ListPanel::Design, ListKinds::Count> designs{{
        {ListKinds::Running, "Panel3", "ListView1", "Label15", QStringLiteral("Meine Auktionen - Laufende Auktionen"),
            QColor(192, 192, 192), Qt::white},
        {ListKinds::Sold, "Panel7", "ListView3", "Label16", QStringLiteral("Meine Auktionen - Beendet und  Verkauft"),
            QColor(192, 192, 192), Qt::white},
        {ListKinds::Unsold, "Panel5", "ListView2", "Label9",
            QStringLiteral("Meine Auktionen - Nicht Verkaufte Auktionen"), QColor(192, 192, 192), QColor()},
        {ListKinds::TransferList, "Panel9", "ListView4", "Label17", QStringLiteral("Übertragungsliste"),
            QColor(128, 0, 0), Qt::red},
        {ListKinds::ArticleMaster, "Panel11", "ListView5", "Label20", QStringLiteral("Artikelstamm"),
            QColor(0, 255, 255), Qt::blue},
    }};
    return designs;
}

// The object name is set only when one is given, so the two caption labels in the header stay
// unnamed.
QLabel *headerLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// m_listDb is only constructed here on the program directory; FormCreate opens it after all
// widgets exist.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent), m_listDb(loginContext().ProgramDir)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Auktionshaus Offline-Tool"));
    WidgetAccessibility::install();
    // Each cached list starts with Listings::FieldCount columns, so renderPage and
    // RefreshListingRow work on a well-formed table even before the first load.
    for (FieldRows &rows : m_cache)
        rows = FieldRows(Listings::FieldCount);
    FormCreate();
}

TForm1::~TForm1() = default;

// The order matters: the tool bar and menu come first, then the central column of Panel2, the
// header and the work row. After that come the status line and the first shown panel, and only
// then the database, the data-age timer and ListCommands.
void TForm1::FormCreate()
{
    QPalette cream = palette();
    cream.setColor(QPalette::Window, Cream);
    setPalette(cream);
    setAutoFillBackground(true);

    buildToolBar();
    buildMenu();
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(3);
    // Panel2 spans the window width, so its resize events, passed on by eventFilter, drive
    // Panel2Resize, which stretches Shape1 and right-aligns the logos and the warning.
    Panel2->installEventFilter(this);
    column->addWidget(Panel2);
    buildHeader();
    column->addWidget(Panel1);
    m_workRow = new QHBoxLayout;
    m_workRow->setContentsMargins(0, 0, 0, 0);
    m_workRow->setSpacing(4);
    buildPanels(m_workRow);
    column->addLayout(m_workRow, 1);
    setCentralWidget(central);

    // CounterTexts' first line stays until UpdateCounters writes the per-user status line.
    StatusBar1 = new QLabel(CounterTexts::initialStatusLine(), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);

    // The running list is the first panel shown; its rows arrive when showEvent calls LoadLists on
    // the first show.
    showPanel(ListKinds::Running);
    runGuarded([this] { m_listDb.open(); });

    // Refreshes the "last sync" text every 60 * 1000 ms, i.e. once a minute, so its age text keeps
    // moving between transfers.
    m_dataAgeTimer = new QTimer(this);
    m_dataAgeTimer->setObjectName(QStringLiteral("DataAgeTimer"));
    m_dataAgeTimer->setInterval(60 * 1000);
    connect(m_dataAgeTimer, &QTimer::timeout, this, [this] { runGuarded([this] { showDataAge(); }); });
    m_dataAgeTimer->start();
    // Created last, after every panel and button exists; ItemClick and Uebersicht1Click call it
    // and need it to be set.
    m_listCommands = new ListCommands(*this);
}

// The tip doubles as the accessible name, because the button shows only its icon.
QToolButton *TForm1::addToolButton(const char *name, const QString &tip, const QIcon &icon)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addWidget(button);
    return button;
}

void TForm1::setToolButtonShown(QToolButton *button, bool shown)
{
    // A tool bar shows or hides its widgets through their actions.
    for (QAction *action : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(action) == button)
            action->setVisible(shown);
    }
}

// The tool bar is fixed in place, and its toggle action is hidden so the context menu cannot hide
// it.
void TForm1::buildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("Werkzeuge"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setStyleSheet(QStringLiteral(
        "#ToolBar1 { border: none; padding: 3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fdfbf3, stop:1 #e6dfc6); }"));
    using MainWindowIcons::Tool;
    using MainWindowIcons::toolIcon;
    ToolButton1 = addToolButton("ToolButton1", QStringLiteral("Neuer Artikel"), toolIcon(Tool::NewListing));
    ToolButton3 = addToolButton("ToolButton3", QStringLiteral("Artikel bearbeiten"), toolIcon(Tool::Edit));
    ToolButton9 = addToolButton("ToolButton9", QStringLiteral("Artikel kopieren"), toolIcon(Tool::Copy));
    ToolButton5 = addToolButton("ToolButton5", QStringLiteral("Artikel löschen"), toolIcon(Tool::Delete));
    ToolButton7 = addToolButton("ToolButton7", QStringLiteral("Übertragung"), toolIcon(Tool::Transfer));
    // Edit and delete start hidden; ItemClick shows them per list.
    setToolButtonShown(ToolButton3, false);
    setToolButtonShown(ToolButton5, false);

    // Each entry fixes the four TransferFlags, which Uebertragung hands on as masterData,
    // sendTransferList, downloadListings and fullReload. For example, "NUR Übertragungsliste
    // senden" sets only sendTransferList.
    TransferMenu = new QMenu(ToolButton7);
    TransferMenu->setObjectName(QStringLiteral("TransferMenu"));
    const auto transferItem = [this](const QString &caption, TransferFlags flags) {
        connect(TransferMenu->addAction(caption), &QAction::triggered, this,
            [this, flags] { runGuarded([this, flags] { Uebertragung(flags); }); });
    };
    transferItem(QStringLiteral("Auktions Status"), {true, false, true, false});
    transferItem(QStringLiteral("NUR Übertragungsliste senden"), {false, true, false, false});
    transferItem(QStringLiteral("Alle Aufgaben erledigen"), {true, true, true, false});
    transferItem(QStringLiteral("Aktive Auktionen neu laden"), {true, true, true, true});
    ToolButton7->setMenu(TransferMenu);
    // The main part of the button runs ToolButton7Click, and its arrow opens TransferMenu.
    ToolButton7->setPopupMode(QToolButton::MenuButtonPopup);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { guarded(&TForm1::ToolButton1Click); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { guarded(&TForm1::editListingPending); });
    connect(ToolButton9, &QToolButton::clicked, this, [this] { guarded(&TForm1::copyListingPending); });
    // Both slots wrap their own bodies in runGuarded, so they are connected without guarded.
    connect(ToolButton5, &QToolButton::clicked, this, &TForm1::ToolButton5Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TForm1::ToolButton7Click);
}

void TForm1::buildMenu()
{
    // Builds a named action with a shortcut that runs the command through guarded, and returns it
    // so the caller keeps the pointer.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys,
                          void (TForm1::*command)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, command] { guarded(command); });
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    Benutzerwechseln1 = item(file, "Benutzerwechseln1", QStringLiteral("Benutzer &wechseln"), {}, &TForm1::ChangeUser);
    CSVImport1 = item(file, "CSVImport1", QStringLiteral("CSV-&Import"), QKeySequence(Qt::CTRL | Qt::Key_I),
        &TForm1::CSVImport1Click);
    Datensicherung1 = item(file, "Datensicherung1", QStringLiteral("&Datensicherung ..."), {},
        &TForm1::Datensicherung1Click);
    file->addSeparator();
    Beenden1 = file->addAction(QStringLiteral("&Beenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    // Closing with m_switchingUser false makes closeEvent exit the application.
    connect(Beenden1, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    Artikelvorschau1 = edit->addAction(QStringLiteral("Artikel&vorschau"));
    Artikelvorschau1->setObjectName(QStringLiteral("Artikelvorschau1"));
    Artikelbearbeiten1 = item(edit, "Artikelbearbeiten1", QStringLiteral("Artikel &bearbeiten"),
        QKeySequence(Qt::CTRL | Qt::Key_B), &TForm1::editListingPending);
    // The Delete key runs the same deletion as the delete tool button, on the visible list's
    // selection.
    Artikelloeschen1 = item(edit, "Artikelloeschen1", QStringLiteral("Artikel &löschen"), QKeySequence(Qt::Key_Delete),
        &TForm1::ToolButton5Click);
    edit->addSeparator();
    Uebersicht1 = item(edit, "Uebersicht1", QStringLiteral("&Übersicht"), QKeySequence(Qt::CTRL | Qt::Key_U),
        &TForm1::Uebersicht1Click);

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Optionen"));
    Einstellungen1 = item(options, "Einstellungen1", QStringLiteral("&Einstellungen"),
        QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::Einstellungen1Click);
    MultiBenutzerverwaltung1 = item(options, "MultiBenutzerverwaltung1", QStringLiteral("Multi-&Benutzerverwaltung"),
        QKeySequence(Qt::CTRL | Qt::Key_M), &TForm1::openMultiUserManagement);
    // Stays hidden and disabled until LoadLists finds aukid 0.
    MultiBenutzerverwaltung1->setVisible(false);
    MultiBenutzerverwaltung1->setEnabled(false);
    SoftwareUpdate1 = item(options, "SoftwareUpdate1", QStringLiteral("Software-&Update"), {},
        &TForm1::SoftwareUpdate1Click);

    OnlineHilfe1 = menuBar()->addAction(QStringLiteral("Online-&Hilfe"));
    OnlineHilfe1->setObjectName(QStringLiteral("OnlineHilfe1"));
    OnlineHilfe1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(OnlineHilfe1, &QAction::triggered, this, &TForm1::OnlineHilfeClick);
    PowerdbyMorvelia1 = menuBar()->addAction(QStringLiteral("Powerd by Morvelia"));
    PowerdbyMorvelia1->setObjectName(QStringLiteral("PowerdbyMorvelia1"));
    PowerdbyMorvelia1->setEnabled(false);
}

// Everything in the header is placed at absolute positions. Panel2Resize later sets Shape1's width
// and the x of the logos and the warning.
void TForm1::buildHeader()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(HeaderHeight);
    Shape1 = new QFrame(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral(
        "#Shape1 { background: white; border: 1px solid #c9c0a0; border-radius: 10px; }"));
    Shape1->setGeometry(8, 5, 600, HeaderHeight - 10);

    auto *icon = new QLabel(Panel1);
    icon->setPixmap(MainWindowIcons::toolIcon(MainWindowIcons::Tool::Transfer).pixmap(32, 32));
    icon->setGeometry(20, 16, 32, 32);
    auto *syncCaption = headerLabel(QStringLiteral("Letzer Abgleich mit dem Server:"), Panel1);
    auto *countCaption = headerLabel(QStringLiteral("Artikel in der Übertragungsliste:"), Panel1);
    Label3 = headerLabel(QString(), Panel1, "Label3");
    Label4 = headerLabel(QStringLiteral("0 Artikel"), Panel1, "Label4");
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label4->setFont(bold);
    // Links each caption to the bold value label beside it.
    syncCaption->setBuddy(Label3);
    countCaption->setBuddy(Label4);
    // Both captions get the wider caption's width, so both value labels start at the same x, 62 +
    // captionWidth + 8.
    const int captionWidth = std::max(syncCaption->sizeHint().width(), countCaption->sizeHint().width());
    syncCaption->setGeometry(62, 12, captionWidth, 20);
    countCaption->setGeometry(62, 33, captionWidth, 20);
    Label3->setGeometry(62 + captionWidth + 8, 12, 200, 20);
    Label4->setGeometry(62 + captionWidth + 8, 33, 200, 20);

    // The warning starts hidden; Panel2Resize keeps it to the left of the logo.
    Label7 = headerLabel(
        QStringLiteral("Einige Auktionen scheinen abgelaufen zu sein. Eine \"Übertragung\" ist empfohlen."), Panel1,
        "Label7");
    Label7->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label7->adjustSize();
    Label7->move(0, 22);
    Label7->hide();

    // Image2 and Image3 hold the same logo at the same size, and Image3 starts hidden.
    const QSize logoSize(190, 44);
    Image2 = headerLabel(QString(), Panel1, "Image2");
    Image2->setPixmap(MainWindowIcons::logo(logoSize));
    Image2->setGeometry(QRect(QPoint(0, 10), logoSize));
    Image3 = headerLabel(QString(), Panel1, "Image3");
    Image3->setPixmap(MainWindowIcons::logo(logoSize));
    Image3->setGeometry(QRect(QPoint(0, 10), logoSize));
    Image3->hide();
}

// Each design yields one hidden ListPanel, stacked with the overview page. Because m_panels is
// indexed by listKind, each kind must occur once in panelDesigns. Only prepared lists open the
// editor on row activation, and the check button is connected only where a panel has one.
void TForm1::buildPanels(QHBoxLayout *workRow)
{
    auto *workArea = new QWidget(this);
    workArea->setObjectName(QStringLiteral("WorkArea"));
    auto *stack = new QVBoxLayout(workArea);
    stack->setContentsMargins(0, 4, 4, 0);
    for (const ListPanel::Design &design : panelDesigns()) {
        auto *listPanel = new ListPanel(design, workArea);
        listPanel->setIcons(MainWindowIcons::listingPicture(), MainWindowIcons::listingUnchecked());
        listPanel->hide();
        stack->addWidget(listPanel);
        m_panels[static_cast<size_t>(design.listKind)] = listPanel;
        connect(listPanel->backButton(), &QPushButton::clicked, this, [this] { guarded(&TForm1::List_back); });
        connect(listPanel->forwardButton(), &QPushButton::clicked, this, [this] { guarded(&TForm1::List_for); });
        if (ListKinds::isPrepared(design.listKind))
            connect(listPanel, &ListPanel::rowActivated, this, [this] { guarded(&TForm1::editListingPending); });
        // Copied into a plain int so each lambda captures its own value rather than the loop
        // variable.
        const int listKind = design.listKind;
        connect(listPanel, &ListPanel::searchChanged, this,
            [this, listKind](const QString &text) { runGuarded([&] { searchList(listKind, text); }); });
        connect(listPanel, &ListPanel::sortRequested, this,
            [this, listKind](int column) { runGuarded([&] { sortList(listKind, column); }); });
        if (QPushButton *check = listPanel->checkButton())
            connect(check, &QPushButton::clicked, this, [this] { guarded(&TForm1::auctionCheckPending); });
    }
    m_overview = new OverviewPage(workArea);
    m_overview->hide();
    stack->addWidget(m_overview);
    // The work area takes the stretch; createSideBar later inserts the side bar at index 0, left
    // of it.
    workRow->addWidget(workArea, 1);
}

QTreeWidget *TForm1::listView(int listKind) const
{
    return panel(listKind)->list();
}

QLabel *TForm1::pageLabel(int listKind) const
{
    return panel(listKind)->pageLabel();
}

// Returns the first panel that is not hidden, or -1 when the overview shows; isHidden works even
// before the window is on screen.
int TForm1::visibleListKind() const
{
    for (ListPanel *listPanel : m_panels) {
        if (!listPanel->isHidden())
            return listPanel->listKind();
    }
    return -1;
}

void TForm1::guarded(void (TForm1::*command)())
{
    runGuarded([this, command] { (this->*command)(); });
}

// Credentials go into the shared LoginContext; the login window is kept so closeEvent can show it
// again on a user change.
void TForm1::SetUpAccount(const QString &usern, const QString &password, const QString &uid, QWidget *loginWindow)
{
    LoginContext &context = loginContext();
    context.usern = usern;
    context.password = password;
    context.uid = uid;
    m_loginWindow = loginWindow;
}

// placeMaximised runs only when a hidden window is being shown, before the base class maps it.
void TForm1::setVisible(bool visible)
{
    if (visible && !isVisible())
        placeMaximised();
    QMainWindow::setVisible(visible);
}

// Geometry and state are settled before the window system sees the window. The lists,
// header and status line together ask for more width than a small screen has; a window
// manager cannot maximise a window whose minimum size exceeds the screen and leaves it
// partly off it, so the minimum is bounded by the screen's free area.
void TForm1::placeMaximised()
{
    const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (target) {
        const QRect available = target->availableGeometry();
        // Without this, the layout would raise the minimum back to its own hint. Example: a hint
        // of 1400x800 on a 1280x720 free area gives a minimum of 1280x720.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(minimumSizeHint().boundedTo(available.size()));
        setGeometry(available);
    }
    // The OR keeps any other state flags the window already has.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events from the window system, such as restoring from minimised, do not reload; only a
    // show the program asks for does.
    if (event->spontaneous())
        return;
    runGuarded([this] { LoadLists(true); });
}

// While the user is being switched, the login window is shown again; otherwise the event loop
// exits with 0. The event is accepted in both cases, so the window closes.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_switchingUser) {
        if (m_loginWindow)
            m_loginWindow->show();
    } else {
        QCoreApplication::exit(0);
    }
    event->accept();
}

// Reads the last update for this user and auction account; when there was never one, the text
// turns red.
void TForm1::showDataAge()
{
    const LoginContext &context = loginContext();
    const DataAge age = DataAge::describe(Accounts(context.ProgramDir).lastUpdate(context.usern, context.aukid), QDateTime::currentDateTime());
    Label3->setText(age.text);
    Label3->setStyleSheet(age.never ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    Label3->setToolTip(age.hint);
}

// With recount false, only the current page of each list is re-rendered from m_cache. With true,
// counts and rows are read anew for each list's query, and selections lose ids that are gone. The
// overview reloads only when it is showing.
void TForm1::LoadLists(bool recount)
{
    const LoginContext &context = loginContext();
    showDataAge();
    // Once shown for aukid 0, the multi-user item is not hidden again here.
    if (context.aukid == 0) {
        MultiBenutzerverwaltung1->setVisible(true);
        MultiBenutzerverwaltung1->setEnabled(true);
    }
    Listings listings(m_listDb, context.session());
    if (recount) {
        for (int k = 0; k < ListKinds::Count; ++k)
            m_paging.setCount(k, listings.count(k));
    }
    // All panels are emptied first, because renderPage only appends rows.
    for (ListPanel *listPanel : m_panels)
        listPanel->clearRows();
    for (int k = 0; k < ListKinds::Count; ++k) {
        if (recount) {
            m_cache[static_cast<size_t>(k)] = listings.listRows(k, m_queries[static_cast<size_t>(k)]);
            m_paging.setShownRows(k, m_cache[static_cast<size_t>(k)].rowCount());
            keepSelectionOfListed(k);
        }
        renderPage(k);
    }
    showCounts();
    if (recount && !m_overview->isHidden())
        loadOverview();
}

// Keeps only selected ids still present in the cached rows, e.g. after a deletion; it does nothing
// when nothing is selected.
void TForm1::keepSelectionOfListed(int listKind)
{
    if (panel(listKind)->selectedListingIds().isEmpty())
        return;
    const FieldRows &rows = m_cache[static_cast<size_t>(listKind)];
    std::set<int> listed;
    for (int row = 0; row < rows.rowCount(); ++row)
        listed.insert(rows.value(row, Listings::Id).toInt());
    panel(listKind)->retainSelection(listed);
}

// Re-reads one list for its current query and jumps to the first page, since the new result may
// have fewer pages than the old position.
void TForm1::reloadList(int listKind)
{
    const size_t at = static_cast<size_t>(listKind);
    m_cache[at] = Listings(m_listDb, loginContext().session()).listRows(listKind, m_queries[at]);
    m_paging.setShownRows(listKind, m_cache[at].rowCount());
    m_paging.toFirstPage(listKind);
    panel(listKind)->clearRows();
    renderPage(listKind);
    showCounts();
}

void TForm1::searchList(int listKind, const QString &text)
{
    m_queries[static_cast<size_t>(listKind)].search = text;
    // What the search hides is no longer selected: a command acts on what the seller sees.
    panel(listKind)->clearSelection();
    reloadList(listKind);
}

// The query's sort column and direction are updated first; the header then shows them and the list
// is re-read in that order.
void TForm1::sortList(int listKind, int column)
{
    ListQuery &query = m_queries[static_cast<size_t>(listKind)];
    query.sortBy(column);
    panel(listKind)->showSortOrder(query.sortColumn, query.descending);
    reloadList(listKind);
}

void TForm1::showCounts()
{
    for (int k = 0; k < ListKinds::Count; ++k) {
        pageLabel(k)->setText(m_paging.pageLabel(k));
        panel(k)->matchLabel()->setText(CounterTexts::matchText(
            m_paging.shownRows(k), m_paging.count(k), m_queries[static_cast<size_t>(k)].searching()));
    }
    // The whole transfer list, not only the rows of the page shown.
    Label4->setText(QString::number(m_paging.count(ListKinds::TransferList)) + QStringLiteral(" Artikel"));
    UpdateCounters();
}

void TForm1::renderPage(int listKind)
{
    // Only rows from firstRow up to endRow, i.e. the current page, are formatted. Texts are
    // gathered first and then appended in one call.
    const FieldRows &rows = m_cache[static_cast<size_t>(listKind)];
    const int first = m_paging.firstRow(listKind, rows.rowCount());
    const int end = m_paging.endRow(listKind, rows.rowCount());
    const ListRowFormatter formatter(loginContext().MoneySymbol);
    std::vector<ListRowTexts> texts;
    texts.reserve(static_cast<size_t>(end - first));
    try {
        for (int row = first; row < end; ++row)
            texts.push_back(formatter.pageRow(listKind, rows, row));
    } catch (...) {
        // The rows before the faulty one stay on the list.
        panel(listKind)->appendRows(texts);
        throw;
    }
    panel(listKind)->appendRows(texts);
}

// Updates one row in the cache and on the panel after the editor saved, without a full reload. For
// a new listing, the id passed is replaced by newestListingId, and an empty cache row and panel
// row are added for it. For an existing one, both are looked up by id, and whichever is not found
// is not updated.
void TForm1::RefreshListingRow(int id, int listKind, bool isNew)
{
    if (!ListKinds::isListKind(listKind))
        return;
    Listings listings(m_listDb, loginContext().session());
    ListPanel *listPanel = panel(listKind);
    FieldRows &cache = m_cache[static_cast<size_t>(listKind)];
    int cacheRow = -1;
    QTreeWidgetItem *item = nullptr;
    if (isNew) {
        id = listings.newestListingId();
        cacheRow = cache.appendRow();
        item = listPanel->appendEmptyRow(QString::number(id));
    } else {
        cacheRow = cache.findRow(Listings::Id, QString::number(id));
        item = listPanel->findRow(QString::number(id));
    }
    // listingRow returns the single row of this listing, which is why refreshedRow reads row 0.
    const FieldRows rows = listings.listingRow(id);
    if (rows.rowCount() == 0)
        return;
    if (cacheRow >= 0)
        cache.replaceRow(cacheRow, rows);
    if (item)
        listPanel->setRow(item, ListRowFormatter(loginContext().MoneySymbol).refreshedRow(listKind, rows, 0));
    // A new row counts at once: the seller reads an old count as "not saved".
    if (isNew) {
        m_paging.setCount(listKind, listings.count(listKind));
        showCounts();
    }
}

// Made on the first UpdateCounters call; inserted at index 0 so it sits left of the lists.
void TForm1::createSideBar()
{
    m_sideBar = new TExBar(this);
    m_sideBar->setObjectName(QStringLiteral("ExBar1"));
    m_sideBar->SetSkin(MainWindowIcons::sideBarSkin());
    m_sideBar->SetGroupIcons(MainWindowIcons::sideBarGroupIcons());
    m_sideBar->SetItemIcons(MainWindowIcons::sideBarItemIcons());
    m_sideBar->setFixedWidth(SideBarWidth);
    connect(m_sideBar, &TExBar::OnMenuItemClick, this,
        [this](TExBar *, int id) { runGuarded([this, id] { ItemClick(id); }); });
    m_workRow->insertWidget(0, m_sideBar);
}

// The side bar is rebuilt completely on each call between BeginUpdate and EndUpdate, from the
// groups CounterTexts derives from m_paging.
void TForm1::UpdateCounters()
{
    if (!m_sideBar)
        createSideBar();
    m_sideBar->BeginUpdate();
    m_sideBar->Clear();
    for (const CounterTexts::Group &group : CounterTexts::sideBarGroups(m_paging)) {
        TExGroup *added = m_sideBar->AddGroup(group.caption);
        for (const CounterTexts::Item &entry : group.items)
            added->AddItem(entry.text, entry.description, entry.icon, entry.number);
    }
    m_sideBar->EndUpdate();
    m_sideBar->show();
    m_sideBar->update();
    StatusBar1->setText(CounterTexts::statusLine(loginContext().usern, m_paging));
}

void TForm1::hideAllPanels()
{
    for (ListPanel *listPanel : m_panels)
        listPanel->hide();
    m_overview->hide();
}

void TForm1::showPanel(int listKind)
{
    hideAllPanels();
    panel(listKind)->show();
}

// n is a side bar item id. Ids 0 to 4 map to Running, Unsold, Sold, TransferList and
// ArticleMaster, an order that differs from panelDesigns. Copy shows for all five; delete shows
// only for Unsold, TransferList and ArticleMaster; edit only for the last two. Example: n 1 shows
// the unsold list with delete but without edit.
void TForm1::ItemClick(int n)
{
    hideAllPanels();
    // Hidden first, so an id that names no list leaves edit and copy hidden.
    setToolButtonShown(ToolButton3, false);
    setToolButtonShown(ToolButton9, false);
    struct Choice {
        int listKind;
        bool deleteShown;
        bool editShown;
    };
    static const std::array<Choice, 5> choices{{
        {ListKinds::Running, false, false},
        {ListKinds::Unsold, true, false},
        {ListKinds::Sold, false, false},
        {ListKinds::TransferList, true, true},
        {ListKinds::ArticleMaster, true, true},
    }};
    if (n >= 0 && n < static_cast<int>(choices.size())) {
        const Choice &choice = choices[static_cast<size_t>(n)];
        showPanel(choice.listKind);
        setToolButtonShown(ToolButton9, true);
        setToolButtonShown(ToolButton5, choice.deleteShown);
        setToolButtonShown(ToolButton3, choice.editShown);
        m_paging.setShownListKind(choice.listKind);
        m_listCommands->listShown(choice.listKind);
    } else if (n == CounterTexts::OverviewItem) {
        Uebersicht1Click();
    } else if (n == CounterTexts::NewListingItem) {
        ToolButton1Click();
    } else if (n == CounterTexts::CsvImportItem) {
        CSVImport1Click();
    }
}

// back and forward report whether the page changed; the cached rows are then re-rendered without a
// recount.
void TForm1::List_back()
{
    if (m_paging.back())
        LoadLists(false);
}

void TForm1::List_for()
{
    if (m_paging.forward())
        LoadLists(false);
}

// A single selected id gets the plain question and several get a count question. Whenever
// something was selected, the lists reload with recount, even when the seller declines.
void TForm1::ToolButton5Click()
{
    runGuarded([this] {
        const int listKind = visibleListKind();
        if (listKind < 0)
            return;
        const QList<int> listingIds = panel(listKind)->selectedListingIds();
        if (listingIds.isEmpty())
            return;
        if (listingIds.size() == 1)
            deleteListing(listKind, listingIds.first());
        else
            deleteListings(listKind, listingIds);
        LoadLists(true);
    });
}

// removed counts only successful removals: with 3 selected and 1 failing, the message reads "2
// Artikel wurden gelöscht."
void TForm1::deleteListings(int listKind, const QList<int> &listingIds)
{
    if (listKind == ListKinds::Running) {
        prompter().showMessage(QStringLiteral("Momentan können laufende Auktionen nicht gelöscht werden!"));
        return;
    }
    if (!prompter().askYesNo(
            QStringLiteral("%1 Artikel löschen?").arg(listingIds.size()), QStringLiteral("Auktion löschen")))
        return;
    int removed = 0;
    for (int listingId : listingIds)
        removed += ListingDeletion::remove(loginContext().session(), listKind, listingId) ? 1 : 0;
    panel(listKind)->clearSelection();
    prompter().showMessage(QStringLiteral("%1 Artikel wurden gelöscht.").arg(removed));
}

void TForm1::deleteListing(int listKind, int listingId)
{
    if (listKind == ListKinds::Running) {
        prompter().showMessage(QStringLiteral("Momentan können laufende Auktionen nicht gelöscht werden!"));
        return;
    }
    // Prepared lists ask about removing the listing from the list; the others ask about deleting
    // the auction.
    const QString question = ListKinds::isPrepared(listKind)
        ? QStringLiteral("Wollen Sie diese Auktion wirklich von der Liste löschen?")
        : QStringLiteral("Wollen Sie diese Auktion wirklich löschen?");
    if (!ListKinds::isListKind(listKind) || !prompter().askYesNo(question, QStringLiteral("Auktion löschen")))
        return;
    // No success message is shown for the unsold list.
    if (ListingDeletion::remove(loginContext().session(), listKind, listingId) && listKind != ListKinds::Unsold)
        prompter().showMessage(QStringLiteral("Die Auktion wurde gelöscht!"));
}

// The flag is set only for the duration of close(), so closeEvent shows the login window instead
// of exiting.
void TForm1::ChangeUser()
{
    m_switchingUser = true;
    close();
    m_switchingUser = false;
}

void TForm1::OnlineHilfeClick()
{
    runGuarded([] {
        // The server is asked first; that may take a few seconds without a connection.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const QUrl page = HelpPage::choose(HelpPage::onlinePage(ProgramInfo::updateServerUrl()),
            HelpPage::installedCopy(QCoreApplication::applicationDirPath()));
        QGuiApplication::restoreOverrideCursor();
        // HelpPage::choose picks between the online page and the installed copy; the chosen page
        // is opened outside the program.
        prompter().openExternally(page);
    });
}

// The main part of the transfer button always sends the transfer list. It includes master data and
// downloads only when the option file asks for auction data, and it never does a full reload.
void TForm1::ToolButton7Click()
{
    runGuarded([this] {
        const bool everything = OptionFile(loginContext().ProgramDir).loadsAuctionData();
        Uebertragung({everything, true, everything, false});
    });
}

// Example: with Panel2 1000 px wide and Shape1 at x 8, Shape1 gets 984 px and Image2 lands at 984
// - 190 - 20 = 774. Label7's right edge then ends 24 px left of the logo.
void TForm1::Panel2Resize()
{
    // std::max keeps the width at 0 on a strip narrower than Shape1's margins.
    Shape1->setFixedWidth(std::max(0, Panel2->width() - 2 * Shape1->x()));
    const int w = Shape1->width();
    Image2->move(w - Image2->width() - 20, Image2->y());
    Image3->move(w - Image2->width() - 60, Image3->y());
    Label7->move(w - Image2->width() - Label7->width() - 44, Label7->y());
}

// The event is still handed to the base class, so Panel2 resizes as usual.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel2 && event->type() == QEvent::Resize)
        Panel2Resize();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Einstellungen1Click()
{
    TForm11 settings(this);
    settings.exec();
}

// The flags are kept in m_lastTransfer and handed to the exchange dialog with the credentials.
// When m_exchangeRunner is set it runs the dialog instead of exec(). The lists always reload with
// recount afterwards.
void TForm1::Uebertragung(const TransferFlags &flags)
{
    m_lastTransfer = flags;
    const LoginContext &context = loginContext();
    TForm5 exchange(this);
    exchange.settings = {context.usern, context.password, context.uid, flags.masterData, flags.sendTransferList,
                         flags.downloadListings, flags.fullReload};
    if (m_exchangeRunner)
        m_exchangeRunner(exchange);
    else
        exchange.exec();
    LoadLists(true);
}

// A saved new listing is added through RefreshListingRow with isNew, which replaces the 0 by the
// newest listing id.
void TForm1::ToolButton1Click()
{
    TForm8 editor(loginContext().session(), this);
    editor.NewListing = true;
    runEditor(editor);
    if (const std::optional<int> saved = editor.savedListKind())
        RefreshListingRow(0, *saved, true);
}
void TForm1::runEditor(TForm8 &editor)
{
    if (m_editorRunner)
        m_editorRunner(editor);
    else
        editor.exec();
}

void TForm1::editListingPending()
{
    openListing(false);
}

void TForm1::copyListingPending()
{
    openListing(true);
}

// Needs a visible list with one selected listing. Running listings may be copied but not edited.
// Prepared lists load the saved listing and the others the downloaded one. Only a non-copy on a
// prepared list is an edit, and an edit in the article master uses save target 1.
void TForm1::openListing(bool copy)
{
    const int listKind = visibleListKind();
    const std::optional<int> listingId = listKind < 0 ? std::nullopt : panel(listKind)->selectedListingId();
    if (!listingId)
        return;
    if (listKind == ListKinds::Running && !copy) {
        prompter().showMessage(QStringLiteral("Momentan können laufende Auktionen nicht bearbeitet werden!"));
        return;
    }
    TForm8 editor(loginContext().session());
    const bool prepared = ListKinds::isPrepared(listKind);
    const bool editing = prepared && !copy;
    editor.LoadListing(*listingId, prepared ? ListingLoad::Source::Saved : ListingLoad::Source::Downloaded, editing);
    if (prepared)
        editor.setSaveTarget(editing && listKind == ListKinds::ArticleMaster ? 1 : 0, editing);
    runEditor(editor);
    // Index 3 of ItemClick's table is the transfer list, so it is shown again after the editor
    // closes.
    if (listKind == ListKinds::TransferList)
        ItemClick(3);
    if (const std::optional<int> saved = editor.savedListKind())
        RefreshListingRow(editing ? *listingId : editor.ListingId, *saved, !editing);
}
// After the confirmation, the check runs only when the transfer list is visible; the lists reload
// either way.
void TForm1::auctionCheckPending()
{
    if (!prompter().askYesNo(QStringLiteral("Bitte beachten Sie, dass dieser Vorgang sehr Zeitintensiv ist und daher "
                                            "sehr lange dauert! Wollen Sie fortfahren?"),
                             QStringLiteral("Starten:")))
        return;
    if (visibleListKind() == ListKinds::TransferList) {
        const AuctionCheck::Outcome outcome = runAuctionCheck();
        ItemClick(3);
        prompter().showMessage(AuctionCheck::closingMessage(outcome));
    }
    LoadLists(true);
}
// Runs the auction check in a WindowTask behind a window-modal progress dialog and returns its
// outcome.
AuctionCheck::Outcome TForm1::runAuctionCheck()
{
    QProgressDialog progress(QStringLiteral("Auktions-Check läuft ..."), QStringLiteral("Abbrechen"), 0, 0, this);
    progress.setObjectName(QStringLiteral("AuctionCheckProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The bar is set directly: a modal dialog's own setValue would handle events in between.
    auto *bar = new QProgressBar(&progress);
    // Busy until the check knows how many listings there are.
    bar->setRange(0, 0);
    progress.setBar(bar);
    progress.show();
    WindowTask task;
    connect(&task, &WindowTask::progressed, &progress, [&progress, bar](int done, int total) {
        bar->setRange(0, total);
        bar->setValue(done);
        // The label counts from one, capped at total: done 4 of 10 reads "Artikel 5 von 10", and
        // done 10 of 10 reads "Artikel 10 von 10".
        progress.setLabelText(QStringLiteral("Artikel %1 von %2").arg(std::min(done + 1, total)).arg(total));
    });
    connect(&progress, &QProgressDialog::canceled, &task, &WindowTask::cancel);
    // The main window takes no input meanwhile; the dialog's "Abbrechen" does.
    return task.runAndWait(
        [session = loginContext().session()](const WorkProgress &report) { return AuctionCheck(session).run(report); },
        QEventLoop::AllEvents);
}
// When m_csvImportRunner is set it runs the import dialog instead of exec(); the lists then reload
// with recount.
void TForm1::CSVImport1Click()
{
    TForm10 import(loginContext().session(), this);
    if (m_csvImportRunner)
        m_csvImportRunner(import);
    else
        import.exec();
    LoadLists(true);
    ItemClick(ListKinds::TransferList);
}
void TForm1::openMultiUserManagement()
{
    TForm12 management(this);
    management.exec();
}
void TForm1::SoftwareUpdate1Click()
{
    TSoftwareupdate update(this);
    // The update dialog's timer is started before the dialog is shown modally.
    update.Timer1->start();
    update.exec();
}

// The backup window gets callbacks that close the list database and open it again around its own
// work. After a restore, ChangeUser closes this window and shows the login window.
void TForm1::Datensicherung1Click()
{
    BackupWindow backups(loginContext().ProgramDir, this);
    backups.setDatabaseRelease([this] { m_listDb.close(); }, [this] { runGuarded([this] { m_listDb.open(); }); });
    backups.exec();
    if (backups.restored())
        ChangeUser();
}

// With every panel hidden, visibleListKind returns -1, so edit, copy and delete find no list while
// the overview shows.
void TForm1::Uebersicht1Click()
{
    hideAllPanels();
    m_listCommands->listShown(ListCommands::NoList);
    setToolButtonShown(ToolButton3, false);
    setToolButtonShown(ToolButton9, false);
    setToolButtonShown(ToolButton5, false);
    loadOverview();
    m_overview->show();
}

void TForm1::loadOverview()
{
    const LoginContext &context = loginContext();
    // The overview reads the same list database for this user and auction account, as of today's
    // date.
    m_overview->load(m_listDb, context.userID, context.aukid, context.MoneySymbol, QDate::currentDate());
}
