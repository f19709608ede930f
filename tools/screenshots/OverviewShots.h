#pragma once

#include <QString>
#include <functional>

class QWidget;

// The main window's "Übersicht": on the demo account's listings as a transfer run brings
// them from the demo server, and on 100,000 generated sold and unsold listings.
namespace OverviewShots {

using Saver = std::function<bool(QWidget *window, const QString &name)>;
bool saveAll(const Saver &save);

} // namespace OverviewShots
