#pragma once

#include <QString>
#include <functional>

class QWidget;
class TForm1;

// Pictures of the work on many listings: a searched list, the bulk edit dialog and the
// summary after relisting.
namespace ListWorkShots {

using SaveFunction = std::function<bool(QWidget *window, const QString &name)>;

// False when a picture could not be saved.
bool saveAll(const SaveFunction &save, TForm1 &main);

} // namespace ListWorkShots
