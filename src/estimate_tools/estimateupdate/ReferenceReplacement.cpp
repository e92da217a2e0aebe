/*
 * Checks, confirms and runs the replacement of one library article by another in stored estimates.
 * remplaceReference hands a RemplacementLot to traiteDevis, and the lot's traite does the work for
 * one estimate: read the new article, rewrite a copy of the lines, then store them and recompute
 * the totals. The currency rules live in the lot and are adjusted for each estimate, while its
 * library prices are shared by the whole run. The checks and the confirmation text touch no data
 * and serve before the run.
 */
#include "estimate_tools/estimateupdate/ReferenceReplacement.h"

#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "documents/engine/LinePricing.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"
#include "estimate_tools/estimateupdate/LineWalk.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace estimateupdate {

namespace {

const QString kTitreRemplacement = QStringLiteral("Remplacement de référence");

bool estArticle(QChar type) { return type == u'F' || type == u'M' || type == u'A'; }

QString fournisseurPrincipal(dao::Database& db, const QString& article, int numPA)
{
    QString code;
    // A `NumPA` of zero designates no purchase price, so the supplier stays empty without a query.
    if (numPA == 0)
        return code;
    dao::ReadRows(db,
                  QStringLiteral("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = %1 AND NumPA = %2")
                      .arg(sqlText(article))
                      .arg(numPA),
                  [&](const dao::RowReader& row) { code = row.Text(0); });
    return code;
}

void remplaceLigne(LigneDocument& l, const Remplacement& r, const ArticleRemplacement& a, const WalkRules& regles,
                   LibraryPrices& bibliotheque)
{
    double pa = a.pa;
    const QString fournisseur = l.FourSsTrait.trimmed();
    // The kept supplier's price is that of the new article; if that supplier has none for it, the
    // article's own `PA` serves and the line still keeps the supplier.
    if (r.conserveFournisseur && !fournisseur.isEmpty())
        pa = bibliotheque.prixFournisseur(a.code, fournisseur).value_or(a.pa);
    l.CodeElem = a.code;
    l.Libelle = a.libelle;
    // An article without a type of its own would make a free line of it.
    if (estArticle(a.type))
        l.Type = a.type;
    l.Unite = a.unite;
    l.Compte = a.compte;
    l.Tva = a.codeTva;
    if (!r.conserveFournisseur)
        l.FourSsTrait = a.fournisseur;
    // Looks at the type set just above, not the one the line had. Types other than M and A keep
    // their time.
    if (l.Type == u'M')
        l.Temps = 1;
    else if (l.Type == u'A')
        l.Temps = regles.tempsMat ? 1 : 0;

    LinePrices& p = l.Prix;
    p.Deb = Arrondit(prixDansDevis(pa, regles), regles.decPU);
    // A component inside a work keeps its own `Fg` and `Ben`, unless components too take the
    // library price.
    if (l.NivOuv == 0 || regles.pvBibliotheque) {
        p.Fg = a.fg;
        p.Ben = a.ben;
    }
    const pricing::PricingRules prix{regles.decPU, regles.tauxEuro, regles.devisEuro, false, 1};
    // Each amount builds on the previous rounded one: `Deb` 50, `Fg` 10 and `Ben` 20 give a cost
    // of 55 and a sale price of 66. The coefficient comes from the rates instead, 1.1 * 1.2 =
    // 1.32, so rounding of the amounts does not reach it.
    p.Pr = Arrondit(p.Deb * (1 + p.Fg / 100), regles.decPU);
    pricing::setGross(p, Arrondit(p.Pr * (1 + p.Ben / 100), regles.decPU), prix);
    // The line's coefficient follows its new rates, as the body keeps it.
    p.coef = Arrondit((1 + p.Fg / 100) * (1 + p.Ben / 100), 6);
}

// The replacement as traiteDevis runs it, one estimate at a time. It holds references to the
// database and the request, so both must outlive it.
class RemplacementLot : public TraitementDevis {
public:
    RemplacementLot(dao::Database& db, const Remplacement& r) : db_(db), r_(r), regles_(reglesParcours()), prix_(db) {}

    bool litLignes() const override { return true; }
    bool traite(const QString& code, const EnteteDevis& h, const std::vector<LigneDocument>& lues) override
    {
        // Read again for each estimate, unlike supplier prices, which prix_ remembers. If the
        // article is not found, the estimate is left unwritten.
        const std::optional<ArticleRemplacement> article = litArticleRemplacement(db_, r_.nouveau);
        if (!article)
            return false;
        AfficheEtat(QStringLiteral("Remplacement des articles ..."));
        // Must be set before the lines are replaced, since the previous estimate may have been in
        // the other currency.
        regles_.devisEuro = h.dossierEuro;
        std::vector<LigneDocument> lignes = lues;
        if (remplaceLignes(lignes, r_, *article, regles_, prix_) == 0)
            return false;
        // Takes the new lines along with those first read, which is why the replacement works on a
        // copy. The totals are computed only once the lines are written.
        ecritLignesDevis(db_, code, h, lignes, lues, true);
        calculeTotauxDevis(db_, code, h);
        return true;
    }

private:
    dao::Database& db_;
    const Remplacement& r_;
    WalkRules regles_;
    LibraryPrices prix_;
};

} // namespace

std::optional<ArticleRemplacement> litArticleRemplacement(dao::Database& db, const QString& code)
{
    std::optional<ArticleRemplacement> found;
    int numPA = 0;
    dao::ReadRows(db,
                  QStringLiteral("SELECT Code, Type, LibelleStd, Unite, CompteVente, CodeTva, Fg, Ben, PA, NumPA "
                                 "FROM ElementArt WHERE Code = %1")
                      .arg(sqlText(code)),
                  [&](const dao::RowReader& row) {
                      ArticleRemplacement a;
                      a.code = row.Text(0);
                      const QString type = row.Text(1);
                      // An empty type becomes a blank, because an empty string has no first
                      // character to take; remplaceLigne then leaves the line's type alone.
                      a.type = type.isEmpty() ? QChar(u' ') : type.at(0);
                      a.libelle = row.Text(2);
                      a.unite = row.Text(3);
                      a.compte = row.Text(4);
                      a.codeTva = quint8(row.Int(5));
                      a.fg = row.Double(6);
                      a.ben = row.Double(7);
                      a.pa = row.Double(8);
                      numPA = row.Int(9);
                      found = a;
                  });
    // The supplier needs the `NumPA` read by the first query, and is looked up only if that query
    // found the article.
    if (found)
        found->fournisseur = fournisseurPrincipal(db, found->code, numPA);
    return found;
}

int remplaceLignes(std::vector<LigneDocument>& lignes, const Remplacement& r, const ArticleRemplacement& article,
                   const WalkRules& regles, LibraryPrices& bibliotheque)
{
    int remplacees = 0;
    for (LigneDocument& l : lignes) {
        // The codes must match exactly, with no trimming. A work that bears the same code is
        // passed over, as only F, M and A lines qualify.
        if (!estArticle(l.Type) || l.CodeElem != r.ancien)
            continue;
        remplaceLigne(l, r, article, regles, bibliotheque);
        ++remplacees;
    }
    return remplacees;
}

// Missing codes come first, since the later comparisons mean nothing without them. A refusal names
// the field at fault, and a pair that passes gives a default result, whose genre is `Aucun`.
RefusRemplacement controleRemplacement(const ArticleChoisi& ancien, const ArticleChoisi& nouveau,
                                       bool identiquesAcceptes)
{
    if (ancien.code.isEmpty())
        return {RefusRemplacement::Manquant, QStringLiteral("!#Vous devez définir le code@de l'article à remplacer !"), 1};
    if (nouveau.code.isEmpty())
        return {RefusRemplacement::Manquant,
                QStringLiteral("!#Vous devez définir le code de@l'article de remplacement !"), 2};
    // Identical codes can still be useful: the lines are then refreshed from the article's current
    // record. Called again with `identiquesAcceptes` true, the check moves on to the types.
    if (ancien.code == nouveau.code && !identiquesAcceptes)
        return {RefusRemplacement::Identiques,
                QStringLiteral("?#Vous avez défini deux codes identiques.@@Ce traitement n'aura d'effet que si la "
                               "fiche@de cet élément a été modifiée."),
                2};
    if (ancien.type != nouveau.type)
        return {RefusRemplacement::Different, QStringLiteral("!#Les deux articles doivent être de même type !"), 2};
    if (ancien.codeTva != nouveau.codeTva)
        return {RefusRemplacement::Different,
                QStringLiteral("!#Les deux articles doivent être soumis@au même taux de T.V.A. !"), 2};
    return {};
}

QString texteConfirmationRemplacement(Portee portee, const QString& code)
{
    const QString t = QStringLiteral("?#Confirmez-vous le remplacement de la référence");
    // The code appears in the text for a single estimate only; the other scopes ignore it.
    switch (portee) {
    case Portee::UnDevis: return t + QStringLiteral("@du devis '") + code + QStringLiteral("' ?");
    case Portee::Selection: return t + QStringLiteral("@dans les devis sélectionnés ?");
    case Portee::Tous: break;
    }
    return t + QStringLiteral("@dans tous les devis ?");
}

Resultat remplaceReference(dao::Database& db, const Remplacement& r, const QStringList& codes, Suivi& suivi)
{
    // Nothing to do gives a default result, without reading the company's settings.
    if (codes.isEmpty())
        return {};
    RemplacementLot lot(db, r);
    TextesLot textes;
    // Work number 53 tells this run's reservation from that of the price and VAT update, which is
    // 52.
    textes.travail = kTravailRemplacement;
    textes.titre = kTitreRemplacement;
    textes.panneau = kTitreRemplacement;
    textes.preparation = QStringLiteral("Préparation du remplacement en cours ...");
    textes.poursuite = QStringLiteral("@@Souhaitez-vous poursuivre le remplacement@sur les autres devis ?");
    textes.priseEnCompte = QStringLiteral("?#Souhaitez-vous prendre en compte@la mise à jour du devis '");
    textes.annule = QStringLiteral("<Remplacement annulé>");
    return traiteDevis(db, codes, lot, textes, suivi);
}

} // namespace estimateupdate
