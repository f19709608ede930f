/*
 * Maps a few errno values to German sentences a seller can act on, and passes every other number
 * to strerror.
 */
#include "core/SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText::diskFull()
{
    return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei. Bitte schaffen Sie Platz (zum Beispiel "
                          "durch Löschen nicht mehr benötigter Dateien) und versuchen Sie es erneut.");
}

QString SystemErrorText::of(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return diskFull();
    case EDQUOT:
        return QStringLiteral("Ihr Speicherkontingent auf dem Datenträger ist erschöpft.");
    // Missing rights share one sentence, as do a missing folder and a path part that is not a
    // folder.
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner dafür fehlt.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    default:
        // The system's text comes in the local 8-bit encoding, hence fromLocal8Bit.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}
