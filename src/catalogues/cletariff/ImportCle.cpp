/*
 * Runs the article import: each product from the source is filtered by the manufacturer list,
 * priced, discounted and handed to the article writer, then counted by outcome. Prices are settled
 * in a fixed order: rounding, currency, discounts, then the rates of a new article. Writing goes
 * in batches, each in its own transaction, and the created and updated totals grow only once a
 * batch is committed, so the closing message does not count lines that were undone.
 */
#include "catalogues/cletariff/ImportCle.h"

#include "catalogues/cletariff/FamillesCle.h"
#include "catalogues/cletariff/RemisesCle.h"
#include "catalogues/cletariff/SourcesCle.h"
#include "catalogues/cletariff/TarifCle.h"
#include "core/format/Arrondit.h"
#include "library/articleimport/ArticleWriting.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/Format.h"

#include <memory>

namespace cletariff {

namespace {

// Long enough that the lock is not taken for every line, short enough that
// a failed write loses little.
constexpr int kLignesParLot = 500;

QString nombre(int n) { return runtime::Format(n, QStringLiteral("#,#0")); }

} // namespace

BilanImport importeArticles(SourceProduits& source, dao::Database& societe, const ReglagesImport& r,
                            const std::function<bool(int lus)>& avance)
{
    BilanImport bilan;
    // Loaded once for the run; changes made to the discounts meanwhile are not seen.
    const RemisesCle remises(societe);
    PolitiqueArticles politique;
    politique.decPU = r.decPU;
    politique.motif = QStringLiteral("Intégration ") + r.abrege;
    EcritureArticles ecriture(societe, politique);
    const QString fournisseur = r.fournisseur.trimmed();
    const QString biblio = r.nomTarif.left(20);

    auto lot = std::make_unique<dao::Transaction>(societe);
    int creesDuLot = 0;
    int majDuLot = 0;
    int dansLot = 0;
    source.lit([&](const ProduitCle& p) {
        ++bilan.lus;
        // The answer is taken before the product is handled but applied at the end, so the product
        // in hand is still written when the user stops.
        const bool suite = !avance || avance(bilan.lus);
        if (takesManufacturer(r.liste, p.identifiant)) {
            if (!p.prix) {
                ++bilan.prixRefuses;
            } else {
                // The price is rounded in the tariff's currency first, and rounded again only if
                // it is converted.
                const double P =
                    enMonnaieSociete(Arrondit(*p.prix, r.decPU), r.tarifEuro, r.dossierEuro, r.tauxEuro, r.decPU);
                const RemisesProduit rem = remises.pour(p);
                const Remise remise = remiseCascade(P, rem.R1, rem.R2, r.decPU);
                ArticleImporte a;
                a.code = codeArticle(p.identifiant, p.codeProduit);
                a.libelle = p.libelle;
                a.famille = p.identifiant.isEmpty() ? QString() : FormateCodeConstructeur(p.identifiant);
                a.unite = p.unite;
                a.codeFour = fournisseur;
                a.refElemFour = p.codeProduit;
                a.codeTva = p.codeTaxe.trimmed().toInt();
                a.P = P;
                a.D = remise.D;
                a.N = remise.N;
                a.libelleTec = p.info;
                a.motCle = p.categorie;
                a.biblio = biblio;
                // The rates of a new article follow from its own prices.
                const PrixArticle prix = prixNouvelArticle(P, remise.N, r.taux, r.decPU);
                // Starts from the common policy, so decPU and the reason text stay while the three
                // rates change with each product; it must be set before the call to ecrit.
                PolitiqueArticles pa = politique;
                pa.Fg = prix.Fg;
                pa.Ben = prix.Ben;
                pa.coef = prix.coef;
                ecriture.politique(pa);
                switch (ecriture.ecrit(a)) {
                case ResultatArticle::Nouveau:
                    ++creesDuLot;
                    ++dansLot;
                    break;
                case ResultatArticle::MisAJour:
                    ++majDuLot;
                    ++dansLot;
                    break;
                case ResultatArticle::Ouvrage:
                case ResultatArticle::AutreType:
                    ++bilan.ouvrages;
                    break;
                case ResultatArticle::SansEmplacement:
                    ++bilan.sansEmplacement;
                    break;
                // Counted with the unreadable prices, which the closing message reports as one
                // figure.
                case ResultatArticle::Refus:
                    ++bilan.prixRefuses;
                    break;
                case ResultatArticle::Echec:
                    // The batch goes back whole rather than keep half a line.
                    lot.reset();
                    // The lines of the open batch are lost along with the failing one: after 120
                    // written, 121 are counted. Batches committed earlier stay.
                    bilan.echecs += dansLot + 1;
                    creesDuLot = majDuLot = dansLot = 0;
                    bilan.annule = true;
                    return false;
                }
            }
        }
        // Only lines really written fill a batch; skipped or refused ones do not bring the commit
        // nearer.
        if (dansLot >= kLignesParLot) {
            lot->Commit();
            bilan.crees += creesDuLot;
            bilan.misAJour += majDuLot;
            creesDuLot = majDuLot = dansLot = 0;
            // The finished batch is already committed, so replacing its object undoes nothing.
            lot = std::make_unique<dao::Transaction>(societe);
        }
        if (!suite)
            bilan.annule = true;
        return suite;
    });
    // Null only after a failed write. A stop by the user still commits the last, partly filled
    // batch.
    if (lot) {
        lot->Commit();
        bilan.crees += creesDuLot;
        bilan.misAJour += majDuLot;
    }
    return bilan;
}

// The absence of created articles is stated, while the absence of updated ones is passed over; a
// negative number of families matches none of the three cases and adds nothing.
QString messageFin(int familles, const BilanImport& b)
{
    QString t = QStringLiteral("i#La conversion est terminée.@");
    if (familles == 0)
        t += QStringLiteral("Aucune famille d'articles n'a été créée,@");
    else if (familles == 1)
        t += QStringLiteral("1 famille d'articles a été créée,@");
    else if (familles > 1)
        t += QString::number(familles) + QStringLiteral(" familles d'articles ont été créées,@");
    if (b.crees == 0)
        t += QStringLiteral("Aucun article n'a été créé");
    else if (b.crees == 1)
        t += QStringLiteral("1 article a été créé");
    else
        t += nombre(b.crees) + QStringLiteral(" articles ont été créés");
    if (b.misAJour == 1)
        t += QStringLiteral(",@1 article a été mis à jour");
    else if (b.misAJour > 1)
        t += QStringLiteral(",@") + nombre(b.misAJour) + QStringLiteral(" articles ont été mis à jour");
    t += QLatin1Char('.');
    // Lines left out are said, so that a short count is not taken for the tariff's.
    if (b.sansEmplacement > 0)
        t += QStringLiteral("@@") + nombre(b.sansEmplacement)
             + QStringLiteral(" article(s) déjà fourni(s) par trois autres fournisseurs n'ont pas été mis à jour.");
    if (b.prixRefuses > 0)
        t += QStringLiteral("@@") + nombre(b.prixRefuses) + QStringLiteral(" ligne(s) au prix illisible ont été ignorée(s).");
    if (b.echecs > 0)
        t += QStringLiteral("@@") + nombre(b.echecs) + QStringLiteral(" ligne(s) n'ont pu être écrite(s).");
    return t;
}

} // namespace cletariff
