#pragma once

#include "exchange/export/ExportFieldColumns.h"
#include "platform/dao/Forward.h"

// The export's query with the joins to the other tables its filter or sort
// name, taken from the relations of `base`.
QString joinedQuery(dao::Database& base, const QString& table, const QList<ExportFieldColumn>& colonnes,
                      const QString& filtre, const QString& tri);
