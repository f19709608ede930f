#include "tools/screenshots/ExchangeWindowShots.h"

#include "core/LoginContext.h"
#include "core/ProgramInfo.h"
#include "store/DatabaseBackup.h"
#include "ui/dialogs/BackupWindow.h"
#include "ui/dialogs/TForm11.h"
#include "ui/dialogs/TSoftwareupdate.h"
#include "ui/exchange/TForm5.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

bool saveExchangeWindow(const ExchangeWindowShots::SaveFunction &save)
{
    TForm5 exchange;
    exchange.show();
    // Only the picture is wanted: the run itself does not start.
    exchange.Timer1->stop();
    exchange.setStatus(QStringLiteral("Lade fehlende Bilder (dies dauert evtl. viel Zeit!)..."));
    exchange.setProgress1(65);
    exchange.setProgress2Maximum(40);
    for (int i = 0; i < 17; ++i)
        exchange.advanceProgress2();
    return save(&exchange, QStringLiteral("exchange-window"));
}

bool saveSettings(const ExchangeWindowShots::SaveFunction &save)
{
    TForm11 settings;
    settings.show();
    return save(&settings, QStringLiteral("settings"));
}

// The software update in the middle of its check: the update server does not answer.
bool saveSoftwareUpdate(const ExchangeWindowShots::SaveFunction &save)
{
    TSoftwareupdate update;
    update.show();
    update.Label3->setText(QStringLiteral("Version: ") + ProgramInfo::version());
    update.ProgressBar1->setValue(30);
    return save(&update, QStringLiteral("software-update"));
}

// The backup window with one backup of the demo data, taken just now.
bool saveBackupWindow(const ExchangeWindowShots::SaveFunction &save)
{
    const QString programDir = loginContext().ProgramDir;
    DatabaseBackup::write(programDir, DatabaseBackup::defaultPath(programDir));
    BackupWindow backups(programDir);
    backups.show();
    return save(&backups, QStringLiteral("backups"));
}

} // namespace

bool ExchangeWindowShots::saveAll(const SaveFunction &save)
{
    bool ok = saveExchangeWindow(save);
    ok = saveSettings(save) && ok;
    ok = saveSoftwareUpdate(save) && ok;
    ok = saveBackupWindow(save) && ok;
    return ok;
}
