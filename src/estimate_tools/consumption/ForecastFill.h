#pragma once

#include "estimate_tools/consumption/ForecastLines.h"
#include "platform/dao/Forward.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// One estimate exploded into the work table.
namespace consumption {

// The supplier of each article's main purchase price, read for the whole
// library at the first question and kept for the run.
class MainSuppliers {
public:
    QString of(dao::Database& db, const QString& article);

private:
    QHash<QString, QString> suppliers_;
    bool read_ = false;
};

// The body lines of estimate `code` in line order; none when the estimate
// or its first line is missing.
std::optional<std::vector<ForecastLine>> readForecastLines(dao::Database& db, const QString& code,
                                                            bool& devisEuro);

// Empties the table, then fills it with the rows of estimate `code` in the
// company's currency, a row without a supplier taking its article's main
// one; false, with the table left empty, when the estimate or its first
// line is missing.
bool fillForecastTable(dao::Database& db, const QString& table, const QString& code, ForecastLabels& libelles,
                       MainSuppliers* fournisseurs = nullptr);

} // namespace consumption
