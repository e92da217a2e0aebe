#include "documents/editor/RecalculeBloc.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/DeferredRedraw.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineSurvey.h"
#include "documents/editor/LineTypes.h"
#include "documents/engine/LinePricing.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace body {

namespace {

int slotOf(QChar type)
{
    if (type == u'M')
        return 1;
    if (type == u'A')
        return 2;
    return 0;
}

bool isWorkHead(QChar type) { return type == kWork || type == kSubWork; }

using pricing::rate;

// What a recomputation may change on a line besides its texts.
struct Figures {
    explicit Figures(const LigneDocument& l) : prix(l.Prix), qte(l.Qte), temps(l.Temps), avt(l.Avt), tva(l.Tva) {}
    bool operator==(const Figures& o) const
    {
        return std::memcmp(&prix, &o.prix, sizeof prix) == 0 && qte == o.qte && temps == o.temps && avt == o.avt
            && tva == o.tva;
    }
    LinePrices prix;
    double qte;
    double temps;
    double avt;
    quint8 tva;
};

class Recalcul {
public:
    Recalcul(LineStore& store, const RecalculSettings& s, DeferredRedraw* changes)
        : store_(store)
        , s_(s)
        , changes_(changes)
        , regles_{s.decPU, s.tauxEuro, s.dossierEuro, s.calculEuro, s.actualisation}
        , unite_(std::pow(10.0, -s.decPU))
    {
        if (s.survey)
            autour_.append(s.formuleGenerale);
    }

    // A block recomputed alone still sees the surveys around it.
    void startAt(int n)
    {
        if (s_.survey)
            autour_ = surveysAround(store_, s_.formuleGenerale, n);
    }

    int dispatch(int n, const Propagation& p, double facteur, TotauxBlocCorps& t);
    int target(int n, const Propagation& p, double cible, TotauxBlocCorps& t);
    void root(int premiere, bool horsTrancheSeul, const Propagation& p, TotauxBlocCorps& t);

private:
    double pu(double v) const { return Arrondit(v, s_.decPU); }
    double pv(const LinePrices& p) const { return pricing::gross(p, regles_); }
    void setPv(LinePrices& p, double v) const { pricing::setGross(p, v, regles_); }
    void netPrices(LinePrices& p) const { pricing::netPrices(p, regles_); }
    void ratesFromPrice(LinePrices& p) const { pricing::ratesFromPrice(p, regles_); }
    void priceFromRates(LinePrices& p) const { pricing::priceFromRates(p, regles_); }

    int ordinary(int n, const Propagation& p, double facteur, TotauxBlocCorps& t);
    int head(int n, const Propagation& p, double facteur, TotauxBlocCorps& t, bool cibleIci);
    void applyToLine(int n, LigneDocument& l, const Propagation& p);
    void spreadProgress(int n, double avt);
    void applyFlags(LigneDocument& l, const Propagation& p);
    void remainingStep(LigneDocument& l, double facteur);
    void remainingNetStep(LigneDocument& l, double facteur);
    double costInCalculation(const LinePrices& p) const;
    void survey(LigneDocument& l, double qteAvant);
    int walk(int debut, const LigneDocument& tete, bool racine, bool horsTrancheSeul, const Propagation& p,
             double facteur, TotauxBlocCorps& somme);
    void closeSum(LigneDocument& h, const TotauxBlocCorps& somme, TotauxBlocCorps& t);
    void closeDebourse(LigneDocument& h, const TotauxBlocCorps& somme, TotauxBlocCorps& t);
    void progress(LigneDocument& h, const Propagation& p);

    // Records line n when the record touched it or its figures moved.
    void note(int n, const Propagation& p, bool texte, const Figures& avant)
    {
        if (changes_ && (texte || p.touchesLines() || !(Figures(store_.line(n)) == avant)))
            changes_->markLines(n, n);
    }

    LineStore& store_;
    const RecalculSettings& s_;
    DeferredRedraw* changes_;
    pricing::PricingRules regles_;
    double unite_;
    // The remaining difference of the target in progress, or none.
    double* reste_ = nullptr;
    // The remaining difference of the net total, or none.
    std::optional<double> resteNet_;
    // Inside a work priced from its cost: prices are not spread.
    bool fige_ = false;
    // The survey texts of the document and of the blocks being walked.
    QStringList autour_;
    // Progress quantities of work components, by line, set so that the
    // work's amount is its percentage of its full price to the cent.
    std::map<int, double> qteAvt_;
};

void Recalcul::applyFlags(LigneDocument& l, const Propagation& p)
{
    if (p.Unite)
        l.Unite = *p.Unite;
    if (p.Compte)
        l.Compte = *p.Compte;
    if (p.FourSsTrait && (l.Type == u'F' || l.Type == u' ' || isAggregate(l.Type)))
        l.FourSsTrait = *p.FourSsTrait;
    if (p.Variante) {
        l.Drapeaux.Variante = *p.Variante;
        if (*p.Variante && s_.facture)
            l.Avt = 0;
    }
    if (p.NonEdit) {
        l.Drapeaux.NonEdit = *p.NonEdit;
        if (*p.NonEdit)
            l.Numerotation.clear();
    }
}

void Recalcul::applyToLine(int n, LigneDocument& l, const Propagation& p)
{
    LinePrices& prix = l.Prix;
    const int type = slotOf(l.Type);
    if (p.Fg[std::size_t(type)]) {
        prix.Fg = *p.Fg[std::size_t(type)];
        priceFromRates(prix);
    }
    if (p.Ben) {
        prix.Ben = *p.Ben;
        priceFromRates(prix);
    }
    if (p.ratioPrix && !fige_) {
        // A ratio never takes a price below its cost.
        setPv(prix, std::max(pu(pv(prix) * *p.ratioPrix), prix.Deb));
        ratesFromPrice(prix);
        netPrices(prix);
    }
    if (p.prixNets)
        netPrices(prix);
    if (p.ratioTemps && type == 0)
        l.Temps = Arrondit(l.Temps * (1 + *p.ratioTemps), 2);
    if (p.ratioQte && type != 0)
        l.Qte = Arrondit(l.Qte * (1 + *p.ratioQte), s_.decQte);
    const std::optional<double>& parType = type == 1 ? p.ratioQteMO : p.ratioQteMat;
    if (parType && type != 0)
        l.Qte = Arrondit(l.Qte * (1 + *parType), s_.decQte);
    applyFlags(l, p);
    if (p.Tva) {
        l.Tva = *p.Tva;
        if (s_.compteVente)
            l.Compte = s_.compteVente(l.CodeElem.trimmed(), l.Tva);
    }
    if (p.Avt && l.QteOrig * l.PvOrig != 0) {
        l.Avt = l.Drapeaux.Variante ? 0 : *p.Avt;
        // Unrounded: a rounded progress quantity bills more or less than
        // the percentage.
        const auto fixe = qteAvt_.find(n);
        l.Qte = fixe != qteAvt_.end() && l.Avt != 0 ? fixe->second : l.QteOrig * l.Avt / 100;
    }
}

// Each component's amount rounds on its own; the cents their sum misses
// against the work's percentage go to the components that lost most to
// rounding, one each, never past their full amount.
void Recalcul::spreadProgress(int n, double avt)
{
    const LigneDocument& tete = store_.line(n);
    const int dec = s_.decPTot;
    const double cent = std::pow(10.0, -dec);
    struct Part {
        int n;
        double prix;
        double exact;
        double montant;
        double plein;
    };
    std::vector<Part> parts;
    double plein = 0;
    double arrondi = 0;
    for (int i = n + 1; i <= store_.count(); ++i) {
        const LigneDocument& c = store_.line(i);
        if (c.Type == kSubtotal || c.Type == kSection || c.Type == tete.Type || c.NivOuv < tete.NivOuv)
            break;
        if (c.NivOuv != tete.NivOuv || isAggregate(c.Type) || c.Drapeaux.Variante || c.QteOrig * c.PvOrig == 0)
            continue;
        const double prix = pv(c.Prix);
        if (prix == 0)
            continue;
        const double exact = c.QteOrig * prix * avt / 100;
        const Part part{i, prix, exact, Arrondit(exact, dec), Arrondit(c.QteOrig * prix, dec)};
        plein += part.plein;
        arrondi += part.montant;
        parts.push_back(part);
    }
    const double cible = Arrondit(plein * avt / 100, dec);
    long long manque = std::llround((cible - arrondi) / cent);
    if (manque == 0)
        return;
    const int sens = manque > 0 ? 1 : -1;
    std::stable_sort(parts.begin(), parts.end(), [sens](const Part& a, const Part& b) {
        return (a.exact - a.montant) * sens > (b.exact - b.montant) * sens;
    });
    for (Part& part : parts) {
        if (manque == 0)
            break;
        const double montant = Arrondit(part.montant + sens * cent, dec);
        if ((avt <= 100 && montant > part.plein) || montant < 0)
            continue;
        qteAvt_[part.n] = montant / part.prix;
        manque -= sens;
    }
}

// One step of the remaining difference on a line worth its quantity ×
// `facteur` in the block: kept only when the price stays at or above the
// cost and the amount moves no further than what remains.
void Recalcul::remainingStep(LigneDocument& l, double facteur)
{
    double& reste = *reste_;
    const double base = l.Qte * facteur;
    if (reste == 0 || base == 0)
        return;
    LinePrices& prix = l.Prix;
    double pas = pu(reste / base);
    if (pas == 0)
        pas = reste > 0 ? unite_ : -unite_;
    const double avant = pv(prix);
    const double apres = pu(avant + pas);
    if (apres < prix.Deb)
        return;
    const double variation = (Arrondit(apres * l.Qte, s_.decPTot) - Arrondit(avant * l.Qte, s_.decPTot)) * facteur;
    if (std::abs(variation) > std::abs(reste) + 1e-9)
        return;
    setPv(prix, apres);
    ratesFromPrice(prix);
    netPrices(prix);
    reste = Arrondit(reste - variation, 6);
}

// The cost in the currency of calculation: the floor of a net price.
double Recalcul::costInCalculation(const LinePrices& p) const
{
    if (s_.calculEuro == s_.dossierEuro)
        return p.Deb;
    const double taux = s_.tauxEuro > 0 ? s_.tauxEuro : 1;
    return s_.calculEuro ? pu(p.Deb / taux) : pu(p.Deb * taux);
}

// The same step on the net price, for a difference of the net total: an
// option counts in no total and takes none of it.
void Recalcul::remainingNetStep(LigneDocument& l, double facteur)
{
    double& reste = *resteNet_;
    const double base = l.Qte * facteur;
    if (reste == 0 || base == 0 || l.Drapeaux.Variante)
        return;
    LinePrices& prix = l.Prix;
    double pas = pu(reste / base);
    if (pas == 0)
        pas = reste > 0 ? unite_ : -unite_;
    const double avant = s_.calculEuro ? prix.PvNetEuro : prix.PvNet;
    const double apres = pu(avant + pas);
    if (apres < costInCalculation(prix))
        return;
    const double variation = (Arrondit(apres * l.Qte, s_.decPTot) - Arrondit(avant * l.Qte, s_.decPTot)) * facteur;
    if (std::abs(variation) > std::abs(reste) + 1e-9)
        return;
    const double taux = s_.tauxEuro > 0 ? s_.tauxEuro : 1;
    if (s_.calculEuro) {
        prix.PvNetEuro = apres;
        prix.PvNet = pu(apres * taux);
    } else {
        prix.PvNet = apres;
        prix.PvNetEuro = pu(apres / taux);
    }
    reste = Arrondit(reste - variation, 6);
}

// A quantity the change record set is written into the survey; otherwise
// the survey gives the quantity.
void Recalcul::survey(LigneDocument& l, double qteAvant)
{
    std::optional<double> force;
    if (l.Qte != qteAvant)
        force = l.Qte;
    const LineSurveyResult r = computeLineSurvey(*s_.survey, s_.decQte, autour_, l.FormuleMetre, force);
    l.Qte = r.qte;
    l.FormuleMetre = r.formule;
    l.ResultatMetre = r.resultat;
}

int Recalcul::ordinary(int n, const Propagation& p, double facteur, TotauxBlocCorps& t)
{
    LigneDocument& l = store_.at(n);
    const Figures avant(l);
    if (p.touchesLines())
        applyToLine(n, l, p);
    const bool metre = s_.survey && !l.FormuleMetre.isEmpty();
    if (metre)
        survey(l, avant.qte);
    if (reste_ && !fige_)
        remainingStep(l, facteur);
    if (resteNet_ && !fige_)
        remainingNetStep(l, facteur);
    note(n, p, metre, avant);
    const LinePrices& prix = l.Prix;
    const int type = slotOf(l.Type);
    t.Deb[std::size_t(type)] = prix.Deb;
    t.Pr[std::size_t(type)] = prix.Pr;
    t.Pv[std::size_t(type)] = pv(prix);
    t.Temps[std::size_t(type)] = l.Temps;
    t.PrU = prix.Pr;
    t.PvU = pv(prix);
    t.PvNetU = prix.PvNet;
    t.PvNetEuroU = prix.PvNetEuro;
    t.Tva = l.Tva > 5 ? 0 : l.Tva;
    return n;
}

// Sums the lines of a block from line `debut` on into `somme`, each for
// its quantity; returns the block's last line.
int Recalcul::walk(int debut, const LigneDocument& tete, bool racine, bool horsTrancheSeul, const Propagation& p,
                   double facteur, TotauxBlocCorps& somme)
{
    const int nombre = store_.count();
    const int dec = s_.decPTot;
    const bool section = tete.Type == kSection;
    const bool variante = tete.Drapeaux.Variante;
    int i = debut;
    while (i <= nombre) {
        const LigneDocument& c = store_.line(i);
        if (!racine) {
            const bool dedans = section ? !(c.Type == kSection && c.NivTr <= tete.NivTr)
                                        : c.Type != kSubtotal && c.Type != tete.Type && c.Type != kSection
                    && c.NivOuv >= tete.NivOuv;
            if (!dedans)
                break;
        } else if (horsTrancheSeul && c.Type == kSection) {
            break;
        }
        if (c.Type == kSubtotal || isContinuation(c.Type) || (c.Type == u' ' && !lineHasFigures(c))) {
            ++i;
            continue;
        }
        TotauxBlocCorps e;
        const int derniere = dispatch(i, p, facteur, e);
        const LigneDocument& fait = store_.line(i);
        if (fait.Drapeaux.Variante == variante) {
            pricing::addBlock(somme, e, fait.Type == kSection ? 1 : fait.Qte, dec);
        }
        i = std::max(derniere, i) + 1;
    }
    return i - 1;
}

// A section, or a work priced from its contents' prices: the sums.
void Recalcul::closeSum(LigneDocument& h, const TotauxBlocCorps& somme, TotauxBlocCorps& t)
{
    pricing::pricesFromSums(h.Prix, somme, regles_);
    t.Deb = somme.Deb;
    t.Pr = somme.Pr;
    t.Pv = somme.Pv;
}

// A work priced from its cost with its own rates per type.
void Recalcul::closeDebourse(LigneDocument& h, const TotauxBlocCorps& somme, TotauxBlocCorps& t)
{
    t.Pr = pricing::pricesFromCost(h.Prix, somme.Deb, regles_);
    t.Deb = somme.Deb;
    for (std::size_t k = 0; k < 3; ++k)
        t.Pv[k] = t.Pr[k] * (1 + h.Prix.Ben / 100);
}

void Recalcul::progress(LigneDocument& h, const Propagation& p)
{
    if (!s_.facture)
        return;
    if (p.Avt) {
        h.Avt = *p.Avt;
        return;
    }
    const double origine = h.QteOrig * h.PvOrig;
    h.Avt = origine != 0 ? Arrondit(h.Qte * pv(h.Prix) / origine * 100, 2) : 100;
}

int Recalcul::head(int n, const Propagation& p, double facteur, TotauxBlocCorps& t, bool cibleIci)
{
    LigneDocument& h = store_.at(n);
    const Figures avant(h);
    const bool ouvrage = isWorkHead(h.Type);
    const bool debourse = ouvrage && s_.modeDebourse;
    if (p.touchesLines()) {
        applyFlags(h, p);
        if (debourse) {
            if (p.Fg[0])
                h.Prix.FgF = *p.Fg[0];
            if (p.Fg[1])
                h.Prix.FgMO = *p.Fg[1];
            if (p.Fg[2])
                h.Prix.FgMat = *p.Fg[2];
            if (p.Ben)
                h.Prix.Ben = *p.Ben;
        }
    }
    // Progress spread from a section reaches a work as if typed on it: the
    // work bills its percentage by its quantity and keeps its unit price,
    // so its printed line multiplies out; its contents stay as estimated.
    const bool avancementPropre = ouvrage && p.Avt && s_.facture && !s_.avancementComposantes;
    Propagation sansAvancement;
    if (avancementPropre) {
        if (h.QteOrig * h.PvOrig != 0) {
            h.Avt = h.Drapeaux.Variante ? 0 : *p.Avt;
            h.Qte = Arrondit(h.QteOrig * h.Avt / 100, s_.decQte);
        }
        // A series begun when a section's percentage scaled the components
        // gets them back as estimated: the work's quantity bills it now.
        for (int i = n + 1; i <= store_.count(); ++i) {
            LigneDocument& c = store_.at(i);
            if (c.Type == kSubtotal || c.Type == kSection || c.Type == h.Type || c.NivOuv < h.NivOuv)
                break;
            if (c.QteOrig * c.PvOrig == 0 || c.Qte == c.QteOrig)
                continue;
            c.Qte = c.QteOrig;
            if (changes_)
                changes_->markLines(i, i);
        }
        sansAvancement = p;
        sansAvancement.Avt.reset();
    }
    const Propagation& contenu = avancementPropre ? sansAvancement : p;
    // The contents' amounts count per unit of the block that seeks a
    // target; below it, times the quantities of the works between.
    const double facteurContenu = cibleIci ? 1 : facteur * (ouvrage ? h.Qte : 1);
    if (ouvrage && p.Avt && s_.facture && !avancementPropre)
        spreadProgress(n, *p.Avt);
    const bool figeAvant = fige_;
    if (debourse)
        fige_ = true;
    TotauxBlocCorps somme;
    const bool sonMetre = s_.survey && !h.FormuleMetre.isEmpty();
    if (sonMetre)
        autour_.append(h.FormuleMetre);
    const int derniere = walk(n + 1, h, false, false, contenu, facteurContenu, somme);
    if (sonMetre)
        autour_.removeLast();
    fige_ = figeAvant;

    LigneDocument& tete = store_.at(n);
    if (debourse) {
        // A work whose price did not move keeps its net prices, which a
        // forced net total may have set apart from its price.
        const LinePrices prixAvant = tete.Prix;
        closeDebourse(tete, somme, t);
        if (!p.prixNets && tete.Prix.Pv == prixAvant.Pv && tete.Prix.PvEuro == prixAvant.PvEuro) {
            tete.Prix.PvNet = prixAvant.PvNet;
            tete.Prix.PvNetEuro = prixAvant.PvNetEuro;
        }
        if (resteNet_ && !fige_)
            remainingNetStep(tete, facteur);
        // A work in a block that spreads a difference takes its share as
        // one line; its contents keep their prices.
        if (reste_ && !fige_ && !cibleIci) {
            remainingStep(tete, facteur);
            for (std::size_t k = 0; k < 3; ++k)
                t.Pv[k] = t.Pr[k] * (1 + tete.Prix.Ben / 100);
        }
    } else {
        closeSum(tete, somme, t);
    }
    tete.Temps = Arrondit(somme.Temps[0] + somme.Temps[1] + somme.Temps[2], 2);
    if (somme.Tva != 9)
        tete.Tva = somme.Tva;
    if (!avancementPropre)
        progress(tete, p);
    t.Temps = somme.Temps;
    t.PrU = tete.Prix.Pr;
    t.PvU = pv(tete.Prix);
    t.PvNetU = tete.Prix.PvNet;
    t.PvNetEuroU = tete.Prix.PvNetEuro;
    t.Tva = somme.Tva == 9 ? quint8(tete.Tva > 5 ? 0 : tete.Tva) : somme.Tva;
    note(n, p, false, avant);
    return derniere;
}

int Recalcul::dispatch(int n, const Propagation& p, double facteur, TotauxBlocCorps& t)
{
    const LigneDocument& l = store_.line(n);
    if (!isAggregate(l.Type))
        return ordinary(n, p, facteur, t);
    // A work priced from its cost cannot take a ratio in its contents: it
    // seeks the price the ratio gives.
    if (p.ratioPrix && !fige_ && s_.modeDebourse && isWorkHead(l.Type)) {
        Propagation sansRatio = p;
        sansRatio.ratioPrix.reset();
        return target(n, sansRatio, pu(pv(l.Prix) * *p.ratioPrix), t);
    }
    return head(n, p, facteur, t, false);
}

// Recomputes head n until its price is `cible` or five passes are spent.
int Recalcul::target(int n, const Propagation& p, double cible, TotauxBlocCorps& t)
{
    const bool debourse = s_.modeDebourse && isWorkHead(store_.line(n).Type);
    double* resteAvant = reste_;
    double reste = 0;
    Propagation passe = p;
    int derniere = n;
    for (int i = 0; i < kTargetPasses; ++i) {
        t = TotauxBlocCorps();
        reste_ = (!debourse && reste != 0) ? &reste : nullptr;
        derniere = head(n, passe, 1, t, true);
        // Ratios are spent by the first pass.
        passe.ratioPrix.reset();
        passe.ratioTemps.reset();
        passe.ratioQte.reset();
        passe.ratioQteMO.reset();
        passe.ratioQteMat.reset();
        const LinePrices& prix = store_.line(n).Prix;
        const double ecart = pu(cible - pv(prix));
        if (ecart == 0 || i + 1 == kTargetPasses)
            break;
        if (debourse) {
            if (prix.Pr == 0)
                break;
            double ben = Arrondit((cible - prix.Pr) / prix.Pr * 100, 4);
            if (ben == prix.Ben)
                ben += ecart > 0 ? 0.0001 : -0.0001;
            BorneValeurSaisie(8, ben);
            passe.Ben = ben;
        } else {
            reste = ecart;
        }
    }
    reste_ = resteAvant;
    return derniere;
}

void Recalcul::root(int premiere, bool horsTrancheSeul, const Propagation& p, TotauxBlocCorps& t)
{
    static const LigneDocument racine = [] {
        LigneDocument l;
        l.Type = kSection;
        l.NivTr = 0;
        return l;
    }();
    TotauxBlocCorps somme;
    Propagation record = p;
    record.cible.reset();
    resteNet_ = record.resteNet;
    record.resteNet.reset();
    walk(premiere, racine, true, horsTrancheSeul, record, 1, somme);
    resteNet_.reset();
    t = somme;
}

} // namespace

TotauxBlocCorps recalculeBloc(LineStore& store, int tete, const Propagation& p, const RecalculSettings& s,
                              DeferredRedraw* changes)
{
    Recalcul r(store, s, changes);
    TotauxBlocCorps t;
    if (tete == kWholeDocument || tete == 0) {
        r.root(1, tete == 0, p, t);
        return t;
    }
    if (tete < 1 || tete > store.count())
        return t;
    r.startAt(tete);
    if (p.cible && isAggregate(store.line(tete).Type)) {
        Propagation reste = p;
        reste.cible.reset();
        r.target(tete, reste, *p.cible, t);
    } else {
        r.dispatch(tete, p, 1, t);
    }
    return t;
}

bool changedByWholeSum(const LigneDocument& ligne)
{
    return isAggregate(ligne.Type) || !ligne.FormuleMetre.isEmpty();
}

QString salesAccount(const QString& codeElem, quint8 tva)
{
    if (codeElem.isEmpty())
        return LitComptesTvaType(tva, QStringLiteral("F"), false);
    QString compte;
    LitComptesTva(nullptr, codeElem, tva, compte, false);
    return compte;
}

RecalculSettings recalculSettings(const BodyDocument& doc)
{
    const DocumentSettings& d = documentSettings();
    RecalculSettings s;
    s.decQte = d.DecQte;
    s.decPU = d.DecPU;
    s.decPTot = d.DecPTot;
    s.tauxEuro = d.TauxEuro;
    s.dossierEuro = doc.dossierEuro();
    s.calculEuro = doc.opening().FlagCalcEuro;
    s.actualisation = doc.actualisation();
    s.modeDebourse = totalDryCostMode();
    s.facture = !doc.devis();
    s.avancementComposantes = doc.settings().avancementComposantes;
    s.survey = doc.survey();
    s.formuleGenerale = doc.surveyFormula();
    s.compteVente = salesAccount;
    return s;
}

void RecalculeBloc(BodyDocument& doc, int tete, TotauxBlocCorps* totaux, const Propagation& p, bool redraw)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    const TotauxBlocCorps t = recalculeBloc(doc.store(), tete, p, recalculSettings(doc), redraw ? &doc.redraw() : nullptr);
    if (totaux)
        *totaux = t;
}

} // namespace body
