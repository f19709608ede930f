/*
 * Creates the five list actions and adds them to the lists' context menus, the Bearbeiten menu and
 * one tool button, then switches their visibility to match the shown list. Each action's command
 * runs inside runGuarded. Relisting and bulk editing run their work through withProgress on a
 * WindowTask, then reload every list with LoadLists(true) and show a summary. Selections come from
 * the ListPanel of the list concerned, and the account session comes from the login context.
 */
#include "ui/main/ListCommands.h"

#include "core/ErrorGuard.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "listing/BulkEdit.h"
#include "listing/ListCsvExport.h"
#include "listing/ListingMove.h"
#include "listing/Relisting.h"
#include "store/Categories.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/MasterDataLists.h"
#include "ui/main/BulkEditDialog.h"
#include "ui/main/ListPanel.h"
#include "ui/main/MainWindowIcons.h"
#include "ui/main/TForm1.h"
#include "ui/widgets/WindowTask.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

ListCommands::ListCommands(TForm1 &form) : QObject(&form), m_form(form)
{
    Wiedereinstellen1 = addAction("Wiedereinstellen1", QStringLiteral("Wiedereinstellen"), &ListCommands::relist);
    InArtikelstamm1 = addAction(
        "InArtikelstamm1", QStringLiteral("In Artikelstamm verschieben"), &ListCommands::moveToArticleMaster);
    CsvExport1 = addAction("CsvExport1", QStringLiteral("Als CSV exportieren ..."), &ListCommands::exportCsv);
    MehrereBearbeiten1
        = addAction("MehrereBearbeiten1", QStringLiteral("Mehrere bearbeiten ..."), &ListCommands::bulkEdit);
    InUebertragungsliste1 = addAction(
        "InUebertragungsliste1", QStringLiteral("In Übertragungsliste kopieren"), &ListCommands::copyToTransferList);

    // The button takes Wiedereinstellen1 as its default action, so a click relists. Its icon is
    // set afterwards so that it replaces the one taken over from the action.
    ToolButton11 = new QToolButton(form.ToolBar1);
    ToolButton11->setObjectName(QStringLiteral("ToolButton11"));
    ToolButton11->setDefaultAction(Wiedereinstellen1);
    ToolButton11->setIcon(MainWindowIcons::toolIcon(MainWindowIcons::Tool::Transfer));
    ToolButton11->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form.ToolBar1->addWidget(ToolButton11);

    // Each list's context menu gets exactly the actions given here. Which of them are visible is
    // decided later, in listShown.
    const auto offer = [&form](int listKind, QList<QAction *> actions) {
        QTreeWidget *list = form.listView(listKind);
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        list->addActions(actions);
    };
    offer(ListKinds::Running, {CsvExport1});
    offer(ListKinds::Sold, {CsvExport1});
    offer(ListKinds::Unsold, {Wiedereinstellen1, CsvExport1});
    offer(ListKinds::TransferList, {MehrereBearbeiten1, InArtikelstamm1, CsvExport1});
    offer(ListKinds::ArticleMaster, {MehrereBearbeiten1, InUebertragungsliste1, CsvExport1});
    // The commands join the Bearbeiten menu only when the menu bar has a menu with that object
    // name.
    if (auto *edit = form.menuBar()->findChild<QMenu *>(QStringLiteral("Bearbeiten1"))) {
        edit->addSeparator();
        edit->addActions({MehrereBearbeiten1, Wiedereinstellen1, InArtikelstamm1, InUebertragungsliste1, CsvExport1});
    }
    // Sets the starting visibility for whichever list the paging reports as shown.
    listShown(form.paging().shownListKind());
}

QAction *ListCommands::addAction(const char *name, const QString &caption, void (ListCommands::*command)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    // The member pointer is bound into the lambda, so every action shares one wrapper. The command
    // is called only from within runGuarded.
    connect(
        action, &QAction::triggered, this, [this, command] { runGuarded([this, command] { (this->*command)(); }); });
    return action;
}

void ListCommands::listShown(int listKind)
{
    // Bulk editing is offered only for the two prepared lists, the transfer list and the article
    // master. CSV export is offered whenever any list is shown.
    const bool prepared = listKind == ListKinds::TransferList || listKind == ListKinds::ArticleMaster;
    MehrereBearbeiten1->setVisible(prepared);
    Wiedereinstellen1->setVisible(listKind == ListKinds::Unsold);
    InArtikelstamm1->setVisible(listKind == ListKinds::TransferList);
    InUebertragungsliste1->setVisible(listKind == ListKinds::ArticleMaster);
    CsvExport1->setVisible(listKind != NoList);
    // A tool bar shows or hides its widgets through their actions.
    for (QAction *action : m_form.ToolBar1->actions()) {
        if (m_form.ToolBar1->widgetForAction(action) == ToolButton11)
            action->setVisible(listKind == ListKinds::Unsold);
    }
}

template <typename Work> auto ListCommands::withProgress(const QString &text, Work work)
{
    // A minimum and maximum of 0 start the bar as a busy indicator. The first progressed signal
    // sets the real range, so 3 of 10 done shows 30 percent.
    QProgressDialog progress(text, QStringLiteral("Abbrechen"), 0, 0, &m_form);
    progress.setObjectName(QStringLiteral("ListWorkProgress"));
    // WindowModal blocks input only to the main window, while events go on being handled during
    // runAndWait.
    progress.setWindowModality(Qt::WindowModal);
    // The bar is set directly: a modal dialog's own setValue would handle events in between.
    auto *bar = new QProgressBar(&progress);
    bar->setRange(0, 0);
    progress.setBar(bar);
    progress.show();
    WindowTask task;
    connect(&task, &WindowTask::progressed, &progress, [bar](int done, int total) {
        bar->setRange(0, total);
        bar->setValue(done);
    });
    // Pressing Abbrechen asks the task to cancel. Whatever runAndWait returns becomes this
    // template's return value.
    connect(&progress, &QProgressDialog::canceled, &task, &WindowTask::cancel);
    return task.runAndWait(std::move(work), QEventLoop::AllEvents);
}

void ListCommands::relist()
{
    QList<int> ids = m_form.panel(ListKinds::Unsold)->selectedListingIds();
    // With nothing selected, the seller is asked whether to relist all unsold listings. On yes,
    // the empty id list is passed on.
    if (ids.isEmpty()
        && !prompter().askYesNo(
            QStringLiteral("Alle nicht verkauften Artikel wiedereinstellen?"), QStringLiteral("Wiedereinstellen")))
        return;
    const Relisting::Outcome outcome = withProgress(QStringLiteral("Artikel werden wiedereingestellt ..."),
        [session = loginContext().session(), ids](
            const WorkProgress &report) { return Relisting(session).run(ids, report); });
    // All lists are reloaded before the summary appears, so the message is shown over the updated
    // lists.
    m_form.LoadLists(true);
    prompter().showMessage(Relisting::summary(outcome), QStringLiteral("Wiedereinstellen"));
}

void ListCommands::moveToArticleMaster()
{
    const QList<int> ids = m_form.panel(ListKinds::TransferList)->selectedListingIds();
    if (ids.isEmpty())
        return;
    ListingMove(loginContext().session()).moveToArticleMaster(ids);
    // After a move, the stored selection of the transfer list is cleared before the reload.
    // copyToTransferList does not clear the article master's selection.
    m_form.panel(ListKinds::TransferList)->clearSelection();
    m_form.LoadLists(true);
}

void ListCommands::copyToTransferList()
{
    const QList<int> ids = m_form.panel(ListKinds::ArticleMaster)->selectedListingIds();
    if (ids.isEmpty())
        return;
    ListingMove(loginContext().session()).copyToTransferList(ids);
    m_form.LoadLists(true);
}

void ListCommands::bulkEdit()
{
    // Acts on the visible list, which must be the transfer list or the article master. An empty
    // selection does nothing.
    const int listKind = m_form.visibleListKind();
    if (!ListKinds::isPrepared(listKind))
        return;
    const QList<int> ids = m_form.panel(listKind)->selectedListingIds();
    if (ids.isEmpty())
        return;
    const AccountSession session = loginContext().session();
    BulkEditDialog::Offer offer;
    offer.listingCount = static_cast<int>(ids.size());
    {
        Database db(session.ProgramDir);
        MasterDataLists lists(db, session.house.aukid);
        for (const MasterDataLists::Duration &duration : lists.durations(false))
            offer.durations.append(duration.tage);
        offer.paymentMethods = lists.paymentMethods();
        offer.categories = Categories(db, Categories::Table::Categories, session.house.aukid).all();
    }
    BulkEditDialog dialog(offer, &m_form);
    const bool accepted = m_bulkEditRunner ? m_bulkEditRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    const BulkEdit::Outcome outcome = withProgress(QStringLiteral("Artikel werden geändert ..."),
        [session, ids, change = dialog.change()](
            const WorkProgress &report) { return BulkEdit(session).run(ids, change, report); });
    m_form.LoadLists(true);
    prompter().showMessage(BulkEdit::summary(outcome), QStringLiteral("Mehrere bearbeiten"));
}

void ListCommands::exportCsv()
{
    const int listKind = m_form.visibleListKind();
    // NoList (-1) or any other negative kind means no list is shown, so there is nothing to
    // export.
    if (listKind < 0)
        return;
    const QString suggested = QDir::home().filePath(QStringLiteral("Artikelliste.csv"));
    // A chooser set through setSaveFileChooser takes the place of the file dialog. The suggested
    // file is Artikelliste.csv in the home directory.
    const QString path = m_chooseSaveFile ? m_chooseSaveFile(suggested)
                                          : prompter().chooseSaveFile(QStringLiteral("Als CSV exportieren"), suggested,
                                              QStringLiteral("CSV-Dateien (*.csv)"));
    if (path.isEmpty())
        return;
    // The list as it is shown: searched and sorted, every page.
    ListCsvExport::write(path, listKind, m_form.ListRowCache()[static_cast<size_t>(listKind)]);
}
