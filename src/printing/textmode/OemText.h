#pragma once

#include <QByteArray>
#include <QString>

namespace printing {

// A text in the printer's OEM code page (850, the French workstations'),
// a character it lacks as "?".
QByteArray toOem(const QString& text);

} // namespace printing
