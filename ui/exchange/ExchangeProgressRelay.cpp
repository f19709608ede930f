/*
 * Forwards every progress call to the target by posting a lambda to the window task, so the
 * target's method runs where that task runs posted work. Arguments are captured by value, and each
 * lambda reaches the target through this, so the relay must still exist when a posted call runs.
 */
#include "ui/exchange/ExchangeProgressRelay.h"

#include "ui/widgets/WindowTask.h"

ExchangeProgressRelay::ExchangeProgressRelay(WindowTask &task, ExchangeProgress &target)
    : m_task(task), m_target(target)
{
}

void ExchangeProgressRelay::setStatus(const QString &text)
{
    m_task.post([this, text] { m_target.setStatus(text); });
}

void ExchangeProgressRelay::setProgress1(int value)
{
    m_task.post([this, value] { m_target.setProgress1(value); });
}

void ExchangeProgressRelay::advanceProgress1(int step)
{
    m_task.post([this, step] { m_target.advanceProgress1(step); });
}

void ExchangeProgressRelay::setProgress2Maximum(int maximum)
{
    m_task.post([this, maximum] { m_target.setProgress2Maximum(maximum); });
}

void ExchangeProgressRelay::advanceProgress2()
{
    m_task.post([this] { m_target.advanceProgress2(); });
}

void ExchangeProgressRelay::fillProgress2()
{
    m_task.post([this] { m_target.fillProgress2(); });
}

void ExchangeProgressRelay::appendRunLog(const QString &line)
{
    m_task.post([this, line] { m_target.appendRunLog(line); });
}

void ExchangeProgressRelay::setHouse(const QString &name)
{
    m_task.post([this, name] { m_target.setHouse(name); });
}

void ExchangeProgressRelay::report(ReportKind kind, const QString &text)
{
    // The only call that uses postAndWait, so the calling run blocks until the target's report has
    // returned.
    m_task.postAndWait([this, kind, text] { m_target.report(kind, text); });
}
