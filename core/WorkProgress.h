#pragma once

#include <QString>
#include <functional>

// How long work tells how far it got: done of total steps and a short text, which may be
// empty. The answer says whether to go on; false asks the work to stop (cancel). Work that
// waits a long time without getting further may repeat its last report only to ask; whoever
// shows the progress shows each change once.
using WorkProgress = std::function<bool(int done, int total, const QString &text)>;
