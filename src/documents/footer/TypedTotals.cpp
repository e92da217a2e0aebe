#include "documents/footer/TypedTotals.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"

#include <cmath>

namespace {

const char* const kBaseNulle = "!#Ce document n'a aucun prix à actualiser :@son total avant actualisation est nul.";

// The net before footer lines the typed total asks for, in the display
// currency, the previous invoices not included.
double targetOf(TypedTotal champ, double saisi, const FooterFigures& f, bool euro)
{
    switch (champ) {
    case TypedTotal::MontantActua:
        return f.avantActua.in(euro) - f.precedent.in(euro) + saisi;
    case TypedTotal::TotalHT:
    case TypedTotal::TotalHTNet:
        return saisi;
    case TypedTotal::TotalTTC: {
        const double ttc = f.totalTTC.in(euro);
        return ttc == 0 ? 0.0 : f.totalHTNet.in(euro) * saisi / ttc;
    }
    case TypedTotal::PourcentActua:
        break;
    }
    return 0;
}

TypedTotalOutcome refused(const QString& text)
{
    TypedTotalOutcome o;
    o.refus = text;
    o.titre = QStringLiteral("Attention");
    return o;
}

} // namespace

TypedTotalOutcome typedTotal(TypedTotal champ, double saisi, const FooterFigures& f, bool euro)
{
    const DocumentSettings& s = documentSettings();
    const int dec = s.DecPTot;
    const double rate = s.TauxEuro > 0 ? s.TauxEuro : 1.0;
    const double base = f.avantActua.in(euro);
    // A document of text lines only, or of prices all at 0, has nothing a
    // percentage could scale.
    if (base == 0)
        return refused(QString::fromUtf8(kBaseNulle));

    double cible = 0;
    double pourcent = 0;
    if (champ == TypedTotal::PourcentActua) {
        pourcent = Arrondit(saisi, 4);
        cible = Arrondit(base * (1 + pourcent / 100.0), dec);
    } else {
        cible = Arrondit(targetOf(champ, saisi, f, euro) + f.precedent.in(euro), dec);
        pourcent = Arrondit((cible - base) / base * 100.0, 4);
    }
    // Checked on the computed value: a doubled total is refused, not let
    // through as 99.9999 %.
    if (std::fabs(pourcent) >= 100)
        return refused(QStringLiteral("!#Le montant saisi implique une")
                       + (pourcent > 0 ? QStringLiteral("@majoration") : QStringLiteral("@minoration"))
                       + QStringLiteral(" trop importante."));

    Actualisation a;
    a.coefficient = 1 + pourcent / 100.0;
    if (champ != TypedTotal::PourcentActua) {
        a.pvForce = euro ? Arrondit(cible * rate, dec) : cible;
        a.pvForceEuro = euro ? cible : Arrondit(cible / rate, dec);
    }
    a.gardeTTC = champ == TypedTotal::TotalTTC
                 || Arrondit(f.totalTVA.in(euro), dec) != Arrondit(f.tvaReelle.in(euro), dec);
    if (champ == TypedTotal::TotalTTC)
        a.ttcSaisi = euro ? Montant{Arrondit(saisi * rate, dec), saisi} : Montant{saisi, Arrondit(saisi / rate, dec)};
    TypedTotalOutcome o;
    o.demande = a;
    return o;
}
