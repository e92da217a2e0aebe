/*
 * Carries a document from its line totals to its total including VAT, in francs and euros side by
 * side. The previous invoice is deducted from the base, footer lines are valued on what remains
 * and spread over the six VAT codes, VAT is computed by code, and a series may then be closed on
 * what its estimate leaves. Each step reads what the one before left in TotauxDocument, so their
 * order matters. The document's own currency decides which figure of a pair is kept and which is
 * converted.
 */
#include "documents/engine/FooterVat.h"

#include "core/format/Arrondit.h"
#include "documents/engine/AjusteVentilation.h"

#include <cmath>

namespace {

// How far a forced total may move the VAT from the computed one.
constexpr double kVatTolerance = 0.05;

// `rate` is in francs per euro and must not be zero. Conversion is not reversible: at 6.55957 and
// two decimals, 100.00 francs give 15.24 euros, which give back 99.97 francs.
struct Currency {
    double rate;
    int dec;
    double toEuro(double francs) const { return Arrondit(francs / rate, dec); }
    double toFranc(double euros) const { return Arrondit(euros * rate, dec); }
};

double sum(const ParCodeTva& a)
{
    double s = 0;
    for (double v : a)
        s += v;
    return s;
}

void deductPrevious(TotauxDocument& t, const PreviousInvoice& p, const Currency& cur, int dec)
{
    // The figure in the invoice's own currency is taken as stored; only its counterpart is
    // converted, so rounding stays on that side.
    if (p.CalculEuro) {
        t.HTPrecEuro = p.TotalHT;
        t.HTPrec = cur.toFranc(p.TotalHT);
    } else {
        t.HTPrec = p.TotalHT;
        t.HTPrecEuro = cur.toEuro(p.TotalHT);
    }
    for (int i = 0; i < 6; ++i) {
        t.HTPrecCode[i] = p.CalculEuro ? cur.toFranc(p.HT[i]) : p.HT[i];
        t.HTPrecCodeEuro[i] = p.CalculEuro ? p.HT[i] : cur.toEuro(p.HT[i]);
        t.HTBase[i] -= t.HTPrecCode[i];
        t.HTBaseEuro[i] -= t.HTPrecCodeEuro[i];
    }
    t.NetBase = Arrondit(t.NetBase - t.HTPrec, dec);
    t.NetBaseEuro = Arrondit(t.NetBaseEuro - t.HTPrecEuro, dec);
    // Each code's share was converted and rounded on its own, so the six may differ from the
    // converted total by some cents. The total is the reference passed here.
    AjusteVentilation(t.NetBase, t.HTBase, dec);
    AjusteVentilation(t.NetBaseEuro, t.HTBaseEuro, dec);
}

void valueFooterLines(TotauxDocument& t, const FooterInput& in, const Currency& cur, int dec)
{
    t.NbPostes = 0;
    for (const FooterLine& stored : in.footerLines) {
        // `Postes` has five slots; further stored lines are dropped.
        if (t.NbPostes == 5)
            break;
        FooterLine p = stored;
        if (p.ChoixPC) {
            // Percentages apply to the base after the previous invoice, not to a running total: on
            // 1000, lines of -5 % and 2 % give -50 and 20.
            p.Montant = Arrondit(t.NetBase * p.PourCent / 100.0, dec);
            p.MontantEuro = Arrondit(t.NetBaseEuro * p.PourCent / 100.0, dec);
        } else {
            // For a fixed amount the document's own currency rules, and the other amount and the
            // percentage follow from it.
            if (in.CalculEuro)
                p.Montant = cur.toFranc(p.MontantEuro);
            else
                p.MontantEuro = cur.toEuro(p.Montant);
            // Never divide by an empty base: the stored percentage stays.
            if (t.NetBase != 0)
                p.PourCent = Arrondit(p.Montant / t.NetBase * 100.0, 4);
        }
        t.Postes[t.NbPostes++] = p;
    }
    // Clears the unused slots, so that a recalculation with fewer lines keeps none of the old
    // ones.
    for (int i = t.NbPostes; i < 5; ++i)
        t.Postes[i] = FooterLine();
}

int largestBase(const ParCodeTva& bases)
{
    // The comparison is strict, so equal bases keep the lowest code.
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (bases[i] > bases[best])
            best = i;
    return best;
}

void spreadFooterLines(TotauxDocument& t, bool calculEuro, int dec)
{
    t.HTNet = t.HTBase;
    t.HTNetEuro = t.HTBaseEuro;
    double footer = 0;
    double footerEuro = 0;
    for (int n = 0; n < t.NbPostes; ++n) {
        const FooterLine& p = t.Postes[n];
        footer += p.Montant;
        footerEuro += p.MontantEuro;
        const double own = calculEuro ? p.MontantEuro : p.Montant;
        if (own == 0)
            continue;
        // Percentages and fixed deductions are shared in proportion to the bases, while a fixed
        // charge goes whole to the largest one. With bases of 800 and 200, a deduction of 100 is
        // -10 % and takes 80 and 20; a charge of 50 goes entirely to the first.
        if (p.ChoixPC || own < 0) {
            // The sums must be taken before the loop changes the nets, as they are the starting
            // point of the adjustment below.
            const double before = sum(t.HTNet);
            const double beforeEuro = sum(t.HTNetEuro);
            for (int i = 0; i < 6; ++i) {
                t.HTNet[i] += Arrondit(t.HTBase[i] * p.PourCent / 100.0, dec);
                t.HTNetEuro[i] += Arrondit(t.HTBaseEuro[i] * p.PourCent / 100.0, dec);
            }
            // A fixed amount's percentage has only four decimals: -10000 on 30000 is -33.3333 %,
            // which yields -9999.99. The exact amount is therefore passed as the target.
            if (!p.ChoixPC) {
                AjusteVentilation(before + p.Montant, t.HTNet, dec);
                AjusteVentilation(beforeEuro + p.MontantEuro, t.HTNetEuro, dec);
            }
        } else {
            const int code = largestBase(calculEuro ? t.HTBaseEuro : t.HTBase);
            t.HTNet[code] += p.Montant;
            t.HTNetEuro[code] += p.MontantEuro;
        }
    }
    AjusteVentilation(Arrondit(t.NetBase + footer, dec), t.HTNet, dec);
    AjusteVentilation(Arrondit(t.NetBaseEuro + footerEuro, dec), t.HTNetEuro, dec);
    t.TotalHTNet = Arrondit(sum(t.HTNet), dec);
    t.TotalHTNetEuro = Arrondit(sum(t.HTNetEuro), dec);
}

void computeVat(TotauxDocument& t, const FooterInput& in, const ParCodeTva& taux, const Currency& cur, int dec)
{
    t.TVA = {};
    t.TVAEuro = {};
    // Code 0 is skipped: its net counts in the total but bears no VAT.
    for (int i = 1; i < 6; ++i) {
        const double rate = Arrondit(taux[i], 2);
        t.TVA[i] = Arrondit(t.HTNet[i] * rate / 100.0, dec);
        t.TVAEuro[i] = Arrondit(t.HTNetEuro[i] * rate / 100.0, dec);
    }
    t.TvaReelle = Arrondit(sum(t.TVA), dec);
    t.TvaReelleEuro = Arrondit(sum(t.TVAEuro), dec);
    // `TvaReelle` keeps the computed VAT even when a forced total changes `TotalTVA` below.
    t.TotalTVA = t.TvaReelle;
    t.TotalTVAEuro = t.TvaReelleEuro;

    if (in.deferredVat) {
        const double net = in.CalculEuro ? t.TotalHTNetEuro : t.TotalHTNet;
        const double computed = in.CalculEuro ? t.TvaReelleEuro : t.TvaReelle;
        // With a net of 100.00 and computed VAT of 19.60, a forced total of 119.63 gives 19.63,
        // which is accepted. A total of 119.70 is 0.10 away, so the computed VAT stays and the
        // forced total has no effect.
        const double kept = Arrondit(in.forcedTotalInclVat - net, dec);
        if (std::fabs(kept - computed) <= kVatTolerance + 1e-9) {
            t.TotalTVA = in.CalculEuro ? cur.toFranc(kept) : kept;
            t.TotalTVAEuro = in.CalculEuro ? kept : cur.toEuro(kept);
            AjusteVentilation(t.TotalTVA, t.TVA, dec);
            AjusteVentilation(t.TotalTVAEuro, t.TVAEuro, dec);
        }
    }
    t.TotalTTC = Arrondit(t.TotalHTNet + t.TotalTVA, dec);
    t.TotalTTCEuro = Arrondit(t.TotalHTNetEuro + t.TotalTVAEuro, dec);
}

// Within this of what the estimate leaves, an invoice completes its series:
// the rounding of each invoice's share is all that differs.
constexpr double kChainTolerance = 0.05;

bool near(const ParCodeTva& a, const ParCodeTva& b)
{
    // Codes are compared one by one, so opposite differences on two codes do not cancel out.
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > kChainTolerance + 1e-9)
            return false;
    return true;
}

// The invoice that completes a progress series bills what its estimate
// leaves, by VAT code: rounding each invoice's VAT on its own share would
// make the series differ from the estimate by a cent or two. A net that
// differs goes into the last footer line, so that the page still adds up.
void closeSeries(TotauxDocument& t, ChainRemainder r, const FooterInput& in, const Currency& cur, int dec)
{
    // Amounts in different currencies cannot be compared to the cent, and a document with a forced
    // total keeps that total.
    if (r.CalculEuro != in.CalculEuro || in.deferredVat)
        return;
    // Rounded first, so that the equality test below compares amounts at the same precision.
    for (int i = 0; i < 6; ++i) {
        r.HTNet[i] = Arrondit(r.HTNet[i], dec);
        r.TVA[i] = Arrondit(r.TVA[i], dec);
    }
    ParCodeTva& net = in.CalculEuro ? t.HTNetEuro : t.HTNet;
    ParCodeTva& vat = in.CalculEuro ? t.TVAEuro : t.TVA;
    // Too large a gap means that the invoice does not complete the series; equal figures leave
    // nothing to correct.
    if (!near(net, r.HTNet) || !near(vat, r.TVA) || (net == r.HTNet && vat == r.TVA))
        return;
    const double ecart = Arrondit(sum(r.HTNet) - sum(net), dec);
    if (ecart != 0) {
        int last = t.NbPostes - 1;
        // Finds the last line with an amount in the document's currency. If the remainder is
        // 333.34 and the net 333.33, a last line of -10.00 becomes -9.99.
        while (last >= 0 && (in.CalculEuro ? t.Postes[last].MontantEuro : t.Postes[last].Montant) == 0)
            --last;
        // Leaves before anything is written, so the document keeps its computed figures.
        if (last < 0)
            return;
        FooterLine& p = t.Postes[last];
        (in.CalculEuro ? p.MontantEuro : p.Montant) += ecart;
        if (in.CalculEuro)
            p.Montant = cur.toFranc(p.MontantEuro);
        else
            p.MontantEuro = cur.toEuro(p.Montant);
    }
    // `net` and `vat` are references, so these assignments change the document's own arrays.
    net = r.HTNet;
    vat = r.TVA;
    ParCodeTva& otherNet = in.CalculEuro ? t.HTNet : t.HTNetEuro;
    ParCodeTva& otherVat = in.CalculEuro ? t.TVA : t.TVAEuro;
    for (int i = 0; i < 6; ++i) {
        otherNet[i] = in.CalculEuro ? cur.toFranc(net[i]) : cur.toEuro(net[i]);
        otherVat[i] = in.CalculEuro ? cur.toFranc(vat[i]) : cur.toEuro(vat[i]);
    }
    t.TotalHTNet = Arrondit(sum(t.HTNet), dec);
    t.TotalHTNetEuro = Arrondit(sum(t.HTNetEuro), dec);
    t.TvaReelle = t.TotalTVA = Arrondit(sum(t.TVA), dec);
    t.TvaReelleEuro = t.TotalTVAEuro = Arrondit(sum(t.TVAEuro), dec);
    t.TotalTTC = Arrondit(t.TotalHTNet + t.TotalTVA, dec);
    t.TotalTTCEuro = Arrondit(t.TotalHTNetEuro + t.TotalTVAEuro, dec);
}

} // namespace

void applyFooterAndVat(TotauxDocument& t, const FooterInput& in, const CalculationContext& contexte)
{
    const int dec = contexte.settings.DecPTot;
    // A missing or negative rate becomes 1, which avoids a division by zero and makes both
    // currencies equal.
    const double rate = contexte.settings.TauxEuro > 0 ? contexte.settings.TauxEuro : 1.0;
    const Currency cur{rate, dec};

    // A coefficient of 1.05 is shown as 5 %.
    t.Actua = Arrondit((in.coefficient - 1) * 100.0, 4);
    t.NetBase = t.TotalHT;
    t.NetBaseEuro = t.TotalHTEuro;
    t.HTBase = t.HT;
    t.HTBaseEuro = t.HTEuro;
    // Reset even without a previous invoice, so that no earlier deduction remains.
    t.HTPrec = t.HTPrecEuro = 0;
    t.HTPrecCode = {};
    t.HTPrecCodeEuro = {};
    if (in.previous)
        deductPrevious(t, *in.previous, cur, dec);

    valueFooterLines(t, in, cur, dec);
    spreadFooterLines(t, in.CalculEuro, dec);
    computeVat(t, in, contexte.Taux, cur, dec);
    if (in.previous && in.previous->reste)
        closeSeries(t, *in.previous->reste, in, cur, dec);
}
