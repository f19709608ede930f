#include "exchange/LineProgress.h"

#include "exchange/LinePrompter.h"

void LineProgress::setStatus(const QString &text)
{
    if (text == m_lastStatus)
        return;
    m_lastStatus = text;
    m_sink(text);
}

void LineProgress::setHouse(const QString &name)
{
    m_lastStatus.clear();
    m_sink(QStringLiteral("Auktionshaus: ") + name);
}

void LineProgress::report(ReportKind kind, const QString &text)
{
    if (kind == ReportKind::Completed) {
        // The window's closing notice speaks of a window; the run's owner writes the last
        // line once it knows how the picture downloads ended.
        m_completed = true;
        return;
    }
    m_failed = true;
    m_sink(LinePrompter::oneLine(text));
}
