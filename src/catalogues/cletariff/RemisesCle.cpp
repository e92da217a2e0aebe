/*
 * Loads the user's discounts and usual manufacturers into memory once, then answers for each
 * product without touching the database. Texts are trimmed on loading, since pour compares them
 * exactly with the product's own.
 */
#include "catalogues/cletariff/RemisesCle.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace cletariff {

namespace {
QString cleRemise(const QString& fabricant, const QString& code) { return fabricant + QLatin1Char('|') + code; }
} // namespace

RemisesCle::RemisesCle(dao::Database& societe)
{
    for (auto rs = societe.OpenRecordset(QStringLiteral("SELECT CodeFam FROM ImportCleFamille WHERE Visu = True"),
                                         dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        habituels_.insert(rs->Fields(0).Value().toString().trimmed());
    for (auto rs = societe.OpenRecordset(QStringLiteral("SELECT CodeFam, CodeRem, Remise1, Remise2 FROM RemiseCle"),
                                         dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        remises_.insert(cleRemise(rs->Fields(0).Value().toString().trimmed(), rs->Fields(1).Value().toString().trimmed()),
                        {rs->Fields(2).Value().toDouble(), rs->Fields(3).Value().toDouble()});
}

RemisesProduit RemisesCle::pour(const ProduitCle& p) const
{
    if (!habituels_.contains(p.identifiant))
        return {};
    // The most precise row wins: for manufacturer 12, "12|" plus the family code is tried before
    // "12|" plus the discount code. Empty codes are passed over, or they would hit the global row
    // too early.
    for (const QString& code : {p.codeFamille, p.codeRemise}) {
        if (!code.isEmpty() && remises_.contains(cleRemise(p.identifiant, code)))
            return remises_.value(cleRemise(p.identifiant, code));
    }
    // With no global row either, both rates are 0.
    return remises_.value(cleRemise(p.identifiant, QString()));
}

} // namespace cletariff
