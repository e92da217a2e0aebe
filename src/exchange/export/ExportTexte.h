#pragma once

#include "exchange/export/LignesExport.h"
#include "platform/dao/Forward.h"

#include <functional>

class QIODevice;

// Writes the rows of the export's query to `out` in the layout, the
// heading line first when asked (delimited only); `progres` hears the
// count after each row. The number of rows written; errors are thrown,
// the rows written before them staying in `out` (up to the last piece).
qint64 exportToText(dao::Database& base, const QString& sql, const OptionsTexte& options, bool enEntete,
                    const QList<ExportFieldColumn>& colonnes, QIODevice& out,
                    const std::function<void(qint64)>& progres = {});
