/*
 * Answers a Prompter without windows. Every message passes through write, which records the text
 * and sends it as one line to the sink. Questions get No or no answer, file choices return empty,
 * and nothing is opened externally.
 */
#include "exchange/LinePrompter.h"

#include <QRegularExpression>
#include <QStringList>

LinePrompter::LinePrompter(LineSink sink) : m_sink(std::move(sink))
{
}

QString LinePrompter::oneLine(const QString &text)
{
    // A run of line breaks, with the whitespace around it, becomes one blank: "Fehler:\r\n  Datei"
    // turns into "Fehler: Datei".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

void LinePrompter::write(const QString &text)
{
    m_messages.append(text);
    m_sink(oneLine(text));
}

void LinePrompter::showMessage(const QString &text, const QString &, Kind kind)
{
    // Only an Information message leaves the error flag alone.
    if (kind != Kind::Information)
        m_errorShown = true;
    write(text);
}

void LinePrompter::showError(const QString &text)
{
    m_errorShown = true;
    write(text);
}

bool LinePrompter::askYesNo(const QString &text, const QString &)
{
    // The log line records that the question was answered No without asking.
    write(text + QStringLiteral(" (ohne Rückfrage: Nein)"));
    return false;
}

std::optional<QString> LinePrompter::askText(const QString &, const QString &, const QString &, bool)
{
    return std::nullopt;
}

QString LinePrompter::chooseOpenFile(const QString &, const QString &, const QString &)
{
    return {};
}

QString LinePrompter::chooseSaveFile(const QString &, const QString &, const QString &)
{
    return {};
}

bool LinePrompter::openExternally(const QUrl &)
{
    return false;
}
