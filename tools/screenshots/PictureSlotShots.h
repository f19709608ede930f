#pragma once

#include <QString>
#include <functional>

class QWidget;

// The editor's picture slots with a phone photo taken upright (portrait, orientation tag)
// and a photo that came sideways, before and after its slot's "Rechts drehen".
namespace PictureSlotShots {

using SaveFunction = std::function<bool(QWidget *window, const QString &name)>;

bool saveAll(const SaveFunction &save);

} // namespace PictureSlotShots
