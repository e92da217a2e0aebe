/*
 * Answers, for one document at a time, whether its stored due dates have been paid or still leave
 * something owed, and deletes them. The two questions run on queries built once in the
 * constructor, so each call only sets the type and number before it opens a fresh snapshot; the
 * deletion passes its text and values directly.
 */
#include "documents/engine/DueDateRows.h"

#include "core/format/Arrondit.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"

DueDateRows::DueDateRows(dao::Database& db)
    : db_(db),
      paid_(db.CreateQueryDef(QString(), QStringLiteral("PARAMETERS [pType] Text, [pCode] Text; SELECT NLigne FROM "
                                                        "FinancEcheancier WHERE TypeDoc = [pType] AND NumeroDoc = "
                                                        "[pCode] AND Ech_MontantRegle <> 0"))),
      amounts_(db.CreateQueryDef(QString(), QStringLiteral("PARAMETERS [pType] Text, [pCode] Text; SELECT "
                                                           "MontantEcheance, Ech_MontantRegle FROM FinancEcheancier "
                                                           "WHERE TypeDoc = [pType] AND NumeroDoc = [pCode]")))
{
}

bool DueDateRows::paid(const QString& typeDoc, const QString& code)
{
    // Both parameters keep their last values between calls, so each call has to set both.
    paid_.SetParameter(QStringLiteral("pType"), typeDoc);
    paid_.SetParameter(QStringLiteral("pCode"), code);
    return !paid_.OpenRecordset(dao::dbOpenSnapshot)->Eof();
}

bool DueDateRows::owed(const QString& typeDoc, const QString& code)
{
    amounts_.SetParameter(QStringLiteral("pType"), typeDoc);
    amounts_.SetParameter(QStringLiteral("pCode"), code);
    auto rs = amounts_.OpenRecordset(dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const double montant = (*rs)[0].Value().toDouble();
        // Rounding to cents keeps a binary residue from counting as a debt. An amount of 100 with
        // 120 paid leaves -20, which is settled; a credit of -50 with -20 used leaves -30, which
        // is still open.
        const double reste = Arrondit(montant - (*rs)[1].Value().toDouble(), 2);
        // An overpayment settles the due date as well.
        if ((montant > 0 && reste > 0) || (montant < 0 && reste < 0))
            return true;
    }
    // A document without stored due dates also ends here, as owing nothing.
    return false;
}

void DueDateRows::remove(const QString& typeDoc, const QString& code)
{
    db_.Execute(QStringLiteral("PARAMETERS [pType] Text, [pCode] Text; DELETE FROM FinancEcheancier "
                               "WHERE TypeDoc = [pType] AND NumeroDoc = [pCode]"),
                0, {typeDoc, code});
}
