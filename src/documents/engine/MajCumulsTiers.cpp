/*
 * Posts the difference between a document's old and new totals to its party's running amounts, in
 * a single edit of one row. The difference is rounded, signed, converted when the party is kept in
 * the other currency, then added. A zero difference or an unknown code ends the call with nothing
 * written, and a refused save leaves as SaveRefused.
 */
#include "documents/engine/MajCumulsTiers.h"

#include "core/format/Arrondit.h"
#include "documents/engine/LockedSave.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"

void MajCumulsTiers(dao::Database& db, const QString& genre, const QString& code, double ancien, double nouveau,
                    bool euro, bool avoir, dao::Recordset* tiers)
{
    const DocumentSettings& reglages = documentSettings();
    const int dec = reglages.DecPTot;
    const double taux = reglages.TauxEuro > 0 ? reglages.TauxEuro : 1.0;
    const bool client = genre.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    if (!client && reglages.LienFinancierActif)
        return;
    // With `avoir` set, a total going from 100 to 150 lowers the party's amounts by 50.
    const double signe = avoir ? -1 : 1;
    double ecart = signe * Arrondit(nouveau - ancien, dec);
    if (ecart == 0)
        return;

    std::unique_ptr<dao::Recordset> ouvert;
    if (!tiers) {
        ouvert = db.OpenRecordset(client ? QStringLiteral("Client") : QStringLiteral("Fournisseur"), dao::dbOpenTable);
        ouvert->SetIndex(QStringLiteral("Code"));
        tiers = ouvert.get();
    }
    // Seek works on the current index, so a recordset passed in must already be set to its code
    // index; it is left on another row.
    tiers->Seek(QStringLiteral("="), {code.trimmed()});
    if (tiers->NoMatch())
        return;

    const bool tiersEuro = client ? readColumn(*tiers, QStringLiteral("CalculEuro"), false).toBool()
                                  : reglages.DossierEuro;
    // Both totals converted, not their difference: the party's amounts stay
    // the sum of its documents converted one by one.
    if (tiersEuro != euro) {
        // At 6.55957 and 2 decimals, 10 becomes 1.52 and 20 becomes 3.05: the change is 1.53,
        // where converting the difference of 10 would give 1.52.
        const auto convertit = [&](double montant) { return Arrondit(euro ? montant * taux : montant / taux, dec); };
        ecart = signe * Arrondit(convertit(nouveau) - convertit(ancien), dec);
        if (ecart == 0)
            return;
    }

    tiers->Edit();
    if (client) {
        const double ca = readColumn(*tiers, QStringLiteral("CA"), 0.0).toDouble();
        tiers->Fields(QStringLiteral("CA")).SetValue(Arrondit(ca + ecart, dec));
    }
    if (!client || !reglages.LienFinancierActif) {
        const double solde = readColumn(*tiers, QStringLiteral("Solde"), 0.0).toDouble();
        tiers->Fields(QStringLiteral("Solde")).SetValue(Arrondit(solde + ecart, dec));
    }
    saveRow(*tiers);
}
