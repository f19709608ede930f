// The handbook describes the program as it is: every window title it names is the title of
// a real window (or list) of the program, and every picture and section it links exists.

#include "core/LoginContext.h"
#include "store/Database.h"
#include "tests/support/SampleData.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"
#include "ui/accounts/TForm12.h"
#include "ui/accounts/TForm3.h"
#include "ui/csvimport/TForm10.h"
#include "ui/dialogs/TForm11.h"
#include "ui/dialogs/TSoftwareupdate.h"
#include "ui/editor/TForm8.h"
#include "ui/exchange/TForm5.h"
#include "ui/login/TForm2.h"
#include "ui/main/ListPanel.h"
#include "ui/main/TForm1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace {

// The folder holding hilfe.html and its pictures, taken from a compile-time macro.
const QString HelpDir = QStringLiteral(VELTRANO_HELP_SOURCE_DIR);

QString handbook()
{
    QFile file(HelpDir + QStringLiteral("/hilfe.html"));
    // A file that cannot be opened records a failure and yields empty text, so the callers' later
    // assertions fail instead of the test aborting here.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// Returns capture group 1 of every match, in page order, duplicates included.
QStringList captures(const QString &text, const QString &pattern)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// Drops the '&' mnemonic markers, so a caption such as "&Datei" compares equal to "Datei".
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The menu entry of the main window with this caption, or null.
QAction *menuEntry(TForm1 &main, const QString &caption)
{
    // Only the entries directly under each top-level menu are searched; top-level actions without
    // a menu are skipped.
    for (QAction *menu : main.menuBar()->actions()) {
        if (!menu->menu())
            continue;
        for (QAction *entry : menu->menu()->actions()) {
            if (withoutMnemonic(entry->text()) == caption)
                return entry;
        }
    }
    return nullptr;
}

// The title of the dialog the entry opens; the dialog is closed at once.
QString titleOfDialogOpenedBy(QAction *entry)
{
    QString title;
    // Queued before trigger. If the entry opens a modal dialog, that dialog's event loop runs this
    // timer, which reads the title and rejects the dialog so trigger can return. Without a modal
    // dialog the title stays empty.
    QTimer::singleShot(0, [&title] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    entry->trigger();
    return title;
}

class Handbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database lives in the temporary program folder and must be open before SampleData
        // adds the account.
        db = std::make_unique<Database>(dir.path());
        db->open();
        SampleData data(*db);
        // The filled login context supplies the session that programTitles hands to the windows
        // needing one.
        LoginContext &context = loginContext();
        context.userID
            = data.addAccount(QStringLiteral("verkaeufer"), QStringLiteral("geheim"), 11, QStringLiteral("u77"));
        context.aukid = 11;
        context.usern = QStringLiteral("verkaeufer");
        context.MoneySymbol = QStringLiteral("EUR");
        context.name = QStringLiteral("Morvelia");
    }

    // The titles of the program's windows and of the main window's lists.
    QSet<QString> programTitles(TForm1 &main)
    {
        // Every window is built only to read its title and is destroyed when this method returns.
        const AccountSession session = loginContext().session();
        TForm2 login(dir.path());
        TForm3 registration;
        TForm5 exchange(session);
        TForm8 editor(session);
        TForm10 csvImport(session);
        TForm11 settings;
        TForm12 multiUser;
        TSoftwareupdate update;
        QSet<QString> titles;
        for (QWidget *window : std::initializer_list<QWidget *>{
                 &main, &login, &registration, &exchange, &editor, &csvImport, &settings, &multiUser, &update})
            titles << window->windowTitle();
        // The title the editor takes for a listing saved before.
        titles << QStringLiteral("Auktion bearbeiten");
        // The label texts of the list panels count as titles, since the handbook names lists as
        // well as windows.
        for (ListPanel *panel : main.findChildren<ListPanel *>()) {
            for (QLabel *label : panel->findChildren<QLabel *>())
                titles << label->text();
        }
        return titles;
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(Handbook, EveryWindowItNamesExistsInTheProgram)
{
    const QStringList named = captures(handbook(), QStringLiteral("<span class=\"fenster\">([^<]+)</span>"));
    // The lower bound keeps the test from passing when the pattern no longer matches the
    // handbook's markup.
    ASSERT_GE(named.size(), 10) << "the handbook marks its window titles with class \"fenster\"";
    TForm1 main;
    const QSet<QString> titles = programTitles(main);
    for (const QString &title : named) {
        // This title is checked against the dialog that the menu entry really opens, not against
        // the set of titles.
        if (title == QLatin1String("Datensicherung")) {
            // The handbook describes the backup window by its menu entry.
            QAction *entry = menuEntry(main, QStringLiteral("Datensicherung ..."));
            ASSERT_NE(entry, nullptr);
            // Opens the backup dialog for real and closes it again at once.
            EXPECT_EQ(titleOfDialogOpenedBy(entry), title);
            continue;
        }
        EXPECT_TRUE(titles.contains(title)) << "no window or list is titled \"" << title.toStdString() << "\"";
    }
}

TEST_F(Handbook, EveryPictureAndSectionItLinksExists)
{
    const QString page = handbook();
    const QStringList pictures = captures(page, QStringLiteral("<img src=\"([^\"]+)\""));
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &picture : pictures) {
        // Each picture must exist as a file under the help folder and lie in its bilder/
        // subfolder.
        EXPECT_TRUE(QFileInfo(HelpDir + QLatin1Char('/') + picture).isFile()) << picture.toStdString();
        EXPECT_TRUE(picture.startsWith(QLatin1String("bilder/"))) << picture.toStdString();
    }
    // Every in-page link #target needs an element with that id somewhere on the page.
    const QStringList ids = captures(page, QStringLiteral(" id=\"([^\"]+)\""));
    for (const QString &target : captures(page, QStringLiteral("href=\"#([^\"]+)\"")))
        EXPECT_TRUE(ids.contains(target)) << "#" << target.toStdString();
}
