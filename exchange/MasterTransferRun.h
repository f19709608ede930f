#pragma once

#include "core/AccountSession.h"
#include "exchange/ExchangeRun.h"

#include <QStringList>

class Database;
class ExchangeProgress;
class PictureDownloadPool;

// The transfer run of a master account: the normal run for each of its sub-accounts in
// turn, each with its own session at its own auction house. With the sub-account's
// transfer list go the master's rows prepared for that house, sent as the sub-account's
// listings; the master article itself stays as the template. A sub-account that fails
// (refused, no connection) is named by its house in every report and does not stop the
// others. Needs no window; runs on the thread that owns the database connection.
class MasterTransferRun {
public:
    MasterTransferRun(
        Database &db, const AccountSession &master, ExchangeProgress &progress, PictureDownloadPool &pictures);

    // The flags of the settings apply to every sub-account; name, password and uid are
    // each sub-account's own. Raises nothing: every failure is reported.
    void run(const ExchangeRun::Settings &settings);

    bool closeWindowAfterRun() const { return m_closeWindow; }
    // The houses whose run reported a failure, in the order they ran.
    const QStringList &failedHouses() const { return m_failedHouses; }
    // False when a run stopped for a newer program version: the others did not run.
    bool versionCurrent() const { return m_versionCurrent; }

    // The session of a sub-account at its house, in the master's program directory.
    static AccountSession subAccountSession(const AccountSession &master, int subAccountId);

private:
    class HouseProgress;
    void runSubAccount(const AccountSession &session, const ExchangeRun::Settings &settings);

    Database &m_db;
    const AccountSession &m_master;
    ExchangeProgress &m_progress;
    PictureDownloadPool &m_pictures;
    QStringList m_failedHouses;
    bool m_closeWindow = false;
    bool m_versionCurrent = true;
};
