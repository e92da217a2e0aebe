/*
 * Keeps supplier prices as text cells and recalculates the related ones when a cell changes. The
 * caller first stores the new text with setTexte, then calls valideCellule; appliqueRegle reads
 * that cell, derives the others or restores the earlier text, and suitDefaut passes the default
 * row's supplier and net price to the HoteArticle. ModifPaNetExterne works the other way, from the
 * article's cost to a row, and calls no host, so the cost is not sent back. CibleDeplacement is
 * independent of the contents and works out where a movement key leads.
 */
#include "library/purchase/GrillePrixAchat.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/format/PrixAvantRemise.h"
#include "library/purchase/HoteArticle.h"

namespace achats {

namespace {

const QString kNetAuDessus = QStringLiteral("!#Le prix d'achat Net ne peut être@supérieur au prix d'achat Public !");
const QString kPlusieurs =
    QStringLiteral("!#Vous avez défini plusieurs fournisseurs@pour cet article. Le déboursé ne peut être@"
                   "modifié que pour un fournisseur déterminé.");
const QString kCoutAuDessus = QStringLiteral(
    "!#Le déboursé ne peut être supérieur au prix @d'achat Public défini pour le fournisseur@par défaut !");
// A stored discount of 100 % or more (imported rows can carry one) leaves
// no public price to derive from a net price.
const QString kRemiseTotale =
    QStringLiteral("!#La remise du fournisseur est de 100 % ou plus :@le prix d'achat Public ne peut être@"
                   "calculé. Corrigez d'abord la remise.");
const QString kSansCode =
    QStringLiteral("i#Veuillez saisir un code fournisseur@avant de sélectionner cette colonne.");

int decPrix() { return NombreDecimales(QStringLiteral("P")); }

int decimalesColonne(int col) { return col == ColRemise ? 2 : decPrix(); }

} // namespace

void GrillePrixAchat::vide()
{
    cellules_ = {};
    defaut_ = 0;
    modifie_ = false;
}

QString GrillePrixAchat::texte(int ligne, int col) const
{
    // Rows count from 1 and the array from 0. Nothing checks the range, so a defaut_ of 0, meaning
    // no default row, must never be passed as a row.
    return cellules_[size_t(ligne - 1)][size_t(col)];
}

void GrillePrixAchat::setTexte(int ligne, int col, const QString& texte)
{
    cellules_[size_t(ligne - 1)][size_t(col)] = texte;
}

double GrillePrixAchat::nombre(int ligne, int col) const { return ConvertitNombre(texte(ligne, col)); }

void GrillePrixAchat::setNombre(int ligne, int col, double valeur)
{
    // The rounded text is what the grid keeps, so later calculations start from it: a discount of
    // 33.3333 is read back as 33.33.
    setTexte(ligne, col, FormateNombre(valeur, decimalesColonne(col)));
}

void GrillePrixAchat::chargeLigne(int ligne, const QString& code, const QString& nom, const QString& reference,
                                  double pub, double remise, double net)
{
    // The net price is stored as given, not recalculated, and defaut_ and modifie_ are left for
    // the caller to set.
    setTexte(ligne, ColCode, code);
    setTexte(ligne, ColNom, nom);
    setTexte(ligne, ColReference, reference);
    setNombre(ligne, ColPublic, pub);
    setNombre(ligne, ColRemise, remise);
    setNombre(ligne, ColNet, net);
}

bool GrillePrixAchat::aCode(int ligne) const { return !texte(ligne, ColCode).trimmed().isEmpty(); }

bool GrillePrixAchat::estVide(int ligne) const { return !aCode(ligne) && nombre(ligne, ColPublic) == 0; }

// Step 5 of a cell: a first priced row becomes the default, and the default
// row's net price is the article's dry cost.
void GrillePrixAchat::suitDefaut(int ligne, HoteArticle& hote)
{
    if (defaut_ == 0) {
        defaut_ = ligne;
        hote.LetNumPA(ligne);
    }
    // A net price of 0 is not passed on, so the article keeps the cost it had.
    if (defaut_ == ligne && nombre(ligne, ColNet) != 0) {
        hote.LetFourni(texte(ligne, ColCode).trimmed());
        hote.LetDebArt(nombre(ligne, ColNet));
    }
}

// Empties a row whose code has just been erased, which is why ColCode is not in the list. If it
// was the default, the lowest other row with a code takes over: with row 1 erased and codes in
// rows 2 and 3, row 2 becomes the default.
void GrillePrixAchat::videLigne(int ligne, HoteArticle& hote)
{
    for (int col : {ColNom, ColReference, ColPublic, ColRemise, ColNet})
        setTexte(ligne, col, QString());
    if (defaut_ != ligne)
        return;
    defaut_ = 0;
    for (int autre = 1; autre <= kLignes; ++autre)
        if (autre != ligne && aCode(autre)) {
            defaut_ = autre;
            break;
        }
    // With no other coded row this passes 0, and the article's supplier and cost stay as they are.
    hote.LetNumPA(defaut_);
    if (defaut_ != 0 && nombre(defaut_, ColNet) != 0) {
        hote.LetFourni(texte(defaut_, ColCode).trimmed());
        hote.LetDebArt(nombre(defaut_, ColNet));
    }
}

ResultatCellule GrillePrixAchat::valideCellule(int ligne, int col, const QString& texteEntree, HoteArticle& hote,
                                               const VerifieFournisseur& verifie)
{
    const ResultatCellule r = appliqueRegle(ligne, col, texteEntree, hote, verifie);
    // A refused entry was put back, so it does not mark the grid as changed.
    if (r.accepte)
        modifie_ = true;
    return r;
}

ResultatCellule GrillePrixAchat::appliqueRegle(int ligne, int col, const QString& texteEntree, HoteArticle& hote,
                                               const VerifieFournisseur& verifie)
{
    switch (col) {
    case ColCode: {
        const QString code = texte(ligne, ColCode).trimmed();
        const std::optional<QString> nom = verifie(code);
        // The refusal carries no message because the check has already spoken to the user.
        if (!nom) {
            setTexte(ligne, ColCode, texteEntree);
            return {false, QString()};
        }
        setTexte(ligne, ColNom, *nom);
        if (code.isEmpty()) {
            // Compares with the earlier text: a cell that was already blank erases nothing, so
            // prices typed in a row without a code survive.
            if (!texteEntree.trimmed().isEmpty())
                videLigne(ligne, hote);
        } else if (defaut_ == 0) {
            // The first supplier starts from the article's present cost: a cost of 12.50 gives
            // public 12.50 and net 12.50, and the article's price does not jump because a code was
            // entered.
            const double cout = hote.GetDebArt();
            setNombre(ligne, ColPublic, cout);
            setNombre(ligne, ColNet, cout);
            suitDefaut(ligne, hote);
        } else if (defaut_ == ligne) {
            hote.LetFourni(code);
        }
        return {};
    }
    case ColPublic:
    case ColRemise:
        // Public 200 with a discount of 15 gives 200 * (1 - 0.15) = 170 net.
        setNombre(ligne, ColNet, nombre(ligne, ColPublic) * (1 - nombre(ligne, ColRemise) / 100));
        suitDefaut(ligne, hote);
        return {};
    case ColNet: {
        const double pub = nombre(ligne, ColPublic);
        const double remise = nombre(ligne, ColRemise);
        const double net = nombre(ligne, ColNet);
        // Without a public price, it is worked back from the net: 90 net at 10 % gives 100.
        if (pub == 0) {
            const std::optional<double> avant = PrixAvantRemise(net, remise);
            if (!avant) {
                setTexte(ligne, ColNet, texteEntree);
                return {false, kRemiseTotale};
            }
            // A net of 0 must be handled before the last branch, which would otherwise record a
            // discount of 100 %, from which no public price can be derived.
            setNombre(ligne, ColPublic, *avant);
        } else if (net == 0) {
            setNombre(ligne, ColPublic, 0);
        } else if (net > pub) {
            setTexte(ligne, ColNet, texteEntree);
            return {false, kNetAuDessus};
        } else {
            // pub is not 0 here, so the division holds: 150 net on 200 public gives a discount of
            // 25.
            setNombre(ligne, ColRemise, (1 - net / pub) * 100);
        }
        suitDefaut(ligne, hote);
        return {};
    }
    default:
        return {};
    }
}

// Spreads a cost typed on the article into row numPA. An empty result means accepted, but also
// that nothing was done, when no row has a code or numPA is outside 1 to 3.
QString GrillePrixAchat::ModifPaNetExterne(int numPA, double paNet)
{
    int avecCode = 0;
    for (int ligne = 1; ligne <= kLignes; ++ligne)
        avecCode += aCode(ligne) ? 1 : 0;
    if (avecCode == 0 || numPA < 1 || numPA > kLignes)
        return {};
    // With several suppliers the cost could belong to more than one row, so the change is refused
    // before any cell is touched.
    if (avecCode > 1)
        return kPlusieurs;
    const double pub = nombre(numPA, ColPublic);
    const double remise = nombre(numPA, ColRemise);
    if (pub == 0) {
        const std::optional<double> avant = PrixAvantRemise(paNet, remise);
        if (!avant)
            return kRemiseTotale;
        setNombre(numPA, ColPublic, *avant);
    } else if (paNet == 0) {
        // A row without discount stays so and its public price follows the cost: public 100 and
        // cost 80 give public 80. With a discount of 10 already there, the last branch keeps
        // public 100 and sets the discount to 20.
        setNombre(numPA, ColPublic, 0);
    } else if (remise == 0) {
        setNombre(numPA, ColPublic, paNet);
    } else if (paNet > pub) {
        return kCoutAuDessus;
    } else {
        setNombre(numPA, ColRemise, (1 - paNet / pub) * 100);
    }
    // The refusals above return before any cell is written, so they leave the row and modifie_
    // unchanged.
    setNombre(numPA, ColNet, paNet);
    modifie_ = true;
    return {};
}

QString GrillePrixAchat::ChoisitFournisseurDefaut(int n, HoteArticle& hote)
{
    // A row number out of range returns the same empty text as a success, with the default
    // unchanged.
    if (n < 1 || n > kLignes)
        return {};
    if (!aCode(n))
        return kSansCode;
    defaut_ = n;
    hote.LetNumPA(n);
    hote.LetFourni(texte(n, ColCode).trimmed());
    // Unlike suitDefaut, this passes the net price on even when it is 0.
    hote.LetDebArt(nombre(n, ColNet));
    return {};
}

namespace {

int colonneSuivante(int col)
{
    // The name column is skipped: from 0 the next is 2, from 5 there is none (-1). Passing -1
    // finds the first entry column.
    for (int c = col + 1; c < kColonnes; ++c)
        if (colonneSaisie(c))
            return c;
    return -1;
}

int colonnePrecedente(int col)
{
    // Passing kColonnes finds the last entry column, 5.
    for (int c = col - 1; c >= 0; --c)
        if (colonneSaisie(c))
            return c;
    return -1;
}

} // namespace

// Left and right run on across rows: left from row 2, column 0 leads to row 1, column 5. Up and
// down run on across columns: down from row 3, column 0 leads to row 1, column 2. At a corner with
// nowhere to go the cell stays the same and bip is set.
Cible CibleDeplacement(int code, int ligne, int col)
{
    Cible c{ligne, col, false};
    const int suivante = colonneSuivante(col);
    const int precedente = colonnePrecedente(col);
    switch (code) {
    case kGauche:
        if (precedente >= 0)
            c.col = precedente;
        else if (ligne > 1)
            c = {ligne - 1, colonnePrecedente(kColonnes), false};
        else
            c.bip = true;
        break;
    case kDroite:
        if (suivante >= 0)
            c.col = suivante;
        else if (ligne < kLignes)
            c = {ligne + 1, colonneSuivante(-1), false};
        else
            c.bip = true;
        break;
    case kHaut:
        if (ligne > 1)
            c.ligne = ligne - 1;
        else if (precedente >= 0)
            c = {kLignes, precedente, false};
        else
            c.bip = true;
        break;
    case kBas:
        if (ligne < kLignes)
            c.ligne = ligne + 1;
        else if (suivante >= 0)
            c = {1, suivante, false};
        else
            c.bip = true;
        break;
    default:
        break;
    }
    return c;
}

} // namespace achats
