#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A program of the tests, run as a child process and killed with SIGKILL at random
// moments, for the tests of what such a kill leaves behind.
class KilledChild {
public:
    // program: the name of an executable beside the test's own, or an absolute path.
    KilledChild(const QString &program, QStringList arguments);

    // Runs the child to its end, expecting exit status 0; returns how long it took (ms).
    qint64 runToEnd();
    // True when the child was killed before it ended by itself.
    bool runAndKillAfter(int milliseconds);
    // Runs the child again and again, each time after prepare() and killed at a random
    // moment below momentsMs, with check() after each run, until it was killed `kills`
    // times (at most three times as many attempts). Returns the kills.
    int killAtRandom(
        int kills, qint64 momentsMs, const std::function<void()> &prepare, const std::function<void()> &check);

private:
    bool start(class QProcess &child);

    QString m_program;
    QStringList m_arguments;
};
