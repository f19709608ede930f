// The road of one listing: written in the real editor, saved into the transfer list, shown
// by the main window, uploaded by a transfer run against our server and listed as running
// with its picture by the next one.

#include "core/LoginContext.h"
#include "exchange/PictureDownloadPool.h"
#include "store/Accounts.h"
#include "store/OptionFile.h"
#include "store/PictureFolder.h"
#include "store/Statement.h"
#include "tests/support/FormControl.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ServerFixture.h"
#include "tests/ui/editor/description/ViewWaits.h"
#include "tests/ui/main/ExchangeWindowRun.h"
#include "ui/editor/DescriptionEditorPage.h"
#include "ui/editor/EndPage.h"
#include "ui/editor/GeneralPage.h"
#include "ui/editor/PresentationPage.h"
#include "ui/editor/TForm8.h"
#include "ui/editor/description/DescriptionEditor.h"
#include "ui/editor/description/EditingView.h"
#include "ui/exchange/TForm5.h"
#include "ui/main/TForm1.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every transfer run must end with exactly this message, which transferRun expects through the
// scripted prompter.
const QString Finished = QStringLiteral("Die Übertragung ist nun abgeschlossen, Sie können nun das Fenster schließen!");
const QString Title = QStringLiteral("Taschenuhr aus Silber");

void pick(QComboBox *list, const QString &text)
{
    // Fails the test when no entry has exactly this text.
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    // activated is emitted by hand because setCurrentIndex only emits the index-change signals,
    // not the signal for a user's choice.
    emit list->activated(index);
}

// Puts the cursor at the end of the editing view's text.
void cursorToEnd(DescriptionEditor &description)
{
    ViewWaits::scriptResult(description.WebBrowser2->page(),
                            QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.body);"
                                           " r.collapse(false); var s = window.getSelection(); s.removeAllRanges();"
                                           " s.addRange(r); true"));
}

// Types into the editing view at the cursor, as the keyboard would.
void typeIntoView(DescriptionEditor &description, const QString &text)
{
    ViewWaits::scriptResult(description.WebBrowser2->page(),
                            QStringLiteral("document.execCommand('insertText', false, '%1'); true").arg(text));
}

// Extends the selection one word backward from the cursor, which here selects the tadellos just
// typed.
void selectLastWord(DescriptionEditor &description)
{
    ViewWaits::scriptResult(description.WebBrowser2->page(),
                            QStringLiteral("var s = window.getSelection(); s.modify('extend', 'backward', 'word'); true"));
}

class ListingRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionFile(loginContext().ProgramDir).save(true, QStringLiteral("60"));
        // A 1200 by 900 JPEG in a temporary folder serves as the listing's first picture.
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(QColor(150, 110, 60));
        picturePath = pictureDir.path() + QStringLiteral("/uhr.jpg");
        ASSERT_TRUE(photo.save(picturePath, "JPEG"));
        // As a login does: the auction house's row goes into the login context.
        static_cast<AuctionHouse &>(loginContext())
            = Accounts(loginContext().ProgramDir).auctionHouseRow(ServerFixture::HouseId);
        // The window is set up with the server fixture's account, and loginContext gets the
        // fixture's user id.
        form = std::make_unique<TForm1>();
        form->SetUpAccount(fixture.user(), fixture.password(), fixture.uid(), nullptr);
        loginContext().userID = fixture.userID();
        // With this runner, each transfer run shows the exchange window and returns only after the
        // run and its picture downloads finish.
        form->setExchangeWindowRunner(runExchangeWindowAndClose);
        form->show();
    }

    void transferRun()
    {
        prompts.expectMessage(Finished);
        form->ToolButton7->click();
        prompts.verify();
    }

    // Everything a seller does in the editor for one listing, up to the save.
    void writeListing(TForm8 &editor)
    {
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.PageControl1->setCurrentWidget(editor.TabSheet7);
        QTest::keyClicks(control<QLineEdit>(editor, "Edit1"), Title);
        QTest::keyClicks(control<QLineEdit>(editor, "Edit5"), QStringLiteral("50667"));
        control<QLineEdit>(editor, "Edit6")->insert(QStringLiteral("Köln"));
        pick(control<QComboBox>(editor, "ComboBox2"), QStringLiteral("Testkategorie"));
        control<QLineEdit>(editor, "Edit4")->clear();
        QTest::keyClicks(control<QLineEdit>(editor, "Edit4"), QStringLiteral("12,50"));
        pick(control<QComboBox>(editor, "ComboBox1"), QStringLiteral("7 Tage"));
        control<QComboBox>(editor, "Zustand")->setCurrentIndex(0);
        control<QListWidget>(editor, "ListBox7")->item(0)->setSelected(true);

        editor.PageControl1->setCurrentWidget(editor.TabSheet1);
        DescriptionEditor &description = *control<DescriptionEditor>(editor, "Description");
        // The description view must be live before the scripts below can place the cursor and
        // type.
        ASSERT_EQ(description.DescriptionState(), DescriptionEditor::ViewIsLive);
        cursorToEnd(description);
        typeIntoView(description, QStringLiteral("Gangwerk "));
        typeIntoView(description, QStringLiteral("tadellos"));
        selectLastWord(description);
        // Image4 makes the selection bold, and the wait confirms this by finding <b>tadellos</b>
        // in the document.
        QTest::mouseClick(description.Image4, Qt::LeftButton);
        ASSERT_TRUE(ViewWaits::until([&] {
            return ViewWaits::document(description.WebBrowser2->page()).contains(QStringLiteral("<b>tadellos</b>"));
        })) << ViewWaits::document(description.WebBrowser2->page()).toStdString();

        editor.PageControl1->setCurrentWidget(editor.TabSheet3);
        // The scripted prompter answers the file dialog opened by the click on Image1 with the
        // JPEG, which must become the draft's first picture.
        prompts.expectOpenFile(picturePath);
        QTest::mouseClick(control<QLabel>(editor, "Image1"), Qt::LeftButton);
        ASSERT_EQ(editor.draft().pictures[0], picturePath);

        control<QComboBox>(editor, "ComboBox11")->setCurrentIndex(0);
        editor.PageControl1->setCurrentWidget(editor.TabSheet5);
        // The switch to TabSheet5 holds only if the editor's check passes; staying on another page
        // means the check found a problem.
        ASSERT_EQ(editor.PageControl1->currentWidget(), editor.TabSheet5) << "the check found something";
        // The summary's title and total fee are kept for the test to check after the editor
        // closes.
        summaryTitle = editor.findChild<QLabel *>(QStringLiteral("Label22"))->text();
        totalFee = editor.findChild<QLabel *>(QStringLiteral("Label52"))->text();
        ASSERT_TRUE(control<QPushButton>(editor, "Button1")->isVisible());
        // Clicking Button1 saves the listing into the transfer list.
        QTest::mouseClick(control<QPushButton>(editor, "Button1"), Qt::LeftButton);
    }

    ServerFixture fixture;
    ScriptedPrompter prompts;
    QTemporaryDir pictureDir;
    QString picturePath;
    std::unique_ptr<TForm1> form;
    QString summaryTitle;
    QString totalFee;
};

TEST_F(ListingRoadTest, OneListingFromTheEditorToTheServerAndBackAsRunning)
{
    // The first run brings the auction house's master data.
    transferRun();

    // The editor that ToolButton1 opens is driven through writeListing.
    form->setEditorRunner([this](TForm8 &editor) { writeListing(editor); });
    form->ToolButton1->click();
    prompts.verify();
    EXPECT_EQ(summaryTitle, Title);
    // 12,50 lies in the band from 10,00 to 49,99, and the first picture costs nothing.
    EXPECT_TRUE(totalFee.startsWith(QStringLiteral("Gesammt: 0,25"))) << totalFee.toStdString();
    // List view 3 is the transfer list, where the saved listing must appear.
    ASSERT_EQ(form->listView(3)->topLevelItemCount(), 1);
    EXPECT_TRUE(form->listView(3)->topLevelItem(0)->text(0).contains(Title));

    // The second run uploads the listing and empties the transfer list.
    transferRun();
    EXPECT_EQ(form->listView(3)->topLevelItemCount(), 0);

    // The fixture's last update is aged by 120 before the third run, which then lists the listing
    // as running in view 0.
    fixture.ageLastUpdate(120);
    transferRun();
    ASSERT_EQ(form->listView(0)->topLevelItemCount(), 1);
    EXPECT_TRUE(form->listView(0)->topLevelItem(0)->text(0).contains(Title));
    Database db{loginContext().ProgramDir};
    // artliste 0 is the running list. artID is the id the server assigned, used below to look up
    // what it received.
    Statement running(db, QStringLiteral("SELECT artID, pic1 FROM auktionen WHERE artliste=0 AND titel=:t"));
    running.bind(QStringLiteral(":t"), Title).exec();
    ASSERT_TRUE(running.next());
    const int serverId = running.value(0).toInt();
    const QString picture = running.value(1).toString();
    ASSERT_FALSE(picture.isEmpty());
    // The downloaded picture must load from the picture folder as an image with a height above
    // zero.
    EXPECT_GT(QImage(PictureFolder(loginContext().ProgramDir).filePath(picture)).height(), 0) << picture.toStdString();

    // The server's record must keep the title, the bold word and the price with its decimal comma,
    // and the server must have received exactly one picture.
    const QMap<QString, QString> uploaded = fixture.server().listingRecord(serverId);
    EXPECT_EQ(uploaded.value(QStringLiteral("titel")), Title);
    EXPECT_TRUE(uploaded.value(QStringLiteral("beschreibung")).contains(QStringLiteral("<b>tadellos</b>")));
    EXPECT_EQ(uploaded.value(QStringLiteral("startpreis")), QStringLiteral("12,50"));
    EXPECT_EQ(fixture.server().receivedPictures(serverId).size(), 1);
}

} // namespace
