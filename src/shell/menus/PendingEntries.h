#pragma once

#include <QStringList>

// The windows the menus name that no subsystem of this version provides yet:
// choosing one says the function is not available. A subsystem that arrives
// registers its entry point and takes its name off this list.
namespace menus {

const QStringList& pendingEntryPoints();

} // namespace menus
