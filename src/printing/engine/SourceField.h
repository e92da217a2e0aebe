#pragma once

#include <QString>
#include <QVariant>

namespace printing {

// A field of the current row of one of the running edition's data sources;
// invalid when there is no edition, no such source or field, or the source
// stands on no row.
QVariant sourceField(const QString& source, const QString& field);

} // namespace printing
