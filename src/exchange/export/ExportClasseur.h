#pragma once

#include "exchange/export/ExportFieldColumns.h"
#include "platform/dao/Forward.h"

#include <functional>

namespace excel {
class Workbook;
}

// Row 1 the field names, then each row of `sql` from row 2: numbers as
// numbers, texts as texts (a leading "0" kept), memos cut to the column's
// length without carriage returns, binary data named. The number of rows.
qint64 exportToWorkbook(dao::Database& base, const QString& sql, const QList<ExportFieldColumn>& colonnes,
                       excel::Workbook& classeur, const std::function<void(qint64)>& progres = {});
