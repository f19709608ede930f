#pragma once

#include <QString>
#include <QStringList>

// Looks at the program directory of the login context after a transfer step, for the
// tests that kill or disturb one.
namespace LocalState {

// The answer of PRAGMA integrity_check: "ok" for a whole database.
QString integrity();
int scalarInt(const QString &sql);
// Files in the picture folder that count as pictures but are none.
QStringList brokenPictures();

} // namespace LocalState
