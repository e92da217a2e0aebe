/*
 * Copies a customer between a `Client` row and a FicheClient by position in kChampsClient. Reading
 * and writing use the same fixed positions, so a column inserted in that array means shifting the
 * numbers in both functions.
 */
#include "parties/customers/FicheClient.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

namespace {

QString champ(size_t i)
{
    return QString::fromLatin1(kChampsClient[i]);
}

} // namespace

FicheClient LitFicheClient(dao::Recordset* rs)
{
    FicheClient f;
    auto lit = [rs](size_t i) { return LitValeurChamp(rs, champ(i)); };
    for (size_t i = 0; i < f.textes.size(); ++i)
        f.textes[i] = lit(i).toString();
    f.calculEuro = lit(13).toBool();
    f.plafond = lit(14).toDouble();
    // The five bank texts sit at positions 15 to 19, Domiciliation to CleRib; CA follows at 20.
    for (size_t i = 0; i < f.banque.size(); ++i)
        f.banque[i] = lit(15 + i).toString();
    f.ca = lit(20).toDouble();
    f.solde = lit(21).toDouble();
    f.info = lit(22).toString();
    f.suiteInfo = lit(23).toString();
    f.note = lit(24).toString();
    return f;
}

void EcritFicheClient(dao::Recordset* rs, const FicheClient& f, bool ecritCA, bool ecritSolde,
                      const std::function<void(dao::Recordset*)>& suite)
{
    auto ecrit = [rs](size_t i, const QVariant& v) { rs->Fields(champ(i)).SetValue(v); };
    for (size_t i = 0; i < f.textes.size(); ++i)
        ecrit(i, f.textes[i]);
    ecrit(13, f.calculEuro);
    ecrit(14, f.plafond);
    for (size_t i = 0; i < f.banque.size(); ++i)
        ecrit(15 + i, f.banque[i]);
    if (ecritCA)
        ecrit(20, f.ca);
    if (ecritSolde)
        ecrit(21, f.solde);
    ecrit(22, f.info);
    ecrit(23, f.suiteInfo);
    ecrit(24, f.note);
    // Runs after the fixed columns, on the same open row; an empty function is skipped, as calling
    // it would throw.
    if (suite)
        suite(rs);
}
