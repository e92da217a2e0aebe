#pragma once

#include <QFont>
#include <QString>

namespace printing {

// The family that prints a layout's font name. The Windows names layouts
// give go to the free families of the same metrics that setup installs,
// explicitly and never through the machine's fallback, so that a page lays
// out alike on every workstation whatever else it has. Another name prints
// in its own family where installed, else in the sans one.
QString printFamily(const QString& layoutName);

// A font of that family, with the style hint of its kind.
QFont printFont(const QString& layoutName);

} // namespace printing
