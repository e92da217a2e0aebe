/*
 * Reads and writes the stock row of one supply in ElementStock. Both functions open the table
 * afresh and look the code up by key. The reader fills an EtatStock, while the writer takes back
 * only the threshold and the working stock, so the quantities of an existing row are left alone.
 */
#include "library/stock/ParametresStock.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace {

std::unique_ptr<dao::Recordset> stocks(dao::Database& base)
{
    // SetIndex works only on a table-type recordset, hence dbOpenTable; the index must be set
    // before any key search.
    auto rs = OuvreTable(&base, {QStringLiteral("ElementStock"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("CodeElem"));
    return rs;
}

double champ(dao::Recordset* rs, const char* nom)
{
    return LitValeurChamp(rs, QString::fromLatin1(nom)).toDouble();
}

} // namespace

EtatStock LitEtatStock(dao::Database& base, const QString& code, double debArt)
{
    EtatStock e;
    auto rs = stocks(base);
    if (!ChercheCle(rs.get(), QStringLiteral("="), {code})) {
        e.pamp = debArt;
        return e;
    }
    e.existe = true;
    e.seuil = champ(rs.get(), "SeuilSecu");
    e.normale = champ(rs.get(), "QteNormale");
    e.appro = champ(rs.get(), "QttAppro");
    e.conso = champ(rs.get(), "QttConso");
    e.pamp = champ(rs.get(), "PAMP");
    // With debArt 12, a row with PAMP 10 and QttAppro 0 shows 12, and with QttAppro 5 it shows 10.
    // A debArt of 0 replaces nothing.
    if (debArt != 0 && (e.pamp == 0 || e.appro == 0))
        e.pamp = debArt;
    return e;
}

bool EcritParametresStock(dao::Database& base, const QString& code, double debArt, const EtatStock& saisi)
{
    auto rs = stocks(base);
    if (ChercheCle(rs.get(), QStringLiteral("="), {code})) {
        rs->Edit();
    } else {
        rs->AddNew();
        rs->Fields(QStringLiteral("CodeElem")).SetValue(code);
        rs->Fields(QStringLiteral("QttAppro")).SetValue(0.0);
        rs->Fields(QStringLiteral("QttConso")).SetValue(0.0);
        rs->Fields(QStringLiteral("PAMP")).SetValue(debArt);
    }
    rs->Fields(QStringLiteral("SeuilSecu")).SetValue(saisi.seuil);
    rs->Fields(QStringLiteral("QteNormale")).SetValue(saisi.normale);
    // The quantities tested are those in `saisi`, not the row's current ones.
    if (debArt != 0 && saisi.appro == 0 && saisi.conso == 0)
        rs->Fields(QStringLiteral("PAMP")).SetValue(debArt);
    return EnregistreModif(rs.get()) == 0;
}
