#pragma once

#include <QString>

// The look at the database file when the program starts: a file SQLite cannot read or
// whose quick check finds damage (also an empty file, which holds no tables) is renamed
// aside, together with its journal files, so that the program can begin with a new,
// empty database. The damaged bytes are never deleted or overwritten.
class DatabaseCheck {
public:
    struct Result {
        bool damaged = false;
        // Where the damaged file is now; empty when it could not be moved.
        QString keptAs;
        // Why it could not be moved.
        QString moveFailure;
    };

    static Result atStart(const QString &programDir);

    // One or two German sentences: what happened and where the damaged file is now.
    static QString message(const QString &programDir, const Result &result);

private:
    static bool isDamaged(const QString &path);
    static Result setAside(const QString &path);
};
