/*
 * Runs one transfer without a window for a stored account named in the options, writing every
 * message as a line to the sink. run finds the account, takes the transfer lock and hands over to
 * transfer. transfer builds the session, installs a line prompter, runs either a master run or an
 * ordinary exchange run, then waits for the picture downloads. The lock lives in run, so it is
 * held until transfer returns. The exit code is Success only when the run ended and completed, no
 * step failed, no error was shown and every picture arrived.
 */
#include "exchange/UnattendedTransfer.h"

#include "core/AccountSession.h"
#include "core/AppError.h"
#include "core/Prompter.h"
#include "exchange/ExchangeRun.h"
#include "exchange/HttpClient.h"
#include "exchange/LineProgress.h"
#include "exchange/LinePrompter.h"
#include "exchange/MasterTransferRun.h"
#include "exchange/PictureDownloadPool.h"
#include "exchange/TransferLock.h"
#include "store/Database.h"
#include "store/PictureFolder.h"

#include <QFileInfo>

#include <memory>
#include <mutex>

namespace {

// Puts the run's own prompter in place for as long as it lives.
class PrompterInstallation {
public:
    // Installs the prompter globally, and the destructor clears it again, so the prompter must
    // live at least as long as the installation.
    explicit PrompterInstallation(Prompter &prompter) { setPrompter(&prompter); }
    ~PrompterInstallation() { setPrompter(nullptr); }
};

} // namespace

// The pictures of this run whose download failed; filled from the download thread.
class UnattendedTransfer::FailedPictures {
public:
    void add(const QString &target)
    {
        // The slot runs in the thread that emits pictureFailed, hence the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the file name is kept, for the messages of waitForPictures.
        m_names.append(QFileInfo(target).fileName());
    }
    QStringList names() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A copy is returned under the lock.
        return m_names;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_names;
};

UnattendedTransfer::UnattendedTransfer(QString programDir, PictureDownloadPool &pictures, LineSink sink)
    : m_programDir(std::move(programDir)), m_pictures(pictures), m_sink(std::move(sink))
{
}

UnattendedTransfer::ExitCode UnattendedTransfer::run(const Options &options)
{
    const std::optional<StoredAccounts::Account> account
        = findAccount(m_programDir, options.user, options.house, m_sink);
    if (!account)
        return WrongCall;
    TransferLock lock(m_programDir);
    if (!lock.acquireSaying(options.lockWaitMs, m_sink))
        return StepFailed;
    return transfer(*account, options);
}

std::optional<StoredAccounts::Account> UnattendedTransfer::findAccount(
    const QString &programDir, const QString &user, std::optional<int> house, const LineSink &sink)
{
    std::vector<StoredAccounts::Account> accounts = StoredAccounts(programDir).accountsNamed(user);
    // With a house given, only accounts of that house count; for example, user "x" stored at
    // houses 3 and 5 with --house 5 leaves one account.
    if (house) {
        std::vector<StoredAccounts::Account> atHouse;
        for (const auto &account : accounts) {
            if (account.aukid == *house)
                atHouse.push_back(account);
        }
        accounts = atHouse;
    }
    if (accounts.empty()) {
        sink(house ? QStringLiteral("Es ist kein Konto „%1“ beim Auktionshaus %2 gespeichert.").arg(user).arg(*house)
                   : QStringLiteral("Es ist kein Konto „%1“ gespeichert.").arg(user));
        return std::nullopt;
    }
    // Without --house, the same name at several houses is refused and every choice is listed.
    if (accounts.size() > 1) {
        sink(QStringLiteral("Das Konto „%1“ gibt es bei mehreren Auktionshäusern; bitte wählen Sie eines mit --house:")
                 .arg(user));
        for (const auto &account : accounts)
            sink(QStringLiteral("--house %1 (%2)").arg(account.aukid).arg(account.houseName));
        return std::nullopt;
    }
    return accounts.front();
}

AccountSession UnattendedTransfer::sessionOf(const StoredAccounts::Account &account) const
{
    AccountSession session;
    session.ProgramDir = m_programDir;
    session.house.aukid = account.aukid;
    session.house.name = account.houseName;
    session.house.url = account.houseUrl;
    session.house.MoneySymbol = account.moneySymbol;
    session.house.typ = account.typ;
    session.userID = account.userID;
    session.usern = account.usern;
    session.password = account.password;
    session.uid = account.uid;
    return session;
}

UnattendedTransfer::ExitCode UnattendedTransfer::transfer(
    const StoredAccounts::Account &account, const Options &options)
{
    const AccountSession session = sessionOf(account);
    PictureFolder(m_programDir).ensureExists();
    LinePrompter lines(m_sink);
    // Prompts during the run go to the sink until this function returns.
    PrompterInstallation installed(lines);
    LineProgress progress(m_sink);
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    Database db(m_programDir);
    // Failures are signalled from the download threads, also after the pool went idle.
    auto failedPictures = std::make_shared<FailedPictures>();
    // The direct connection runs the lambda in the emitting thread, and the shared pointer keeps
    // the list alive for as long as the connection holds the lambda.
    const auto counting = QObject::connect(
        &m_pictures, &PictureDownloadPool::pictureFailed, &m_pictures,
        [failedPictures](const QString &target) { failedPictures->add(target); }, Qt::DirectConnection);
    const ExchangeRun::Settings settings{
        account.usern, account.password, account.uid, true, options.upload, true, options.reloadAll};
    bool runEnded = true;
    // A house id of 0 marks a master account; its run reports no result, so runEnded stays true.
    if (account.aukid == 0) {
        // A master account sells through its sub-accounts, one house after the other.
        MasterTransferRun master(db, session, progress, m_pictures);
        master.run(settings);
    } else {
        ExchangeRun run(client, db, session, progress, m_pictures);
        runEnded = run.runReportingErrors(settings);
    }
    // The database is closed before the wait, so only the picture downloads are still pending.
    db.close();
    const bool picturesOk = waitForPictures(options.pictureWaitMs, *failedPictures);
    // Disconnected only after the wait, so failures during it are still counted.
    QObject::disconnect(counting);
    const bool completed = runEnded && progress.completed();
    const bool succeeded = completed && !progress.failed() && !lines.errorShown() && picturesOk;
    m_sink(succeeded ? QStringLiteral("Die Übertragung ist abgeschlossen.")
                     : QStringLiteral("Die Übertragung ist mit Fehlern beendet."));
    return succeeded ? Success : StepFailed;
}

bool UnattendedTransfer::waitForPictures(int timeoutMs, const FailedPictures &failed)
{
    // On timeout the pending downloads are cancelled and the run fails without listing names.
    const bool idle = m_pictures.waitForIdle(timeoutMs);
    if (!idle) {
        m_sink(QStringLiteral("Die Bilder wurden nicht rechtzeitig heruntergeladen."));
        m_pictures.cancel();
        return false;
    }
    const QStringList names = failed.names();
    for (const QString &name : names)
        m_sink(QStringLiteral("Das Bild „%1“ konnte nicht heruntergeladen werden.").arg(name));
    // Each failed picture is named, then their count is given once; any failure makes the run
    // fail.
    if (!names.isEmpty())
        m_sink(QStringLiteral("%1 Bilder konnten nicht heruntergeladen werden.").arg(names.size()));
    return names.isEmpty();
}
