/*
 * Copies records between two databases by matching field names, so tables whose columns differ can
 * still exchange rows. copieLignesParNom looks up each selected row's key in the target and passes
 * the absent ones to copieParNom, while existe does a key test alone. No transaction is opened
 * here: a caller that needs all or nothing must hold one.
 */
#include "estimate_tools/transfer/CopyByName.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

namespace transfer {

void copieParNom(dao::Recordset& from, dao::Recordset& to, const QVariantMap& valeurs)
{
    const dao::Fields source = from.Fields();
    const dao::Fields cible = to.Fields();
    to.AddNew();
    for (int i = 0; i < source.Count(); ++i) {
        const QString nom = source[i].Name();
        // The loop follows the source fields, so a value in `valeurs` whose name the source lacks
        // is not written.
        if (!cible.Contains(nom))
            continue;
        const auto remplace = valeurs.constFind(nom);
        cible[nom].SetValue(remplace != valeurs.constEnd() ? remplace.value() : source[i].Value());
    }
    to.Update();
}

int copieLignesParNom(dao::Database& from, const QString& sql, dao::Database& to, const QString& table,
                      const QVariantMap& valeurs)
{
    auto rs = from.OpenRecordset(sql, dao::dbOpenSnapshot);
    auto cible = to.OpenRecordset(table, dao::dbOpenTable);
    cible->SetIndex(QStringLiteral("PrimaryKey"));
    // Read in index order, because Seek matches its values to the key fields by position.
    const dao::Fields cle = to.TableDefs()[table].Indexes()[QStringLiteral("PrimaryKey")].Fields();
    int ajoutees = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList valeursCle;
        for (int i = 0; i < cle.Count(); ++i) {
            const QString nom = cle[i].Name();
            // The replaced values come first, since the key to test is the one that will be
            // written. With a key of Code and NumLig and Code replaced by D2, source row (D1, 3)
            // is looked up as (D2, 3).
            valeursCle << (valeurs.contains(nom) ? valeurs.value(nom) : rs->Fields(nom).Value());
        }
        cible->Seek(QStringLiteral("="), valeursCle);
        if (!cible->NoMatch())
            continue;
        copieParNom(*rs, *cible, valeurs);
        ++ajoutees;
    }
    return ajoutees;
}

bool existe(dao::Database& base, const QString& table, const QVariantList& cle)
{
    auto rs = base.OpenTable(table, QStringLiteral("PrimaryKey"), QStringLiteral("="), cle);
    return !rs->NoMatch();
}

} // namespace transfer
