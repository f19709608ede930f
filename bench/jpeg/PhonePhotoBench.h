#pragma once

#include <QString>

// Phone and camera photos as sellers bring them (orientation 6, an embedded colour
// profile, 24 and 48 megapixels, a 12-megapixel HEIC) against the bare decode each
// cannot do without; prints the figures and their ratios.
namespace PhonePhotoBench {

void printSummary(const QString &workFolder);

} // namespace PhonePhotoBench
