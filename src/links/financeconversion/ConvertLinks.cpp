/*
 * Copies the links between due dates and payments into the dossier's Lien table, turning company
 * numbers into finance numbers. The two numbers come from SysTransFinEch and SysTransFinRgl, so
 * both tables must be filled first; a link missing either row is counted and skipped. Surpluses
 * kept there in Boni and Ecart are deducted from the link's amounts and used up from one link to
 * the next.
 */
#include "links/financeconversion/ConversionContext.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QPair>
#include <QSet>

#include <algorithm>

namespace financeconversion {

namespace {

// What of `reste` the amount takes in, never below zero: the link's amount
// is lowered by it and the rest is left for the next links.
double absorbe(double& montant, double reste)
{
    // With an amount of 3 and 5 remaining, 3 is taken, the amount falls to 0 and 2 stay for the
    // next link. The inner max keeps the upper bound from going below 0, which clamp requires.
    const double pris = std::clamp(reste, 0.0, std::max(0.0, montant));
    montant -= pris;
    return pris;
}

void diminue(dao::Recordset& travail, const char* champ, double pris)
{
    if (pris <= 0)
        return;
    travail.Edit();
    travail[champ] = travail[champ].Value().toDouble() - pris;
    travail.Update();
}

} // namespace

bool copieLiens(Copie& c)
{
    QSet<QPair<qlonglong, qlonglong>> presents;
    for (auto rs = c.dossier.OpenRecordset(QStringLiteral("SELECT NumEch, NumRgl FROM Lien"), dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        presents.insert({rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toLongLong()});
    auto out = c.dossier.OpenRecordset(QStringLiteral("Lien"), dao::dbOpenTable);
    int fait = 0;
    for (auto in = c.societe.OpenRecordset(
             QStringLiteral("SELECT * FROM EcheanceReglement ORDER BY TypeTiers, Piece, NumeroEcheance, NumeroReglement"),
             dao::dbOpenSnapshot);
         !in->Eof(); in->MoveNext()) {
        if (!c.avance(++fait))
            return false;
        auto ech = c.societe.OpenTable(QStringLiteral("SysTransFinEch"), QStringLiteral("Cle"), QStringLiteral("="),
                                       {(*in)["TypeTiers"].Value(), (*in)["Piece"].Value(), (*in)["NumeroEcheance"].Value()});
        if (ech->NoMatch()) {
            ++c.compteurs.sansEcheance;
            continue;
        }
        auto rgl = c.societe.OpenTable(QStringLiteral("SysTransFinRgl"), QStringLiteral("Cle"), QStringLiteral("="),
                                       {(*in)["NumeroReglement"].Value()});
        if (rgl->NoMatch()) {
            ++c.compteurs.sansReglement;
            continue;
        }
        const qlonglong numEch = (*ech)["NumeroFinancier"].Value().toLongLong();
        const qlonglong numRgl = (*rgl)["NumeroFinancier"].Value().toLongLong();
        if (presents.contains({numEch, numRgl})) {
            ++c.compteurs.existants;
            continue;
        }
        auto paiement = c.societe.OpenTable(QStringLiteral("Reglement"), QStringLiteral("PrimaryKey"),
                                            QStringLiteral("="), {(*in)["NumeroReglement"].Value()});
        // A payment that cannot be found is treated as not in euros, so MontantEch and MontantRgl
        // are read.
        const bool euro = !paiement->NoMatch() && (*paiement)["CalculEuro"].Value().toBool();
        double montantEch = (*in)[euro ? "MontantEchEuro" : "MontantEch"].Value().toDouble();
        double montantRgl = (*in)[euro ? "MontantRglEuro" : "MontantRgl"].Value().toDouble();
        const double boni = absorbe(montantEch, (*ech)["Boni"].Value().toDouble());
        const double ecart = absorbe(montantRgl, (*rgl)["Ecart"].Value().toDouble());
        out->AddNew();
        (*out)["NumEch"] = numEch;
        (*out)["NumRgl"] = numRgl;
        (*out)["MontantEch"] = montantEch;
        (*out)["MontantRgl"] = montantRgl;
        // A refused link leaves Boni and Ecart whole for the following ones.
        if (!enregistre(*out, c.compteurs))
            continue;
        // Taken once: the next links of the due date or payment see the rest.
        diminue(*ech, "Boni", boni);
        diminue(*rgl, "Ecart", ecart);
        // A later row leading to the same pair is then counted as existing and not written again.
        presents.insert({numEch, numRgl});
    }
    return true;
}

} // namespace financeconversion
