/*
 * Goes through an estimate's lines in order, rewriting prices, VAT codes and sales accounts as the
 * options ask. Headings leave their subcontractor in the walk's state, works and sub-works their
 * VAT code as well, and the lines below read them. The lines must therefore come in document
 * order, and each estimate needs a fresh walk. An article line is priced first, then given its
 * VAT. The caller gets the indexes of the lines whose values differ afterwards.
 */
#include "estimate_tools/estimateupdate/LineWalk.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"

#include <array>
#include <cstring>
#include <optional>

namespace estimateupdate {

namespace {

constexpr int kLevels = 8;

// A work or sub-work being walked: its subcontractor and VAT code.
struct Block {
    QString sousTraitant;
    quint8 tva = 0;
};

bool isArticle(QChar type) { return type == u'F' || type == u'M' || type == u'A'; }

bool sameStored(const LigneDocument& a, const LigneDocument& b)
{
    // The walk writes no fields other than these. Prices are compared byte for byte, so a
    // recomputed double that differs only in its last bit counts as a change.
    return std::memcmp(&a.Prix, &b.Prix, sizeof a.Prix) == 0 && a.Tva == b.Tva && a.Compte == b.Compte;
}

class Walk {
public:
    Walk(const Options& o, const WalkRules& r, LibraryPrices& lib) : o_(o), r_(r), lib_(lib) {}

    void line(LigneDocument& l);

private:
    void section(LigneDocument& l);
    bool subcontracted(const LigneDocument& l) const;
    void price(LigneDocument& l);
    void blockVat(LigneDocument& l);
    void lineVat(LigneDocument& l);
    void setVat(LigneDocument& l, quint8 code);
    double pu(double v) const { return Arrondit(v, r_.decPU); }

    const Options& o_;
    const WalkRules& r_;
    LibraryPrices& lib_;
    std::array<QString, kLevels> sections_;
    std::optional<Block> work_;
    std::optional<Block> subWork_;
};

void Walk::line(LigneDocument& l)
{
    const QChar type = l.Type;
    if (type == u'T') {
        section(l);
        blockVat(l);
    } else if (type == u'O') {
        blockVat(l);
        // Taken after blockVat so that the components inherit the work's new code, not its old
        // one.
        work_ = Block{l.FourSsTrait.trimmed(), l.Tva};
        subWork_.reset();
    } else if (type == u'o') {
        blockVat(l);
        subWork_ = Block{l.FourSsTrait.trimmed(), l.Tva};
    } else if (isArticle(type) || type == u' ') {
        // Depth closes blocks: a line at level 1 has left the sub-work, one at level 0 the work as
        // well.
        if (l.NivOuv <= 1)
            subWork_.reset();
        if (l.NivOuv == 0)
            work_.reset();
        if (isArticle(type)) {
            price(l);
            lineVat(l);
        } else if (l.Qte != 0 || l.Prix.Deb != 0 || l.Prix.Pr != 0 || l.Prix.Pv != 0) {
            // A free line gets a VAT code only if it carries a quantity or an amount; a pure text
            // line stays untouched.
            lineVat(l);
        }
    }
}

void Walk::section(LigneDocument& l)
{
    const int level = qBound(0, int(l.NivTr), kLevels - 1);
    sections_[std::size_t(level)] = l.FourSsTrait.trimmed();
    // A heading at level 2 replaces that level's subcontractor and clears levels 3 to 7, which
    // belonged to the previous branch.
    for (int deeper = level + 1; deeper < kLevels; ++deeper)
        sections_[std::size_t(deeper)].clear();
    work_.reset();
    subWork_.reset();
}

bool Walk::subcontracted(const LigneDocument& l) const
{
    if (subWork_ && !subWork_->sousTraitant.isEmpty())
        return true;
    if (work_ && !work_->sousTraitant.isEmpty())
        return true;
    for (int level = qBound(0, int(l.NivTr), kLevels - 1); level >= 0; --level)
        if (!sections_[std::size_t(level)].isEmpty())
            return true;
    return false;
}

void Walk::price(LigneDocument& l)
{
    if (!o_.tarifs || (subcontracted(l) && !o_.sousTraitance))
        return;
    std::optional<double> achat;
    std::optional<Article> article;
    const QString fournisseur = l.FourSsTrait.trimmed();
    if (!fournisseur.isEmpty()) {
        achat = lib_.prixFournisseur(l.CodeElem, fournisseur);
        if (o_.recalculPV)
            article = lib_.article(l.CodeElem);
    } else {
        article = lib_.article(l.CodeElem);
        if (article)
            achat = article->PA;
    }
    // Without a purchase price the whole line stays as it is; a supplier with no price for the
    // article does not fall back on the article's own `PA`.
    if (!achat)
        return;
    const double pa = prixDansDevis(*achat, r_);
    LinePrices& p = l.Prix;
    const double pr = pu(pa * (1 + p.Fg / 100));
    if (o_.recalculPV) {
        if (l.NivOuv == 0 || r_.pvBibliotheque) {
            // The library's sale price is in the company's currency; an
            // article missing from the library leaves the line's own.
            const double pv = article ? article->Pv : (r_.societeEuro ? p.PvEuro : p.Pv);
            if (r_.societeEuro) {
                p.PvEuro = pv;
                p.Pv = pu(pv * r_.tauxEuro);
            } else {
                p.Pv = pv;
                p.PvEuro = pu(pv / r_.tauxEuro);
            }
        } else {
            // Needs the coefficient from before this update, which is rewritten from the rounded
            // sale price further down.
            const double vente = pu(pa * p.coef);
            if (r_.devisEuro) {
                p.PvEuro = vente;
                p.Pv = pu(vente * r_.tauxEuro);
            } else {
                p.Pv = vente;
                p.PvEuro = pu(vente / r_.tauxEuro);
            }
        }
    }
    // Without a sale recalculation the old sale price stands and the margin absorbs the change:
    // sale 132, purchase 110 and `Fg` 10 give a cost of 121, `Ben` 9.0909 and a coefficient of
    // 1.2.
    const double vente = r_.devisEuro ? p.PvEuro : p.Pv;
    p.Deb = pa;
    if (pr != 0) {
        p.Pr = pr;
        p.Ben = Arrondit((vente / pr - 1) * 100, 4);
    }
    if (pa != 0)
        p.coef = Arrondit(vente / pa, 6);
}

void Walk::setVat(LigneDocument& l, quint8 code)
{
    l.Tva = code;
    if (!o_.comptes)
        return;
    const QString compte = lib_.compteVente(l.CodeElem, code);
    // With no account for this code, the line keeps the one it had.
    if (!compte.isEmpty())
        l.Compte = compte;
}

void Walk::blockVat(LigneDocument& l)
{
    if (!o_.tva)
        return;
    if (o_.tauxUnique) {
        l.Tva = o_.codeTva;
        return;
    }
    if (!o_.codesFiches || l.Type == u'T')
        return;
    // A sub-work follows the code of its work when there is one; otherwise its own record is read.
    if (l.Type == u'o' && work_ && work_->tva != 0) {
        l.Tva = work_->tva;
        return;
    }
    if (const std::optional<quint8> code = lib_.tvaOuvrage(l.CodeElem))
        l.Tva = *code;
}

void Walk::lineVat(LigneDocument& l)
{
    if (!o_.tva)
        return;
    if (o_.tauxUnique) {
        if (l.Tva != o_.codeTva)
            setVat(l, o_.codeTva);
        return;
    }
    if (!o_.codesFiches)
        return;
    if (l.NivOuv > 0) {
        // The sub-work's code wins, then the work's. Zero means none, and the line then falls
        // through to its own article record.
        const quint8 bloc = subWork_ && subWork_->tva != 0 ? subWork_->tva : work_ ? work_->tva : 0;
        if (bloc != 0) {
            setVat(l, bloc);
            return;
        }
    }
    const std::optional<Article> article = lib_.article(l.CodeElem);
    // When accounts are followed, the line goes on even if its code already matches, to refresh
    // the account.
    if (!article || (article->CodeTva == l.Tva && !o_.comptes))
        return;
    l.Tva = article->CodeTva;
    if (o_.comptes)
        l.Compte = article->CompteVente;
}

} // namespace

WalkRules reglesParcours()
{
    const DocumentSettings& d = documentSettings();
    WalkRules r;
    r.societeEuro = d.DossierEuro;
    r.tauxEuro = d.TauxEuro;
    r.decPU = d.DecPU;
    r.tempsMat = d.TempsMat;
    r.pvBibliotheque = !totalDryCostMode();
    return r;
}

double prixDansDevis(double prix, const WalkRules& r)
{
    if (r.devisEuro == r.societeEuro)
        return prix;
    // A price of 100 francs going into a euro estimate gives 100 / 6.55957, or 15.24 at two
    // decimals. With equal currencies the price is returned above unrounded.
    return Arrondit(r.societeEuro ? prix * r.tauxEuro : prix / r.tauxEuro, r.decPU);
}

std::vector<int> parcourtLignes(std::vector<LigneDocument>& lignes, const Options& options, const WalkRules& regles,
                                LibraryPrices& bibliotheque)
{
    Walk walk(options, regles, bibliotheque);
    std::vector<int> changees;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const LigneDocument avant = lignes[i];
        walk.line(lignes[i]);
        if (!sameStored(avant, lignes[i]))
            changees.push_back(int(i));
    }
    return changees;
}

} // namespace estimateupdate
