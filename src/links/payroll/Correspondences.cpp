/*
 * Loads, checks and stores the table that pairs this program's codes with payroll codes. Reading
 * builds the full list of lines from the fixed categories and RubriquePaye, then fills in what
 * CorresPaye holds, so a stored row whose code is no longer listed is dropped at the next save.
 * Saving does not check the codes itself; the caller has to run the check first if it wants them
 * verified.
 */
#include "links/payroll/Correspondences.h"

#include "core/tables/Tables.h"
#include "links/payroll/VerifieRubriquePaye.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"

#include <QHash>

namespace {

// The bracketed codes are the keys stored in CorresPaye. isReservedRubricCode refuses them for
// employee rubrics, which keeps the two kinds of line from sharing a key.
QList<CorrespondenceLine> hourCategories()
{
    auto rate = [](int percent) {
        return QStringLiteral("Heures à ") + runtime::Format(percent, QStringLiteral("#,0.00;;#")) + QStringLiteral(" %");
    };
    return {
        {QStringLiteral("[HN]"), QStringLiteral("Heures Normales"), {}},
        {QStringLiteral("[HA]"), QStringLiteral("Heures Absences"), {}},
        {QStringLiteral("[HI]"), QStringLiteral("Heures Intempéries"), {}},
        {QStringLiteral("[H25]"), rate(25), {}},
        {QStringLiteral("[H50]"), rate(50), {}},
        {QStringLiteral("[H75]"), rate(75), {}},
        {QStringLiteral("[H100]"), rate(100), {}},
    };
}

} // namespace

QList<CorrespondenceLine> readCorrespondences(dao::Database& db)
{
    QList<CorrespondenceLine> lines = hourCategories();
    auto rubrics = db.OpenRecordset(QStringLiteral("SELECT Code, Libelle FROM RubriquePaye ORDER BY Ordre"),
                                    dao::dbOpenSnapshot);
    for (; !rubrics->Eof(); rubrics->MoveNext())
        lines.append({rubrics->Fields(0).Value().toString(), rubrics->Fields(1).Value().toString(), {}});
    QHash<QString, QString> stored;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeVel, CodePaye FROM CorresPaye"), dao::dbOpenSnapshot);
    // Keys are trimmed and put in upper case here and in the lookup below; both sides must stay
    // alike or stored codes would no longer be found. If two rows share a key, the last one read
    // wins.
    for (; !rs->Eof(); rs->MoveNext())
        stored.insert(rs->Fields(0).Value().toString().trimmed().toUpper(), rs->Fields(1).Value().toString());
    for (CorrespondenceLine& line : lines)
        line.payrollCode = stored.value(line.code.trimmed().toUpper());
    return lines;
}

int firstIncorrectCorrespondence(const QList<CorrespondenceLine>& lines, dao::Recordset* catalogue,
                                 bool withExtensions)
{
    for (int i = 0; i < lines.size(); ++i) {
        QString code = lines[i].payrollCode.trimmed();
        if (code.isEmpty())
            continue;
        // An empty answer from VerifieRubriquePaye counts as a refusal. The index returned is the
        // position in the full list, skipped empty lines included.
        if (!catalogue || VerifieRubriquePaye(catalogue, code, withExtensions).isEmpty())
            return i;
    }
    return -1;
}

bool saveCorrespondences(dao::Database& db, const QList<CorrespondenceLine>& lines)
{
    dao::Transaction transaction(db);
    // The delete belongs to the same transaction as the inserts, so a failed row also brings the
    // old correspondences back.
    db.Execute(QStringLiteral("DELETE FROM CorresPaye"));
    auto rs = OuvreTable(&db, {QStringLiteral("CorresPaye"), dao::dbOpenTable});
    for (const CorrespondenceLine& line : lines) {
        rs->AddNew();
        rs->Fields(QStringLiteral("CodeVel")).SetValue(line.code.trimmed());
        rs->Fields(QStringLiteral("CodePaye")).SetValue(line.payrollCode.trimmed());
        if (EnregistreModif(rs.get()) != 0)
            return false; // reported; the transaction rolls back
    }
    rs->Close();
    transaction.Commit();
    return true;
}
