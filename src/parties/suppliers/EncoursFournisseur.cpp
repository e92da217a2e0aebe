#include "parties/suppliers/EncoursFournisseur.h"

#include "company/services/PaymentsReader.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "parties/records/Devise.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

double FacturesFournisseur(dao::Database& base, const ContexteEncours& c)
{
    auto rs = base.OpenRecordset(
        QStringLiteral("SELECT TotalNet, Avoir, CalculEuro FROM FactureFour WHERE CodeFou = ") + sqlText(c.code),
        dao::dbOpenSnapshot);
    double total = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        double montant = Arrondit(rs->Fields(0).Value().toDouble(), c.decimales);
        if (rs->Fields(1).Value().toBool())
            montant = -montant;
        total += ConvertitVers(montant, rs->Fields(2).Value().toBool(), c.dossierEuro, c.taux, c.decimales);
    }
    return total;
}

double ReglementsFournisseur(const ContexteEncours& c, const QString& programme)
{
    std::unique_ptr<LecteurReglements> lecteur = ObjetReglements();
    if (!lecteur)
        return 0;
    const QString tiers = QStringLiteral("F");
    double total = 0;
    for (bool lu = lecteur->LitFirst(programme, tiers, c.code); lu;) {
        const Reglement r = lecteur->courant();
        if (r.vProvfic != QLatin1String("F")) {
            const double montant = r.VflAvoir ? -r.VMtDev : r.VMtDev;
            total += ConvertitVers(montant, r.VCodeDev == QLatin1String("E"), c.dossierEuro, c.taux, c.decimales);
        }
        lu = lecteur->litsuivant(programme, tiers, c.code, r.vNumRgl);
    }
    return total;
}
