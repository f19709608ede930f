/*
 * Runs the three-step CSV import window. Choosing a file loads a CsvTable into the preview model
 * and the column list, then recalls stored assignments for those headers or assigns columns by
 * their names. The assign, remove and value buttons edit m_fields, and showFields redraws
 * ListView4 after each edit. "Importieren" starts a WindowTask worker on copies of the session,
 * table, fields and options; it opens its own Database and runs CsvImport. Progress arrives in
 * showProgress, the result in importStored and errors through the failed signal. Closing or Escape
 * during an import cancels it instead of closing.
 */
#include "ui/csvimport/TForm10.h"

#include "core/AppError.h"
#include "core/ErrorGuard.h"
#include "core/Prompter.h"
#include "csvimport/AssignmentMemory.h"
#include "store/Database.h"
#include "ui/csvimport/CsvPreviewModel.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Default width of every preview grid column.
constexpr int GridColumnWidth = 60;
// Findings shown in the closing message; the rest are counted.
constexpr int FindingsShown = 15;

const QString SeparatorNotFound =
    QStringLiteral("Sind Sie sich mit dem Trennzeichen sicher? Es wurde leider nicht gefunden!");
const QString ChooseBothSides = QStringLiteral("Sie müssen die Felder rechts und links auswählen!");
const QString ImportComplete = QStringLiteral("Die CSV-Daten wurden komplett eingelesen.\r\nAus Sicherheitsgründen "
                                              "müssen Sie nun alle Auktionen auf der Übertragungsliste prüfen und "
                                              "bearbeiten!");
// Example: findingCount 20 with at least 15 findings lists the first 15 and adds "... und 5
// weitere."; mid copes with fewer than 15, and a count of 0 returns the plain completion text.
QString closingMessage(const CsvImport::Result &result)
{
    QString text = ImportComplete;
    if (result.findingCount == 0)
        return text;
    text += QStringLiteral("\r\n\r\nDiese Zeichen kann das Auktionshaus nicht empfangen; bitte ändern Sie "
                           "sie vor der Übertragung:");
    for (const QString &finding : result.findings.mid(0, FindingsShown))
        text += QStringLiteral("\r\n") + finding;
    if (result.findingCount > FindingsShown)
        text += QStringLiteral("\r\n... und %1 weitere.").arg(result.findingCount - FindingsShown);
    return text;
}

const QString ImportCancelled =
    QStringLiteral("Der Import wurde abgebrochen. Es wurde kein Artikel gespeichert.");

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *label(const QString &text, QWidget *parent, const char *name, QWidget *buddy = nullptr)
{
    auto *l = named(new QLabel(text, parent), name);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// No button made here becomes the dialog's default when it gets focus.
QPushButton *button(const QString &caption, QWidget *parent, const char *name)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Qt filter syntax: entries separated by ";;", each a caption followed by patterns in parentheses.
const char *const TForm10::FileFilter = "*.csv (*.csv);;*.txt (*.txt);;*.* (alles) (*)";

// The field list is built from the house's versandangabe; the time-outs start from a default
// Options.
TForm10::TForm10(const AccountSession &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_fields(session.house.versandangabe),
      m_connectTimeoutMs(CsvImport::Options().connectTimeoutMs), m_stallTimeoutMs(CsvImport::Options().stallTimeoutMs)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("CSV Import"));
    buildControls();
    connect(&m_task, &WindowTask::progressed, this, &TForm10::showProgress);
    // On a worker error the controls are restored before the message, and importFinished is still
    // emitted, so listeners learn of every end.
    connect(&m_task, &WindowTask::failed, this, [this](const QString &error) {
        importEnded();
        prompter().showMessage(error, windowTitle(), Prompter::Kind::Error);
        emit importFinished();
    });
    runGuarded([this] { FormCreate(); });
}

// A window destroyed while importing cancels the import and waits for it (m_task).
TForm10::~TForm10() = default;

void TForm10::buildControls()
{
    Label1 = label(QStringLiteral("CSV - Datenimport"), this, "Label1");
    QFont big = Label1->font();
    big.setBold(true);
    // The heading is bold at 1.5 times the font size.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label1->setFont(big);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(buildStep1());
    layout->addWidget(buildStep2(), 1);
    layout->addWidget(buildStep3());
    resize(780, 720);
}

QGroupBox *TForm10::buildStep1()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Schritt 1:"), this), "GroupBox1");
    Edit2 = named(new QLineEdit(QStringLiteral(";"), GroupBox1), "Edit2");
    Edit2->setMaximumWidth(60);
    Label5 = label(QStringLiteral("Geben Sie ein Trennzeichen der CSV-Datei ein:"), GroupBox1, "Label5", Edit2);
    // The trailing slash makes the file dialog open in the home folder:
    // QFileInfo("/home/u/").absolutePath() is "/home/u".
    Edit1 = named(new QLineEdit(QDir::homePath() + QLatin1Char('/'), GroupBox1), "Edit1");
    Label2 = label(QStringLiteral("Wählen Sie eine Datei:"), GroupBox1, "Label2", Edit1);
    Button2 = button(QStringLiteral("..."), GroupBox1, "Button2");
    Label11 = label(QString(), GroupBox1, "Label11");
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Edit2, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label2, 1, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(Button2);
    grid->addLayout(fileRow, 1, 1);
    grid->addWidget(Label11, 2, 1);
    grid->setColumnStretch(1, 1);
    return GroupBox1;
}

QGroupBox *TForm10::buildStep2()
{
    GroupBox2 = named(new QGroupBox(QStringLiteral("Schritt 2:"), this), "GroupBox2");
    ListView4 = named(new QTreeWidget(GroupBox2), "ListView4");
    ListView4->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Datei"), QStringLiteral("Code")});
    ListView4->setColumnHidden(SourceCodeColumn, true);
    ListView4->setRootIsDecorated(false);
    ListView4->setAllColumnsShowFocus(true);
    ListView4->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView4->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d8d8d8; }"));
    ListView4->setColumnWidth(0, 170);
    Label3 = label(QStringLiteral("Ordnen Sie die Felder zu der Datei zu um einen 100%igen Abgleich zu garantieren:"),
                   GroupBox2, "Label3", ListView4);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label7 = label(QStringLiteral("Hierzu klicken Sie unterhalb auf eines der Felder. (links) Danach wählen Sie "
                                  "rechts ein Feld aus, welches Sie zuordenen möchten. Klicken Sie dann auf Zuweisen."),
                   GroupBox2, "Label7");
    Label7->setWordWrap(true);
    Button3 = button(QStringLiteral("Zuweisen"), GroupBox2, "Button3");
    Button4 = button(QStringLiteral("Entfernen"), GroupBox2, "Button4");
    Button5 = button(QStringLiteral("Wert zuweisen"), GroupBox2, "Button5");
    connect(Button3, &QPushButton::clicked, this, [this] { runGuarded([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { runGuarded([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { runGuarded([this] { Button5Click(); }); });
    ListBox1 = named(new QListWidget(GroupBox2), "ListBox1");
    StringGrid1 = named(new QTableView(GroupBox2), "StringGrid1");
    // Parented to the grid, so the model is deleted together with the view.
    previewModel = new CsvPreviewModel(StringGrid1);
    StringGrid1->setModel(previewModel);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(GridColumnWidth);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->setWordWrap(false);
    Label6 = label(QStringLiteral("Ihre eingelesenen Daten:"), GroupBox2, "Label6", StringGrid1);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Höchstpreis"), GroupBox2), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Festpreis"), GroupBox2), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Höchst/Festpreis"), GroupBox2), "RadioButton3");
    RadioButton4 = named(new QRadioButton(QStringLiteral("Shop-Artikel"), GroupBox2), "RadioButton4");
    // Checked at start, so auctionType starts at 1.
    RadioButton1->setChecked(true);
    Label8 = label(QStringLiteral("Alle Artikel einstellen als:"), GroupBox2, "Label8", RadioButton1);
    Edit3 = named(new QLineEdit(QStringLiteral(","), GroupBox2), "Edit3");
    Edit3->setMaximumWidth(60);
    Label9 = label(QStringLiteral("Dezimaltrennung (Preise):"), GroupBox2, "Label9", Edit3);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {Button3, Button4, Button5})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(Label8);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        kinds->addWidget(r);
    kinds->addStretch();
    kinds->addWidget(Label9);
    kinds->addWidget(Edit3);
    auto *grid = new QGridLayout(GroupBox2);
    grid->addWidget(Label3, 0, 0, 1, 3);
    grid->addWidget(Label7, 1, 0, 1, 3);
    grid->addWidget(ListView4, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(ListBox1, 2, 2);
    grid->addWidget(Label6, 3, 0, 1, 3);
    grid->addWidget(StringGrid1, 4, 0, 1, 3);
    grid->addLayout(kinds, 5, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 2);
    return GroupBox2;
}

QGroupBox *TForm10::buildStep3()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Schritt 3:"), this), "GroupBox3");
    Label4 = label(QStringLiteral("Klicken Sie auf \"Importieren\", um den Import zu starten."), GroupBox3, "Label4");
    Label10 = label(QString(), GroupBox3, "Label10");
    Label10->hide();
    Button1 = button(QStringLiteral("Importieren"), GroupBox3, "Button1");
    Button6 = button(QStringLiteral("Abbrechen"), GroupBox3, "Button6");
    // Enabled only while an import runs (setImporting).
    Button6->setEnabled(false);
    ProgressBar1 = named(new QProgressBar(GroupBox3), "ProgressBar1");
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    auto *grid = new QGridLayout(GroupBox3);
    grid->addWidget(Label4, 0, 0, 1, 3);
    grid->addWidget(ProgressBar1, 1, 0);
    grid->addWidget(Label10, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button6);
    grid->addLayout(buttons, 1, 2);
    grid->setColumnStretch(0, 1);
    return GroupBox3;
}

// RadioButton2 is shown only when the session house's festpreis is non-zero.
void TForm10::FormCreate()
{
    ListBox1->clear();
    showFields();
    resetGrid();
    RadioButton2->setVisible(m_session.house.festpreis != 0);
    RadioButton3->setVisible(true);
    RadioButton4->setVisible(true);
    ProgressBar1->setValue(0);
}

void TForm10::setDownloadTimeouts(int connectMs, int stallMs)
{
    m_connectTimeoutMs = connectMs;
    m_stallTimeoutMs = stallMs;
}

// The selected row is read before clear() deletes the items, then restored by row index. Each item
// stores its row in UserRole.
void TForm10::showFields()
{
    const int selected = selectedField();
    ListView4->clear();
    for (int row = 0; row < m_fields.count(); ++row) {
        const ImportFields::TargetField &field = m_fields.field(row);
        auto *item = new QTreeWidgetItem(ListView4, {field.name, field.sourceText, field.sourceCode});
        item->setData(0, Qt::UserRole, row);
    }
    if (selected >= 0)
        ListView4->setCurrentItem(ListView4->topLevelItem(selected));
}

void TForm10::resetGrid()
{
    previewModel->clear();
    Label11->clear();
}

// Gives -1 when there is no current item, or when the current item is no longer selected.
int TForm10::selectedField() const
{
    QTreeWidgetItem *item = ListView4->currentItem();
    return item && item->isSelected() ? ListView4->indexOfTopLevelItem(item) : -1;
}

// The dialog starts in the folder of the current path. A cancelled dialog returns an empty name
// and leaves everything as it was. Otherwise the column list, grid and table are emptied before
// loading.
void TForm10::Button2Click()
{
    const QString chosen = prompter().chooseOpenFile(QStringLiteral("CSV-Datei öffnen"),
                                                     QFileInfo(Edit1->text()).absolutePath(),
                                                     QString::fromLatin1(FileFilter));
    if (chosen.isEmpty())
        return;
    ListBox1->clear();
    resetGrid();
    m_table = CsvTable();
    Edit1->setText(QFileInfo(chosen).absoluteFilePath());
    CSV_Tableload();
    // The file stays loaded even when the separator was not found; the user is only warned.
    if (!m_table.separatorFound())
        prompter().showMessage(SeparatorNotFound, windowTitle(), Prompter::Kind::Warning);
}

void TForm10::CSV_Tableload()
{
    // The separator typed in Edit2 is converted by CsvTable before loading.
    m_table = CsvTable::load(Edit1->text(), CsvTable::separatorFromText(Edit2->text()));
    previewModel->setTable(m_table);
    ListBox1->addItems(m_table.headers());
    Label11->setText(QStringLiteral("Zeichensatz der Datei: %1; %2 Zeilen mit Artikeln")
                         .arg(CsvTable::encodingName(m_table.encoding()))
                         .arg(m_table.rowCount()));
    // The last assignments for a file with these columns come first; otherwise the columns
    // named like a field.
    if (!AssignmentMemory(m_session.ProgramDir).recall(m_table.headers(), m_fields))
        m_fields.assignByHeaders(m_table.headers());
    showFields();
}

// ListBox1 was filled from the headers in file order, so its row number is the file column number
// that gets assigned.
void TForm10::Button3Click()
{
    const int target = selectedField();
    const int column = ListBox1->currentItem() && ListBox1->currentItem()->isSelected() ? ListBox1->currentRow() : -1;
    if (target < 0 || column < 0) {
        prompter().showMessage(ChooseBothSides, windowTitle(), Prompter::Kind::Warning);
        return;
    }
    m_fields.assignColumn(target, column, ListBox1->item(column)->text());
    showFields();
}

void TForm10::Button4Click()
{
    // Does nothing when no field is selected.
    const int target = selectedField();
    if (target < 0)
        return;
    m_fields.remove(target);
    showFields();
}

void TForm10::Button5Click()
{
    const int target = selectedField();
    if (target < 0)
        return;
    // A cancelled prompt gives no value and changes nothing.
    const std::optional<QString> value =
        prompter().askText(QStringLiteral("Globalen Wert festlegen"), QStringLiteral("Bitte geben Sie hier Ihren Wert ein: "));
    if (!value)
        return;
    m_fields.assignValue(target, *value);
    showFields();
}

// The checked button's position plus one, in the order Höchstpreis, Festpreis, Höchst/Festpreis,
// Shop-Artikel; Festpreis gives 2, and 0 when none is checked.
int TForm10::auctionType() const
{
    const std::array<QRadioButton *, 4> kinds{RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i]->isChecked())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

CsvImport::Options TForm10::importOptions() const
{
    CsvImport::Options options;
    options.values.auctionType = auctionType();
    options.values.decimalSeparator = Edit3->text();
    // The folder of the chosen file, e.g. "/data/a.csv" gives "/data".
    options.csvFolder = QFileInfo(Edit1->text()).absolutePath();
    options.connectTimeoutMs = m_connectTimeoutMs;
    options.stallTimeoutMs = m_stallTimeoutMs;
    return options;
}

// A second start while one runs is ignored. The maximum is at least 1 because a range of 0 to 0
// makes QProgressBar show a busy indicator for an empty table.
void TForm10::Button1Click()
{
    if (m_task.isRunning())
        return;
    const int total = m_table.rowCount();
    ProgressBar1->setMaximum(std::max(1, total));
    ProgressBar1->setValue(0);
    showProgress(0, total);
    Label10->show();
    setImporting(true);
    // The worker owns copies of everything it reads; the window stays usable for painting
    // and for "Abbrechen".
    m_task.start(
        [session = m_session, table = m_table, fields = m_fields, options = importOptions()](
            const WorkProgress &progress) {
            // The database is opened on the worker's thread, and the result goes to importStored
            // on completion.
            Database db(session.ProgramDir);
            db.open();
            return CsvImport(session, db).run(table, fields, options, progress);
        },
        [this](const CsvImport::Result &result) { importStored(result); });
}

// Only asks the worker to stop; the task keeps running until CsvImport returns, and importStored
// then restores the controls. Disabling prevents repeated requests.
void TForm10::Button6Click()
{
    if (!m_task.isRunning())
        return;
    m_task.cancel();
    Button6->setEnabled(false);
}

// Connected to the task's progressed signal and also called once at start, e.g. "0/120".
void TForm10::showProgress(int done, int total)
{
    ProgressBar1->setValue(done);
    Label10->setText(QStringLiteral("%1/%2").arg(done).arg(total));
}

// While importing, steps 1 and 2 and "Importieren" are locked and only "Abbrechen" works.
void TForm10::setImporting(bool importing)
{
    for (QWidget *control : std::initializer_list<QWidget *>{GroupBox1, GroupBox2, Button1})
        control->setEnabled(!importing);
    Button6->setEnabled(importing);
}

void TForm10::importEnded()
{
    setImporting(false);
    Label10->hide();
}

// A cancelled import leaves the window open with the bar reset. A stored one remembers the
// assignments for these headers, which the next CSV_Tableload of a file with the same headers
// recalls, then reports and closes. A non-empty picture report is appended and turns the message
// into a warning.
void TForm10::importStored(const CsvImport::Result &result)
{
    importEnded();
    if (result.cancelled) {
        ProgressBar1->setValue(0);
        prompter().showMessage(ImportCancelled, windowTitle(), Prompter::Kind::Information);
    } else {
        AssignmentMemory(m_session.ProgramDir).remember(m_table.headers(), m_fields);
        const QString pictures = CsvImport::pictureReport(result);
        if (pictures.isEmpty())
            prompter().showMessage(closingMessage(result), windowTitle(), Prompter::Kind::Information);
        else
            prompter().showMessage(closingMessage(result) + QStringLiteral("\r\n\r\n") + pictures, windowTitle(),
                Prompter::Kind::Warning);
        accept();
    }
    emit importFinished();
}

void TForm10::closeEvent(QCloseEvent *event)
{
    // Closing while importing cancels the import; the window closes once nothing is stored.
    if (m_task.isRunning()) {
        Button6Click();
        // The close is refused while the cancel request is still pending.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and other rejects go through here as well; during an import they only cancel it and keep
// the window open.
void TForm10::reject()
{
    if (m_task.isRunning()) {
        Button6Click();
        return;
    }
    QDialog::reject();
}
