/*
 * Copies journals whose code the finance dossier does not have yet, and counts the others as
 * existing. The dossier's codes are read once into a set before the loop; a copied code is not
 * added to it, so a code repeated in the source is left to enregistre.
 */
#include "links/financeconversion/ConversionContext.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDate>
#include <QSet>

namespace financeconversion {

bool copieJournaux(Copie& c)
{
    QSet<QString> presents;
    for (auto rs = c.dossier.OpenRecordset(QStringLiteral("SELECT Code FROM Journaux"), dao::dbOpenSnapshot); !rs->Eof();
         rs->MoveNext())
        presents.insert(rs->Fields(0).Value().toString());
    auto out = c.dossier.OpenRecordset(QStringLiteral("Journaux"), dao::dbOpenTable);
    int fait = 0;
    for (auto in = c.societe.OpenRecordset(QStringLiteral("SELECT * FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
         !in->Eof(); in->MoveNext()) {
        // Counted before the existing-code test, so skipped journals advance the progress too.
        if (!c.avance(++fait))
            return false;
        const QString code = (*in)["Code"].Value().toString();
        if (presents.contains(code)) {
            ++c.compteurs.existants;
            continue;
        }
        const QString libelle = (*in)["Libelle"].Value().toString();
        out->AddNew();
        (*out)["Code"] = code;
        (*out)["Nom"] = libelle.isEmpty() ? QStringLiteral("Journal à définir") : libelle;
        (*out)["Type"] = (*in)["Type"].Value();
        (*out)["Cmpt"] = (*in)["Compte"].Value();
        (*out)["Solde"] = (*in)["Solde"].Value();
        (*out)["Note"] = (*in)["Note"].Value();
        (*out)["DateDerModif"] = QDate::currentDate();
        (*out)["FlCaisse"] = false;
        // The result is not needed: nothing after it depends on the record having been written.
        enregistre(*out, c.compteurs);
    }
    return true;
}

} // namespace financeconversion
