/*
 * Runs the CSV import from the command line for a stored account, writing every message to a line
 * sink and returning an exit code. Checks that need no file come first, then the account lookup,
 * the table load, and the mapping of named fields to columns or fixed values. Only after all of
 * these does it take the transfer lock and run the import against the opened database. A refusal
 * before the lock stores nothing.
 */
#include "csvimport/UnattendedCsvImport.h"

#include "core/AccountSession.h"
#include "core/AppError.h"
#include "csvimport/CsvImport.h"
#include "csvimport/CsvTable.h"
#include "csvimport/ImportFields.h"
#include "exchange/TransferLock.h"
#include "exchange/UnattendedTransfer.h"
#include "store/Accounts.h"
#include "store/Database.h"

#include <QFileInfo>

namespace {

AccountSession sessionOf(const QString &programDir, const StoredAccounts::Account &account)
{
    AccountSession session;
    session.ProgramDir = programDir;
    // The house row is looked up by the account's aukid, and that aukid is then set on the row
    // too.
    session.house = Accounts(programDir).auctionHouseRow(account.aukid);
    session.house.aukid = account.aukid;
    session.userID = account.userID;
    session.usern = account.usern;
    session.password = account.password;
    session.uid = account.uid;
    return session;
}

// Every line of a message on a line of its own.
void writeLines(const UnattendedCsvImport::LineSink &sink, const QString &message)
{
    // The message is split only on CR LF, so a message without it stays one line.
    for (const QString &line : message.split(QStringLiteral("\r\n")))
        sink(line);
}

} // namespace

UnattendedCsvImport::UnattendedCsvImport(QString programDir, LineSink sink)
    : m_programDir(std::move(programDir)), m_sink(std::move(sink))
{
}

QString UnattendedCsvImport::wrongOption(const Options &options)
{
    // Types outside 1 to 4 are refused before any file or account is touched.
    if (options.auctionType < 1 || options.auctionType > 4)
        return QStringLiteral("--type erwartet 1, 2, 3 oder 4.");
    // Both conditions must hold: the text must map to a non-zero separator, and it must be a
    // single character or "Tab" in any letter case. For example, "ab" is refused even if it could
    // map.
    if (CsvTable::separatorFromText(options.separator) == '\0'
        || (options.separator.size() != 1 && options.separator.compare(QLatin1String("Tab"), Qt::CaseInsensitive)))
        return QStringLiteral("--separator erwartet ein Zeichen oder „Tab“, nicht „%1“.").arg(options.separator);
    // The decimal separator must be exactly one character; an empty text is refused too.
    if (options.decimalSeparator.size() != 1)
        return QStringLiteral("--decimal erwartet ein Zeichen, nicht „%1“.").arg(options.decimalSeparator);
    return QString();
}

int UnattendedCsvImport::run(const Options &options)
{
    const QString wrong = wrongOption(options);
    if (!wrong.isEmpty()) {
        m_sink(wrong);
        return UnattendedTransfer::WrongCall;
    }
    const std::optional<StoredAccounts::Account> account
        = UnattendedTransfer::findAccount(m_programDir, options.user, options.house, m_sink);
    if (!account)
        return UnattendedTransfer::WrongCall;
    const AccountSession session = sessionOf(m_programDir, *account);
    // Type 2 is a fixed-price listing, which needs a house whose festpreis flag is non-zero.
    if (options.auctionType == 2 && session.house.festpreis == 0) {
        m_sink(QStringLiteral("Das Auktionshaus %1 bietet keinen Festpreis an (--type 2).").arg(session.house.name));
        return UnattendedTransfer::WrongCall;
    }
    CsvTable table;
    try {
        // Any AppError from loading counts as a wrong call, not a failed step.
        table = CsvTable::load(options.file, CsvTable::separatorFromText(options.separator));
    } catch (const AppError &error) {
        m_sink(error.text());
        return UnattendedTransfer::WrongCall;
    }

    ImportFields fields(session.house.versandangabe);
    QList<int> named;
    // Every field name from both lists is checked before anything is assigned, so an unknown name
    // ends the run with no partial mapping.
    for (const auto &choice : options.assignments + options.values) {
        const int row = fields.rowNamed(choice.first);
        if (row < 0) {
            m_sink(QStringLiteral("Es gibt kein Feld „%1“.").arg(choice.first));
            return UnattendedTransfer::WrongCall;
        }
        named.append(row);
    }
    // The rows named on the command line are passed to assignByHeaders together with the file's
    // headers.
    fields.assignByHeaders(table.headers(), named);
    for (const auto &assignment : options.assignments) {
        // indexOf needs a header that matches exactly.
        const int position = static_cast<int>(table.headers().indexOf(assignment.second));
        if (position < 0) {
            m_sink(QStringLiteral("Die Datei hat keine Spalte „%1“ (für das Feld „%2“).")
                       .arg(assignment.second, assignment.first));
            return UnattendedTransfer::WrongCall;
        }
        // Each explicit column assignment is applied after the header-based assignment.
        fields.assignColumn(fields.rowNamed(assignment.first), position, assignment.second);
    }
    // Fixed values are applied after all column assignments. Their names were already checked
    // above.
    for (const auto &value : options.values)
        fields.assignValue(fields.rowNamed(value.first), value.second);

    TransferLock lock(m_programDir);
    // The lock is taken only after every check, so a wrong call never waits for up to lockWaitMs.
    // The lock object lives until run returns.
    if (!lock.acquireSaying(options.lockWaitMs, m_sink))
        return UnattendedTransfer::StepFailed;
    CsvImport::Options importOptions;
    importOptions.values.auctionType = options.auctionType;
    importOptions.values.decimalSeparator = options.decimalSeparator;
    // The CSV file's folder is given as an absolute path.
    importOptions.csvFolder = QFileInfo(options.file).absolutePath();
    importOptions.finding = m_sink;
    try {
        // The database is opened inside the try, so an open failure is also reported line by line
        // with StepFailed.
        Database db(m_programDir);
        db.open();
        const CsvImport::Result result = CsvImport(session, db).run(table, fields, importOptions);
        for (const QString &finding : result.pictureFindings)
            m_sink(finding);
        m_sink(QStringLiteral("%1 Artikel importiert.").arg(result.imported));
        return UnattendedTransfer::Success;
    } catch (const AppError &error) {
        writeLines(m_sink, error.text());
        return UnattendedTransfer::StepFailed;
    }
}
