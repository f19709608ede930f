/*
 * Runs the normal exchange for each sub-account of a master account in turn. run() reads the
 * sub-accounts, builds each one's session with subAccountSession() and hands it to
 * runSubAccount(). runSubAccount() wraps the caller's progress in a HouseProgress, runs an
 * ExchangeRun with its own HTTP client, then reads from the wrapper whether that house failed or
 * finished. HouseProgress holds back each sub-run's Completed report, so only the one sent after
 * the last sub-account reaches the caller. A new-version report stops the loop after that
 * sub-account.
 */
#include "exchange/MasterTransferRun.h"

#include "core/ErrorGuard.h"
#include "exchange/ExchangeMessages.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/HttpClient.h"
#include "store/Accounts.h"
#include "store/Database.h"

// Passes a sub-account's run on, naming its house in every failure; the run's closing
// notice waits for the last sub-account.
class MasterTransferRun::HouseProgress final : public ExchangeProgress {
public:
    // Every call except report() goes straight through to the target.
    HouseProgress(ExchangeProgress &target, QString house) : m_target(target), m_house(std::move(house)) { }

    void setStatus(const QString &text) override { m_target.setStatus(text); }
    void setProgress1(int value) override { m_target.setProgress1(value); }
    void advanceProgress1(int step) override { m_target.advanceProgress1(step); }
    void setProgress2Maximum(int maximum) override { m_target.setProgress2Maximum(maximum); }
    void advanceProgress2() override { m_target.advanceProgress2(); }
    void fillProgress2() override { m_target.fillProgress2(); }
    void appendRunLog(const QString &line) override { m_target.appendRunLog(line); }
    void setHouse(const QString &name) override { m_target.setHouse(name); }
    void report(ReportKind kind, const QString &text) override
    {
        // Completed is only noted, never passed on. NewVersion is passed on unchanged and noted.
        // Both error kinds are passed on with the house prefixed: an error "x" from an unnamed
        // house with aukid 12 arrives as "12: x".
        switch (kind) {
        case ReportKind::Completed:
            m_completed = true;
            return;
        case ReportKind::NewVersion:
            m_newVersion = true;
            m_target.report(kind, text);
            return;
        case ReportKind::Error:
        case ReportKind::UnhandledError:
            m_failed = true;
            m_target.report(kind, m_house + QStringLiteral(": ") + text);
            return;
        }
    }

    bool completed() const { return m_completed; }
    bool failed() const { return m_failed; }
    bool newVersion() const { return m_newVersion; }

private:
    ExchangeProgress &m_target;
    QString m_house;
    bool m_completed = false;
    bool m_failed = false;
    bool m_newVersion = false;
};

MasterTransferRun::MasterTransferRun(
    Database &db, const AccountSession &master, ExchangeProgress &progress, PictureDownloadPool &pictures)
    : m_db(db), m_master(master), m_progress(progress), m_pictures(pictures)
{
}

// Reads the sub-accounts again and picks the one with the given id; an unknown id gives a
// default-constructed session.
AccountSession MasterTransferRun::subAccountSession(const AccountSession &master, int subAccountId)
{
    Accounts accounts(master.ProgramDir);
    for (const Accounts::SubAccount &sub : accounts.subAccounts(master.userID)) {
        if (sub.id != subAccountId)
            continue;
        AccountSession session;
        session.ProgramDir = master.ProgramDir;
        // aukid is set after the row has been taken, so the session carries the sub-account's
        // house id whatever the row holds.
        session.house = accounts.auctionHouseRow(sub.aukid);
        session.house.aukid = sub.aukid;
        session.userID = sub.id;
        session.usern = sub.usern;
        session.password = sub.password;
        session.uid = sub.uid;
        return session;
    }
    return {};
}

void MasterTransferRun::run(const ExchangeRun::Settings &settings)
{
    std::vector<Accounts::SubAccount> subAccounts;
    // A failure to read the sub-accounts is reported here as unhandled; no house runs and no
    // closing notice is sent.
    try {
        subAccounts = Accounts(m_master.ProgramDir).subAccounts(m_master.userID);
    } catch (...) {
        m_progress.report(ExchangeProgress::ReportKind::UnhandledError, currentErrorText());
        return;
    }
    for (const Accounts::SubAccount &sub : subAccounts) {
        const AccountSession session = subAccountSession(m_master, sub.id);
        runSubAccount(session, settings);
        // A sub-account whose run reported a newer program version ends the whole run: later
        // sub-accounts do not run and no Completed notice is sent.
        if (!m_versionCurrent)
            return;
    }
    // The house line is cleared and both bars are filled only after every sub-account ran, just
    // before the run's single Completed report.
    m_progress.setHouse({});
    m_progress.setStatus(QStringLiteral("Datenübertragung abgeschlossen"));
    m_progress.setProgress1(100);
    m_progress.fillProgress2();
    m_progress.report(ExchangeProgress::ReportKind::Completed, ExchangeMessages::transferCompleted());
}

void MasterTransferRun::runSubAccount(const AccountSession &session, const ExchangeRun::Settings &settings)
{
    // A house without a stored name is named by its aukid, e.g. "12".
    const QString house = session.house.name.isEmpty() ? QString::number(session.house.aukid) : session.house.name;
    m_progress.setHouse(house);
    m_progress.setProgress1(15);
    HouseProgress progress(m_progress, house);
    // A session without a house URL is reported and counted as failed without any request being
    // made.
    if (session.house.url.isEmpty()) {
        progress.report(ExchangeProgress::ReportKind::Error,
            QStringLiteral("Das Auktionshaus des Benutzers %1 ist nicht gespeichert.").arg(session.usern));
        m_failedHouses.append(house);
        return;
    }
    ExchangeRun::Settings own = settings;
    own.userName = session.usern;
    own.password = session.password;
    own.uid = session.uid;
    // Each sub-account talks to its house with a client of its own: no cookie carries over.
    HttpClient client(HttpClient::Kind::ExchangeWindow);
    ExchangeRun run(client, m_db, session, progress, m_pictures);
    run.alsoSendHouseRowsOf(m_master.userID);
    run.runReportingErrors(own);
    // The connection is closed between sub-accounts; each ExchangeRun is given the same Database
    // object.
    m_db.close();
    // Once any sub-run asks for the window to close, the flag stays set.
    m_closeWindow = m_closeWindow || run.closeWindowAfterRun();
    // Overwritten for each house, but run() stops as soon as it is false, so it holds the answer
    // of the last house that ran.
    m_versionCurrent = !progress.newVersion();
    // A house counts as failed when it reported an error or never reported Completed, e.g. a run
    // that ended early without an error.
    if (progress.failed() || !progress.completed())
        m_failedHouses.append(house);
}
