/*
 * Reads and writes the ten estimate state labels, one column each, in the settings row. Both
 * directions go through settingsRow, which adds the row to an empty table. Trimming is applied on
 * reading and in packEstimateStates, while writeEstimateStates stores what it is given, so callers
 * pack first.
 */
#include "documents/estimatestates/EstimateStates.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace {

const QString kTable = QStringLiteral("DefSte");

QString column(int n)
{
    return QStringLiteral("EtatDevis%1").arg(n);
}

// The settings row, created empty when missing.
std::unique_ptr<dao::Recordset> settingsRow(dao::Database& db)
{
    auto rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    if (rs->Eof()) {
        rs->AddNew();
        EnregistreModif(rs.get());
        // Reopened to stand on the row just added. If adding it failed the table is still empty,
        // which is why callers test Eof again.
        rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    }
    return rs;
}

} // namespace

EstimateStateLabels readEstimateStates(dao::Database& db)
{
    EstimateStateLabels labels;
    auto rs = settingsRow(db);
    if (rs->Eof())
        return labels;
    for (int n = 0; n < 10; ++n)
        labels[size_t(n)] = trimmedStateLabel(LitValeurChamp(rs.get(), column(n)).toString());
    return labels;
}

QString trimmedStateLabel(const QString& label)
{
    qsizetype end = label.size();
    while (end > 0 && label.at(end - 1).isSpace())
        --end;
    return label.left(end);
}

std::optional<EstimateStateLabels> packEstimateStates(const EstimateStateLabels& labels)
{
    EstimateStateLabels packed;
    size_t count = 0;
    for (const QString& label : labels) {
        const QString kept = trimmedStateLabel(label);
        // Labels "", "Sent ", "", "Won" become "Sent", "Won" and eight empty ones, so a label's
        // number can change.
        if (!kept.isEmpty())
            packed[count++] = kept;
    }
    if (count == 0)
        return std::nullopt;
    return packed;
}

bool writeEstimateStates(dao::Database& db, const EstimateStateLabels& labels)
{
    auto rs = settingsRow(db);
    if (rs->Eof())
        return false;
    rs->Edit();
    for (int n = 0; n < 10; ++n)
        rs->Fields(column(n)).SetValue(labels[size_t(n)]);
    // EnregistreModif returns 0 on success.
    return EnregistreModif(rs.get()) == 0;
}
