#pragma once

#include <QString>
#include <QStringList>

// Looks at the program directory of the login context after a step that was killed or
// disturbed.
namespace LocalState {

// The answer of PRAGMA integrity_check: "ok" for a whole database.
QString integrity();
int scalarInt(const QString &sql);
// Files in the picture folder named like a picture (".jpg") that are no whole JPEG file:
// they would count as a picture but are none.
QStringList brokenPictures();
// Whether the file begins and ends like a JPEG file.
bool isWholeJpeg(const QString &path);

} // namespace LocalState
