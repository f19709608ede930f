#pragma once

#include "exchange/ExchangeProgress.h"

class WindowTask;

// Hands what a transfer run on the task's worker shows over to the window thread, where
// the target shows it, in the order it was reported. A report waits until the target has
// shown it, so the run goes on only once the seller has read it.
class ExchangeProgressRelay : public ExchangeProgress {
public:
    ExchangeProgressRelay(WindowTask &task, ExchangeProgress &target);

    void setStatus(const QString &text) override;
    void setProgress1(int value) override;
    void advanceProgress1(int step) override;
    void setProgress2Maximum(int maximum) override;
    void advanceProgress2() override;
    void fillProgress2() override;
    void appendRunLog(const QString &line) override;
    void report(ReportKind kind, const QString &text) override;
    void setHouse(const QString &name) override;

private:
    WindowTask &m_task;
    ExchangeProgress &m_target;
};
