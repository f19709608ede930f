/*
 * Turns SQLite errors reported through Qt into German causes. codeOf takes the primary result code
 * from the native code, or guesses it from the engine's fixed message when no number was passed
 * on. causeOf picks a text for that code, and fromEngine wraps it, falling back to the engine's
 * own wording when causeOf has none.
 */
#include "store/DatabaseError.h"

#include "core/SystemErrorText.h"

#include <QSqlError>

namespace {

// SQLite's primary result codes.
enum SqliteCode {
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CannotOpen = 14,
    NotADatabase = 26,
};

// Some of Qt's calls (commit, for one) pass on only the engine's message; its fixed
// wording still tells the cause.
int codeOf(const QSqlError &error)
{
    bool isNumber = false;
    // The & 0xff reduces an extended code to its primary code: 778 gives 10, an I/O error. An
    // empty native code sets isNumber to false, so the message text is consulted instead.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    if (isNumber)
        return code;
    const QString text = error.databaseText();
    if (text.contains(QLatin1String("database or disk is full")))
        return Full;
    if (text.contains(QLatin1String("disk I/O error")))
        return IoError;
    // 0 matches no case, so causeOf returns an empty text.
    return 0;
}

} // namespace

QString DatabaseError::causeOf(const QSqlError &error)
{
    switch (codeOf(error)) {
    case Full:
        return SystemErrorText::diskFull() + QStringLiteral(" Die letzte Änderung wurde nicht gespeichert.");
    case IoError:
        return QStringLiteral(
            "Beim Lesen oder Schreiben der Datenbank meldet der Datenträger einen Fehler (ist er voll "
            "oder beschädigt?). Die letzte Änderung wurde nicht gespeichert.");
    case ReadOnly:
        return QStringLiteral("Die Datenbank ist schreibgeschützt und kann nicht geändert werden.");
    case CannotOpen:
        return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden.");
    case Corrupt:
    case NotADatabase:
        return QStringLiteral("Die Datenbank ist beschädigt.");
    default:
        return {};
    }
}

DatabaseError DatabaseError::fromEngine(const QSqlError &error)
{
    const QString cause = causeOf(error);
    if (!cause.isEmpty())
        return DatabaseError(cause);
    // The engine's own message is preferred; Qt's combined text is used only when that is empty.
    return DatabaseError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
}
