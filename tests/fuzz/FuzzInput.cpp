/*
 * Helpers shared by the fuzz targets. They turn the raw input into bytes or into NUL-separated
 * texts, and abort with a message when a property is broken. They also hand out a session and a
 * database in a temporary directory, built once and kept until the process exits.
 */
#include "tests/fuzz/FuzzInput.h"

#include "core/AccountSession.h"
#include "store/Database.h"
#include "tests/fuzz/SilentPrompter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

QByteArray FuzzInput::bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QStringList FuzzInput::texts(const uint8_t *data, size_t size, int count)
{
    QStringList result;
    // Each NUL starts a new text, so "a\0b" gives "a" and "b"; extra pieces are kept.
    for (const QByteArray &piece : bytes(data, size).split('\0'))
        result.append(QString::fromUtf8(piece));
    // Pads with empty texts up to count, so callers can index in[0] and in[1] on any input, even
    // an empty one.
    while (result.size() < count)
        result.append(QString());
    return result;
}

void FuzzInput::require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    // abort makes the fuzzer record the input as a crash.
    std::abort();
}

const AccountSession &FuzzInput::session()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Function statics are built once on the first call, and the QCoreApplication exists before
    // the session's Qt objects.
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static const AccountSession account = [] {
        AccountSession result;
        result.house.aukid = 11;
        result.userID = 1;
        result.ProgramDir = dir.path() + QLatin1Char('/');
        return result;
    }();
    return account;
}

Database &FuzzInput::temporaryDatabase()
{
    const AccountSession &account = session();
    SilentPrompter::install();
    // Never destroyed: the SQL driver's own statics may be gone when the fuzzer exits.
    static Database *db = new Database(account.ProgramDir);
    return *db;
}
