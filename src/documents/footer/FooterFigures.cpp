/*
 * Turns the body's line totals into the figures the footer shows. computeFooterFigures gathers
 * header, inputs and settings for applyFooterAndVat, which completes a copy of the totals, and
 * derives the amounts and percentages from that copy. fillAnalysis and fillProgress read figures
 * set earlier in the same run, so they come near the end. Nothing is kept between calls.
 */
#include "documents/footer/FooterFigures.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/Retention.h"

#include <cmath>

namespace {

struct Rate {
    double rate;
    int dec;
    // The source amount stays unrounded; `dec` applies to the converted one.
    Montant fromFrancs(double f) const { return {f, Arrondit(f / rate, dec)}; }
    Montant fromEuros(double e) const { return {Arrondit(e * rate, dec), e}; }
    Montant from(double v, bool euro) const { return euro ? fromEuros(v) : fromFrancs(v); }
};

double percentOf(double value, double base)
{
    return base == 0 ? 0.0 : Arrondit(value / base * 100.0, 2);
}

double sum(const ParType& a)
{
    return a[0] + a[1] + a[2];
}

// `avant`: what the previous invoices of a progress series billed, net. The
// lines hold the job's cost to date: so must the net it is compared with.
void fillAnalysis(FooterFigures& f, const TotauxDocument& t, bool dossierEuro, const Rate& r, Montant avant)
{
    const bool company = dossierEuro;
    const double pv = company ? t.TotalPvEuro : t.TotalPv;
    f.deb = r.from(t.TotalDeb, company);
    f.prixRevient = r.from(t.TotalPR, company);
    f.prixVente = r.from(pv, company);
    // The percentages have different bases. With a cost of 80, a cost price of 100 and a selling
    // price of 125, overheads are 20/80 = 25 %, profit 25/100 = 25 % and gross margin 25/125 = 20
    // %.
    f.fraisGeneraux = percentOf(t.TotalPR - t.TotalDeb, t.TotalDeb);
    f.benefice = percentOf(pv - t.TotalPR, t.TotalPR);
    f.margeBrute = percentOf(pv - t.TotalPR, pv);
    const double net = f.totalHTNet.in(company) + avant.in(company);
    f.margeNette = percentOf(net - t.TotalPR, net);
    f.sousTraitance = percentOf(sum(t.DebSsTrait), t.TotalDeb);
}

void fillProgress(FooterFigures& f, const FooterHeader& h, const Rate& r, bool euro)
{
    // Without an origin both progress figures stay at 0.
    if (!h.source)
        return;
    f.htDevis = r.from(h.source->totalPv, h.source->calculEuro);
    const double reference = f.htDevis.in(euro);
    // 400 reached on an origin of 1000 gives 40 %. An origin of 0 counts as fully reached.
    f.avancementMoyen = reference == 0 ? 100.0 : Arrondit(f.avantActua.in(euro) / reference * 100.0, 2);
}

} // namespace

double dureeChantier(double jours, double effectif)
{
    return effectif > 0 ? Arrondit(jours / effectif, 2) : 0.0;
}

double effectifPourDuree(double jours, double duree)
{
    // Rounding to four decimals comes before the rounding up, otherwise a quotient such as
    // 3.0000000001 would call for a fourth person.
    return duree > 0 ? std::ceil(Arrondit(jours / duree, 4)) : 0.0;
}

FooterFigures computeFooterFigures(const TotauxDocument& lineTotals, const FooterHeader& header,
                                   const FooterInputs& inputs, double heuresParJour)
{
    const DocumentSettings& s = documentSettings();
    const int dec = s.DecPTot;
    const Rate r{s.TauxEuro > 0 ? s.TauxEuro : 1.0, dec};
    const bool euro = header.calculEuro;

    CalculationContext contexte;
    contexte.settings = s;
    contexte.Taux = header.taux;
    FooterInput in;
    in.CalculEuro = euro;
    // An update of 5 % becomes a coefficient of 1.05.
    in.coefficient = 1 + lineTotals.Actua / 100.0;
    in.previous = header.previous;
    in.footerLines.assign(inputs.postes.begin(), inputs.postes.end());
    in.deferredVat = inputs.gardeTTC;
    in.forcedTotalInclVat = inputs.ttcGarde;

    FooterFigures f;
    f.totaux = lineTotals;
    // `t` refers to the copy inside `f`: the call below completes it in place and the caller's
    // totals stay unchanged. The assignments that follow depend on that call.
    TotauxDocument& t = f.totaux;
    applyFooterAndVat(t, in, contexte);

    f.avantActua = {t.TotalPv, t.TotalPvEuro};
    f.precedent = {t.HTPrec, t.HTPrecEuro};
    f.totalHT = {t.NetBase, t.NetBaseEuro};
    f.actualisation = {Arrondit(t.TotalHT - t.TotalPv, dec), Arrondit(t.TotalHTEuro - t.TotalPvEuro, dec)};
    for (int n = 0; n < t.NbPostes; ++n)
        f.postes = f.postes + Montant{t.Postes[n].Montant, t.Postes[n].MontantEuro};
    f.totalHTNet = {t.TotalHTNet, t.TotalHTNetEuro};
    f.totalTVA = {t.TotalTVA, t.TotalTVAEuro};
    f.tvaReelle = {t.TvaReelle, t.TvaReelleEuro};
    f.totalTTC = {t.TotalTTC, t.TotalTTCEuro};
    f.acompte = r.from(inputs.acompte, euro);
    // The subtraction is done in each currency on its own amounts, not converted from one result,
    // so that the figures shown add up in both.
    f.netAPayer = {Arrondit(f.totalTTC.franc - f.acompte.franc, dec), Arrondit(f.totalTTC.euro - f.acompte.euro, dec)};
    f.variante = {t.Variante, t.VarianteEuro};
    // The retention is taken on the total before the deposit is deducted: for 1200 with a deposit
    // of 200 and a rate of 5 %, it is 60 and the net after retention is 940.
    f.retenue = {retentionAmount(f.totalTTC.franc, inputs.rg, dec), retentionAmount(f.totalTTC.euro, inputs.rg, dec)};
    f.netApresRG = {Arrondit(f.netAPayer.franc - f.retenue.franc, dec), Arrondit(f.netAPayer.euro - f.retenue.euro, dec)};

    // The percentage compares the whole chain with its total before update,
    // both before footer lines: a discount is no price update.
    const double base = f.avantActua.in(euro);
    const double atteint = f.totalHT.in(euro) + f.precedent.in(euro);
    // With 1000 before update, 630 here and 400 billed before, the chain reaches 1030, an update
    // of 3 %.
    f.pourcentActua = base == 0 ? 0.0 : Arrondit((atteint - base) / base * 100.0, 4);

    // The previous invoices are converted from their own currency, which may differ from this
    // document's.
    const Montant avant = header.previous ? r.from(header.previous->HTNetSerie, header.previous->CalculEuro) : Montant{};
    fillAnalysis(f, t, header.dossierEuro, r, avant);
    fillProgress(f, header, r, euro);

    f.tempsHeures = Arrondit(t.TempsTotal, 2);
    f.tempsJours = heuresParJour > 0 ? Arrondit(t.TempsTotal / heuresParJour, 2) : 0.0;
    f.effectif = std::ceil(inputs.effectif);
    f.duree = dureeChantier(f.tempsJours, f.effectif);
    return f;
}
