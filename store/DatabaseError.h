#pragma once

#include "core/AppError.h"

class QSqlError;

// An error of the database engine. Causes a seller can act on (a full disk, a write
// fault, a file that cannot be opened) are said in German; other errors keep the
// engine's own message.
class DatabaseError : public AppError {
public:
    using AppError::AppError;

    static DatabaseError fromEngine(const QSqlError &error);
    // The German text for the engine's error, or an empty text when there is none.
    static QString causeOf(const QSqlError &error);
};
