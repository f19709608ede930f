// Under a C locale (this program runs with LC_ALL=C.UTF-8) the editor's pages and Qt's own
// file dialog still show German texts, dates and numbers, as they do at every windowed start.

#include "tests/ui/editor/EditorFixture.h"

#include "core/GermanDisplay.h"
#include "core/LoginContext.h"
#include "store/Statement.h"
#include "ui/widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

namespace {

// Texts the program itself gives in English.
const QStringList OwnEnglishTexts = {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Center"),
    QStringLiteral("Right"), QStringLiteral("(Default)")};

// Words of Qt's English texts and dates that have no place in a German window.
const QRegularExpression EnglishWord(QStringLiteral(
    "\\b(Look in|File name|Files of type|Open|Cancel|Save|Size|Type|Date Modified|Modified|bytes|image|Back|Forward|"
    "Parent Directory|Create New Folder|Detail View|List View|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|Yes|"
    "No|the|None|Left|Center|Right|Default)\\b"));

// Returns no texts for a missing header or model. The header's orientation picks which header data
// is read for each of the model's columns.
QStringList headerTexts(const QHeaderView *header)
{
    QStringList texts;
    if (!header || !header->model())
        return texts;
    for (int section = 0; section < header->model()->columnCount(); ++section)
        texts << header->model()->headerData(section, header->orientation()).toString();
    return texts;
}

// The texts of every control below a widget, shown or not, with their tool tips.
QStringList controlTexts(const QWidget *root)
{
    // The tool tip of every widget is taken, empty or not. Empty strings are dropped only at the
    // end.
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        texts << widget->toolTip();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            texts << edit->text() << edit->placeholderText();
        else if (const auto *tabs = qobject_cast<const QTabWidget *>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                texts << tabs->tabText(tab);
        } else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            texts << headerTexts(header);
        // Combo boxes are checked apart from the chain above, since none of its types covers them.
        if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            for (int item = 0; item < list->count(); ++item)
                texts << list->itemText(item);
        }
    }
    texts.removeAll(QString());
    return texts;
}

// Texts on the program's own list pass only when they match exactly. For example, "None" passes,
// but "None selected" is flagged by the whole-word pattern.
QStringList english(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        if (!OwnEnglishTexts.contains(text) && EnglishWord.match(text).hasMatch())
            found << text;
    }
    return found;
}

class GermanDisplayTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The test only means something under the C locale, so any other system locale stops it
        // here. apply() then sets what the windows show.
        ASSERT_EQ(QLocale::system().name(), QStringLiteral("C")) << "this program runs under LC_ALL=C.UTF-8";
        // What every windowed start of the program does.
        GermanDisplay::apply();
    }
};

// What the picture dialog shows of one file: its row in the file list, and every text.
struct DialogSight {
    // Size, type and date are read from columns 1, 2 and 3 of the file's row.
    bool seen = false;
    QString type;
    QString date;
    QString size;
    QStringList texts;
};

// Looks at the open file dialog once it lists the file, then closes it.
void lookAtDialog(const QString &fileName, DialogSight &sight, const QElapsedTimer &elapsed)
{
    // Runs from a timer while the dialog may not be open yet, and then does nothing.
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    const QAbstractItemModel *files = view ? view->model() : nullptr;
    // A missing list view or model ends the loop at once, and rows are read under the view's root.
    for (int row = 0; files && row < files->rowCount(view->rootIndex()); ++row) {
        const QModelIndex name = files->index(row, 0, view->rootIndex());
        if (name.data().toString() != fileName)
            continue;
        sight.seen = true;
        sight.size = name.siblingAtColumn(1).data().toString();
        sight.type = name.siblingAtColumn(2).data().toString();
        sight.date = name.siblingAtColumn(3).data().toString();
        // The row's own cells join the control texts, so they are also checked for English words.
        sight.texts = controlTexts(dialog) << sight.size << sight.type << sight.date;
    }
    // Rejecting the dialog ends its event loop. The 20-second limit stops a dialog that never
    // lists the file from blocking the test.
    if (sight.seen || elapsed.elapsed() > 20000)
        dialog->reject();
}

TEST_F(GermanDisplayTest, ThePictureDialogShowsGermanTextsDatesAndSizes)
{
    writeJpeg(QStringLiteral("bild.jpg"), 64, 48);
    WidgetPrompter real;
    setPrompter(&real);
    TForm8 &form = openEditor();
    // The dialog opens in the folder that holds bild.jpg.
    loginContext().LastPictureFolder = dir.path();
    DialogSight sight;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer inspector;
    QObject::connect(&inspector, &QTimer::timeout, [&] { lookAtDialog(QStringLiteral("bild.jpg"), sight, elapsed); });
    inspector.start(20);
    // Opens the modal picture dialog, while the timer inspects and closes it.
    form.TabSheet3->ImageClick(1);
    inspector.stop();
    setPrompter(&prompts);

    ASSERT_TRUE(sight.seen);
    EXPECT_EQ(sight.type, QStringLiteral("JPEG-Bild"));
    // The date must begin in the form dd.mm.yy.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d")).match(sight.date).hasMatch())
        << sight.date.toStdString();
    EXPECT_TRUE(sight.size.contains(QStringLiteral("Byte"))) << sight.size.toStdString();
    // "Öffnen" is accepted with or without its shortcut marker.
    EXPECT_TRUE(sight.texts.contains(QStringLiteral("&Öffnen")) || sight.texts.contains(QStringLiteral("Öffnen")))
        << sight.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(english(sight.texts), QStringList());
}

TEST_F(GermanDisplayTest, TheEditorsPagesShowGermanTextsAndNumbers)
{
    // These extra prices show in labels with different spacing: Label41 as "(0,5 EUR)" and Label39
    // as "(1,25EUR)".
    Statement::run(*db,
        QStringLiteral("INSERT INTO zusatz_preis (id, bez, preis, aukid) VALUES (1, 'Fett', '0,50', 11), "
                       "(4, 'Bild2', '1,25', 11)"));
    TForm8 &form = openEditor();
    // Each page is checked on its own, and SCOPED_TRACE names the page in any failure. The whole
    // form is checked afterwards.
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        QWidget *shown = form.PageControl1->widget(page);
        SCOPED_TRACE(shown->objectName().toStdString());
        EXPECT_EQ(english(controlTexts(shown)), QStringList());
    }
    EXPECT_EQ(english(controlTexts(&form)), QStringList());
    EXPECT_EQ(control<QLabel>(form, "Label41")->text(), QStringLiteral("(0,5 EUR)"));
    EXPECT_EQ(control<QLabel>(form, "Label39")->text(), QStringLiteral("(1,25EUR)"));
    // After apply(), a default QLocale groups thousands with '.' and writes decimals with ','.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

} // namespace
