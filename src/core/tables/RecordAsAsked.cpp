/*
 * Compares two readings of a record's values, taken before and after a question, to decide whether
 * a replacement may proceed.
 */
#include "core/tables/RecordAsAsked.h"

#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

bool RemplacementToujoursValable(const QVector<QVariant>& asked, const QVector<QVariant>& now)
{
    // Empty `asked` with filled `now` is refused too: the record appeared meanwhile.
    if (now.isEmpty() || now == asked)
        return true;
    SignaleDonneesMisesAJour();
    return false;
}

QVector<QVariant> ValeursEnregistrees(dao::Database& base, const QString& table, const QString& code)
{
    const auto rs = openTableOnIndex(&base, table, QStringLiteral("Code"));
    return ChercheCle(rs.get(), QStringLiteral("="), {code}) ? rs->Values() : QVector<QVariant>();
}
