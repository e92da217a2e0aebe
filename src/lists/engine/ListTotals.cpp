// The totals line: the sums of the columns the view marks, over the
// list's records.
#include "lists/engine/ListEngine.h"

#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

bool ListEngine::computeTotals()
{
    QStringList expressions;
    QList<int> indexes;
    for (int i = 0; i < columns_.size(); ++i) {
        ListColumn& c = columns_[i];
        if (!c.summable || !c.totalled)
            continue;
        QString e = c.sourceTable.isEmpty() ? c.expression : EncadreNomChamp(c.sourceTable, c.sourceField);
        const int as = DecoupeMot(e, QStringLiteral("AS"), 0, true);
        if (c.sourceTable.isEmpty() && as > 0)
            e = e.left(as - 1).trimmed();
        if (e.isEmpty())
            continue;
        expressions << e;
        indexes << i;
    }
    if (expressions.isEmpty())
        return false;
    QString sql = totalsQuery(expressions, parts_.from, parts_.where);
    sql = insertClause(sql, clause_);
    sql = insertClause(sql, filter_);
    sql = withJoins(sql);
    try {
        // The list's own database: a list of another file sums that file.
        auto rs = db_->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (int k = 0; k < indexes.size(); ++k)
            columns_[indexes[k]].total = rs->Fields(k).Value().toDouble();
    } catch (const runtime::RuntimeError&) {
        // A column the engine cannot sum (a computed text) shows no totals.
        return false;
    }
    return true;
}

} // namespace lists
