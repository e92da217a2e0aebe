#include "documents/engine/DueDateRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/Types.h"

DueDateRows::DueDateRows(dao::Database& db)
    : db_(db),
      paid_(db.CreateQueryDef(QString(), QStringLiteral("PARAMETERS [pType] Text, [pCode] Text; SELECT NLigne FROM "
                                                        "FinancEcheancier WHERE TypeDoc = [pType] AND NumeroDoc = "
                                                        "[pCode] AND Ech_MontantRegle <> 0")))
{
}

bool DueDateRows::paid(const QString& typeDoc, const QString& code)
{
    paid_.SetParameter(QStringLiteral("pType"), typeDoc);
    paid_.SetParameter(QStringLiteral("pCode"), code);
    return !paid_.OpenRecordset(dao::dbOpenSnapshot)->Eof();
}

void DueDateRows::remove(const QString& typeDoc, const QString& code)
{
    db_.Execute(QStringLiteral("PARAMETERS [pType] Text, [pCode] Text; DELETE FROM FinancEcheancier "
                               "WHERE TypeDoc = [pType] AND NumeroDoc = [pCode]"),
                0, {typeDoc, code});
}
