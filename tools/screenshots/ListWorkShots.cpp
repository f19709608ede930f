/*
 * Saves three pictures of work on many listings through the caller's save function: the main
 * window's transfer list filtered by a search word, a bulk edit dialog filled from a made-up
 * offer, and a message box with the relisting summary. Only the first picture uses the shared main
 * window, and it clears its search text afterwards so later pictures of that window show the whole
 * list.
 */
#include "tools/screenshots/ListWorkShots.h"

#include "listing/Relisting.h"
#include "store/ListKinds.h"
#include "ui/main/BulkEditDialog.h"
#include "ui/main/ListPanel.h"
#include "ui/main/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

namespace ListWorkShots {

namespace {

bool saveSearchedList(const SaveFunction &save, TForm1 &main)
{
    main.ItemClick(ListKinds::TransferList);
    QLineEdit *search = main.panel(ListKinds::TransferList)->searchField();
    search->setText(QStringLiteral("taschen"));
    const bool ok = save(&main, QStringLiteral("main-transfer-list-searched"));
    // Cleared whatever the save returned, so a failed picture still leaves the filter empty.
    search->clear();
    return ok;
}

bool saveBulkEditDialog(const SaveFunction &save)
{
    BulkEditDialog::Offer offer;
    offer.listingCount = 12;
    offer.durations = {3, 5, 7, 10, 14};
    offer.paymentMethods = {QStringLiteral("Überweisung"), QStringLiteral("Nachnahme"), QStringLiteral("Barzahlung")};
    BulkEditDialog dialog(offer);
    dialog.StartPriceMode->setCurrentIndex(2);
    dialog.StartPriceValue->setText(QStringLiteral("-10"));
    dialog.DurationChanged->setChecked(true);
    dialog.Duration->setCurrentIndex(2);
    dialog.QuantityChanged->setChecked(true);
    dialog.Quantity->setValue(2);
    dialog.Bold->setCheckState(Qt::Checked);
    dialog.show();
    return save(&dialog, QStringLiteral("bulk-edit-dialog"));
}

bool saveRelistSummary(const SaveFunction &save)
{
    Relisting::Outcome outcome;
    outcome.total = 3;
    outcome.ready = 2;
    outcome.withFindings.append({17, 17 + 3, QStringLiteral("Taschenuhr antik Nr. 0017"),
        {QStringLiteral("Bitte wählen Sie eine Kategorie aus!")}});
    QMessageBox box(QMessageBox::Information, QStringLiteral("Wiedereinstellen"), Relisting::summary(outcome));
    box.show();
    return save(&box, QStringLiteral("relist-summary"));
}

} // namespace

bool saveAll(const SaveFunction &save, TForm1 &main)
{
    bool ok = saveSearchedList(save, main);
    ok = saveBulkEditDialog(save) && ok;
    // The call stands before the &&, so the summary is attempted even when an earlier picture
    // failed.
    return saveRelistSummary(save) && ok;
}

} // namespace ListWorkShots
