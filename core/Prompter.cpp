/*
 * Provides the process-wide prompter: the installed one if there is one, otherwise a
 * StderrPrompter that prints each request as "title: text" to stderr and answers every question
 * negatively.
 */
#include "core/Prompter.h"

#include <QTextStream>

Prompter::~Prompter() = default;

namespace {

class StderrPrompter final : public Prompter {
public:
    void showMessage(const QString &text, const QString &title, Kind) override { write(title, text); }
    void showError(const QString &text) override { write(QStringLiteral("Fehler"), text); }
    // Always No; " -> Nein" is appended so the printed line also shows the answer given.
    bool askYesNo(const QString &text, const QString &title) override
    {
        write(title, text + QStringLiteral(" -> Nein"));
        return false;
    }
    std::optional<QString> askText(const QString &title, const QString &label, const QString &, bool) override
    {
        write(title, label + QStringLiteral(" -> abgebrochen"));
        return std::nullopt;
    }
    QString chooseOpenFile(const QString &title, const QString &, const QString &) override
    {
        write(title, QStringLiteral("Dateiauswahl abgebrochen"));
        return {};
    }
    QString chooseSaveFile(const QString &title, const QString &, const QString &) override
    {
        write(title, QStringLiteral("Dateiauswahl abgebrochen"));
        return {};
    }
    bool openExternally(const QUrl &url) override
    {
        write(QStringLiteral("Öffnen"), url.toString());
        return false;
    }

private:
    static void write(const QString &title, const QString &text)
    {
        QTextStream(stderr) << title << ": " << text << Qt::endl;
    }
};

// Not owned: the caller keeps it alive for as long as it stays installed.
Prompter *installed = nullptr;

} // namespace

Prompter &prompter()
{
    // Built on first use and never replaced, so setPrompter(nullptr) makes prompter() return it
    // again.
    static StderrPrompter fallback;
    return installed ? *installed : fallback;
}

void setPrompter(Prompter *p)
{
    installed = p;
}
