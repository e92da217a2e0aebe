/*
 * Computes the amount a journal layout asks for by number. The code is first split into a row and
 * a currency, the row is computed from the invoice's own figures, and enDevise then converts and
 * rounds it. Sales and purchases number their codes differently but share that last step.
 */
#include "parties/journals/MontantsJournal.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"

#include <optional>

namespace journals {

namespace {

// The order counts: codeAchat casts 0, 1 and 2 to these values.
enum class Devise { Societe, Euro, Franc };

struct CodeMontant {
    int montant;   // row of the journal's table of amounts
    Devise devise;
};

// Code 5 gives row 2 in the company's currency, 16 gives row 8, and 103 gives row 3 in euros. Even
// codes up to 14 give nothing.
std::optional<CodeMontant> codeVente(int code)
{
    if (code >= 1 && code <= 13 && code % 2 == 1)
        return CodeMontant{(code - 1) / 2, Devise::Societe};
    if (code >= 15 && code <= 17)
        return CodeMontant{code - 8, Devise::Societe};
    if (code >= 100 && code <= 109)
        return CodeMontant{code - 100, Devise::Euro};
    if (code >= 200 && code <= 209)
        return CodeMontant{code - 200, Devise::Franc};
    return std::nullopt;
}

// Three blocks of four, one per currency: code 7 gives row 2 (6 % 4) in euros (6 / 4 = 1).
std::optional<CodeMontant> codeAchat(int code)
{
    if (code < 1 || code > 12)
        return std::nullopt;
    return CodeMontant{(code - 1) % 4, static_cast<Devise>((code - 1) / 4)};
}

// Converts only when the document is kept in the other currency: at a rate of 6.5, 650 francs
// become 100 euros. Company amounts are rounded in each case, euro and franc amounts only when
// converted.
double enDevise(double montant, Devise devise, bool documentEuro, const MonnaieSociete& m)
{
    switch (devise) {
    case Devise::Societe:
        if (documentEuro != m.euro)
            montant = m.euro ? montant / m.taux : montant * m.taux;
        return Arrondit(montant, m.decimales);
    case Devise::Euro:
        return documentEuro ? montant : Arrondit(montant / m.taux, m.decimales);
    case Devise::Franc:
        return documentEuro ? Arrondit(montant * m.taux, m.decimales) : montant;
    }
    return montant;
}

// With 100 net, 20 tax, 120 in total, a deposit of 30 and 5 % retained, the retentions are 5, 1
// and 6; row 4 is 20 - (6 - 5) = 19 and row 6 is 120 - 30 - 6 = 84.
double montantVente(const FactureVente& f, int rang)
{
    const double rgNet = f.TotalHTNet * f.RG / 100;
    const double rgTtc = f.TotalTTC * f.RG / 100;
    const double rgTva = (f.TotalTTC - f.TotalHTNet) * f.RG / 100;
    const double signe = f.Avoir ? -1 : 1;
    switch (rang) {
    case 7: return signe * f.TotalHTNet;
    case 8: return signe * f.TotalTVA;
    case 9: return signe * f.TotalTTC;
    default: break;
    }
    // A credit note holds no retention.
    if (f.Avoir)
        return 0;
    switch (rang) {
    case 0: return rgNet;
    case 1: return rgTva;
    case 2: return rgTtc;
    case 3: return f.TotalHTNet - rgNet;
    case 4: return f.TotalTVA - (rgTtc - rgNet);
    case 5: return f.TotalTTC - rgTtc;
    case 6: return f.TotalTTC - f.Acompte - rgTtc;
    default: return 0;
    }
}

} // namespace

MonnaieSociete monnaieCourante()
{
    const CompanyParameters& p = companyParameters();
    // The rate serves as a divisor, so zero or less is replaced by 1.
    return {p.TauxEuro > 0 ? p.TauxEuro : 1, p.DossierEuro, decimalSettings().total};
}

double MontantVente(const FactureVente& facture, int code, const MonnaieSociete& monnaie)
{
    const auto c = codeVente(code);
    if (!c)
        return 0;
    double montant = montantVente(facture, c->montant);
    // Row 1 is a computed percentage, and enDevise would return it unrounded when no conversion is
    // needed.
    if (c->montant == 1 && c->devise != Devise::Societe)
        montant = Arrondit(montant, monnaie.decimales);
    return enDevise(montant, c->devise, facture.CalculEuro, monnaie);
}

double MontantAchat(const FactureAchat& facture, int code, const MonnaieSociete& monnaie)
{
    const auto c = codeAchat(code);
    if (!c)
        return 0;
    const double montants[] = {facture.TotalHT, facture.TotalTVA, facture.TotalTTC, facture.TotalNet};
    // A credit note turns each purchase amount negative.
    const double montant = (facture.Avoir ? -1 : 1) * montants[c->montant];
    return enDevise(montant, c->devise, facture.CalculEuro, monnaie);
}

} // namespace journals
