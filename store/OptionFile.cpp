/*
 * Reads and writes the two exchange settings "load" and "load_days" in section "uebertragung" of
 * option.ini in the program directory, through QSettings in INI format. Each reader opens the file
 * anew, so a value written by save() is seen by the next read. The numeric readers fall back to
 * the defaults when a key is missing or is not a whole number, while loadDaysText hands back the
 * stored text unchecked.
 */
#include "store/OptionFile.h"

#include "core/AppError.h"
#include "core/ProgramInfo.h"

#include <QSettings>

namespace {
const QString Section = QStringLiteral("uebertragung");

// Surrounding spaces are ignored, so " 30 " gives 30; an empty text, which value() returns for a
// missing key, and "abc" both give fallback.
int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}
} // namespace

OptionFile::OptionFile(const QString &programDir) : m_programDir(ProgramInfo::withTrailingSeparator(programDir))
{
}

QString OptionFile::path() const
{
    return m_programDir + QStringLiteral("option.ini");
}

QString OptionFile::value(const QString &key) const
{
    QSettings settings(path(), QSettings::IniFormat);
    const QVariant stored = settings.value(Section + QLatin1Char('/') + key);
    // A missing key becomes an empty text, which load() and loadDays() turn into their defaults.
    return stored.isValid() ? stored.toString() : QString();
}

int OptionFile::load() const
{
    return wholeNumber(value(QStringLiteral("load")), DefaultLoad);
}

QString OptionFile::loadDaysText() const
{
    QSettings settings(path(), QSettings::IniFormat);
    // QSettings supplies the default itself here, so a missing key shows "60" in the form instead
    // of an empty field.
    return settings.value(Section + QStringLiteral("/load_days"), QString::number(DefaultLoadDays)).toString();
}

int OptionFile::loadDays() const
{
    return wholeNumber(value(QStringLiteral("load_days")), DefaultLoadDays);
}

QString OptionFile::loadDaysProblem(const QString &text)
{
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok)
        return QStringLiteral("Datenfehler: Die Eingabe ist keine Zahl bzw. enthält Sonderzeichen!");
    // Only the upper bound is checked, so "0" and "-5" return an empty text and may be saved.
    if (days > MaxLoadDays)
        return QStringLiteral("Es sind maximal 60 Tage erlaubt!");
    return {};
}

void OptionFile::save(bool loadAuctionData, const QString &loadDaysText) const
{
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(Section + QStringLiteral("/load"), loadAuctionData ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(Section + QStringLiteral("/load_days"), loadDaysText);
    // sync() writes the file now, so status() reports a failed write here rather than later.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Die Einstellungen können nicht in %1 gespeichert werden.").arg(path()));
}
