/*
 * Brings stored estimates up to date with the company's VAT rates and the library prices, as a
 * treatment handed to the shared batch run. For each estimate the rates are written first, then
 * the lines that changed, and the totals last. One object serves the whole run, so the company
 * rates and the library access are set up once.
 */
#include "estimate_tools/estimateupdate/EstimateUpdate.h"

#include "company/vat/ListeTva.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"
#include "estimate_tools/estimateupdate/LineWalk.h"
#include "platform/dao/Recordset.h"

#include <array>

namespace estimateupdate {

namespace {

const QString kTitre = QStringLiteral("Actualisation des tarifs");

class MiseAJour : public TraitementDevis {
public:
    MiseAJour(dao::Database& db, const Options& o) : db_(db), o_(o), regles_(reglesParcours()), bibliotheque_(db)
    {
        // TauxTva counts from 1 and the array from 0. The rates are read here once, so every
        // estimate of the run gets the same ones.
        for (int i = 0; i < 5; ++i)
            tauxSociete_[std::size_t(i)] = TauxTva(i + 1);
    }

    bool litLignes() const override { return o_.parcourtLignes(); }
    // Prices, rates and the article of each line: the wording is left alone.
    LinesRead colonnesLues() const override { return LinesRead::Prices; }
    bool traite(const QString& code, const EnteteDevis& h, const std::vector<LigneDocument>& lues) override;

private:
    bool ecritTaux(const QString& code, const EnteteDevis& h);
    int ecritLignes(const QString& code, std::vector<LigneDocument>& lignes, const EnteteDevis& h, bool& stockees);

    dao::Database& db_;
    // Held by reference: the options must outlive this object, as they do during actualiseDevis.
    const Options& o_;
    WalkRules regles_;
    LibraryPrices bibliotheque_;
    std::array<double, 5> tauxSociete_{};
};

bool MiseAJour::ecritTaux(const QString& code, const EnteteDevis& h)
{
    // Identical rates leave the header unwritten, so they do not make the estimate count as
    // updated.
    if (h.taux == tauxSociete_)
        return false;
    auto header = openDocumentHeader(db_, QStringLiteral("Devis"), code);
    if (!header)
        return false;
    header->Edit();
    for (int i = 0; i < 5; ++i)
        header->Fields(QStringLiteral("Taux%1").arg(i + 1)).SetValue(tauxSociete_[std::size_t(i)]);
    saveRow(*header);
    return true;
}

int MiseAJour::ecritLignes(const QString& code, std::vector<LigneDocument>& lignes, const EnteteDevis& h,
                           bool& stockees)
{
    // The rules are shared by all the estimates, so this flag must be set again before each walk.
    regles_.devisEuro = h.dossierEuro;
    // Copied before the walk changes the lines, since ecritLignesDevis finds the rows to write by
    // comparing with it.
    const std::vector<LigneDocument> avant = lignes;
    if (parcourtLignes(lignes, o_, regles_, bibliotheque_).empty()) {
        // Nothing changed in the walk, so the lines in memory still match the stored ones and can
        // serve for the totals.
        stockees = true;
        return 0;
    }
    // Works, sections and net prices follow in memory: each row is written once.
    return ecritLignesDevis(db_, code, h, lignes, avant, o_.tarifs && o_.recalculPV, &stockees);
}

bool MiseAJour::traite(const QString& code, const EnteteDevis& h, const std::vector<LigneDocument>& lues)
{
    // The rates are touched only when both options are on. The header passed in keeps the old
    // rates; only the stored row changes.
    const bool taux = o_.tva && o_.tauxDossier && ecritTaux(code, h);
    int ecrites = 0;
    std::vector<LigneDocument> lignes;
    bool stockees = false;   // the lines in memory are those stored: the totals need not read them back
    if (o_.parcourtLignes()) {
        // The run's lines are read-only, hence this copy to work on.
        lignes = lues;
        ecrites = ecritLignes(code, lignes, h, stockees);
    }
    // New rates change the VAT even where no line changed.
    if (ecrites > 0 || taux || o_.tauxDossierSeul())
        calculeTotauxDevis(db_, code, h, stockees ? &lignes : nullptr);
    // Totals recomputed for the rates option alone do not count here; traiteDevis still counts the
    // estimate if they moved.
    return ecrites > 0 || taux;
}

} // namespace

Resultat actualiseDevis(dao::Database& db, const Options& options, const QStringList& codes, Suivi& suivi)
{
    // Returns before the company rates and the library are prepared for nothing.
    if (codes.isEmpty())
        return {};
    MiseAJour miseAJour(db, options);
    TextesLot textes;
    textes.travail = kTravail;
    textes.titre = kTitre;
    textes.panneau = QStringLiteral("Actualisation des devis");
    textes.preparation = QStringLiteral("Préparation de l'actualisation en cours ...");
    textes.poursuite = QStringLiteral("@@Souhaitez-vous poursuivre l'actualisation@des autres devis ?");
    textes.priseEnCompte = QStringLiteral("?#Souhaitez-vous prendre en compte@l'actualisation du devis '");
    textes.annule = QStringLiteral("<Actualisation annulée>");
    return traiteDevis(db, codes, miseAJour, textes, suivi);
}

} // namespace estimateupdate
