/*
 * Breaks a section or work down into supplies, labour and equipment for display, and scales its
 * times when one is typed over. detailSource() gathers the sums by kind and the line's own
 * figures, which detailFigures() then scales, rounds and reconciles. On the way back,
 * timeScaling() turns a typed time into ratios and scaleBlockTimes() applies them to the document.
 */
#include "documents/sidefigures/WorkDetail.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/engine/AjusteVentilation.h"
#include "documents/engine/TotaliseBloc.h"

namespace body {

namespace {

// Each kind times the factor and rounded, then spread so that the three
// make the line's own figure.
std::array<double, 3> spread(const std::array<double, 3>& parType, double ligne, double facteur, int dec)
{
    std::array<double, 3> v{};
    for (std::size_t k = 0; k < 3; ++k)
        v[k] = Arrondit(parType[k] * facteur, dec);
    // Rounding each kind alone can miss the line by a unit of the last decimal: three times 3.333
    // gives 9.99 at two decimals against a line of 10.00.
    AjusteVentilation(Arrondit(ligne * facteur, dec), v, dec);
    for (double& x : v)
        x = Arrondit(x, dec);
    return v;
}

} // namespace

DetailSource detailSource(const BodyDocument& doc, int ligne)
{
    CalculationContext contexte;
    contexte.Taux = doc.rates();
    contexte.settings = documentSettings();
    TotauxBloc t;
    // The engine gets ligne - 1 with the whole list, while line() takes ligne itself.
    TotaliseBloc(doc.store().lines(), ligne - 1, contexte, t);
    const LigneDocument& l = doc.store().line(ligne);
    DetailSource s;
    for (std::size_t k = 0; k < 3; ++k) {
        s.deb[k] = t.Deb[k];
        s.pr[k] = t.Pr[k];
        s.pv[k] = t.Pv[k];
        s.temps[k] = t.Temps[k];
    }
    s.lineDeb = l.Prix.Deb;
    s.linePr = l.Prix.Pr;
    s.linePv = doc.dossierEuro() ? l.Prix.PvEuro : l.Prix.Pv;
    s.lineTemps = l.Temps;
    s.qte = l.Qte;
    return s;
}

DetailFigures detailFigures(const DetailSource& s, bool total, const DetailDecimals& d)
{
    const double q = s.qte;
    const double facteur = total ? q : 1;
    const int dec = total ? d.total : d.pu;
    DetailFigures f;
    f.deb = spread(s.deb, s.lineDeb, facteur, dec);
    f.pr = spread(s.pr, s.linePr, facteur, dec);
    f.pv = spread(s.pv, s.linePv, facteur, dec);
    const double somme = f.pv[0] + f.pv[1] + f.pv[2];
    // The shares divide by the sum of the adjusted kinds; a zero sum leaves them all at 0.
    for (std::size_t k = 0; k < 3; ++k)
        f.part[k] = somme != 0 ? Arrondit(f.pv[k] / somme * 100, 2) : 0;
    f.totalDeb = Arrondit(s.lineDeb * facteur, dec);
    f.totalPr = Arrondit(s.linePr * facteur, dec);
    f.totalPv = Arrondit(s.linePv * facteur, dec);

    // Times for the whole quantity, labour and equipment making the line's
    // time less what its supplies take themselves.
    const double tempsLigne = Arrondit(s.lineTemps * q, 2);
    // With 1.5 for one unit, 0.25 of it on supplies, and a quantity of 4, the line takes 6,
    // supplies 1, and labour and equipment are fitted to 5.
    std::array<double, 2> temps{Arrondit(s.temps[1] * q, 2), Arrondit(s.temps[2] * q, 2)};
    AjusteVentilation(Arrondit(tempsLigne - Arrondit(s.temps[0] * q, 2), 2), temps, 2);
    // Unit times are divided back from the adjusted totals; a zero quantity keeps a divisor of 1.
    const double facteurTemps = total || q == 0 ? 1 : q;
    f.tempsMO = Arrondit(temps[0] / facteurTemps, 2);
    f.tempsMat = Arrondit(temps[1] / facteurTemps, 2);
    f.totalTemps = Arrondit(tempsLigne / facteurTemps, 2);
    f.qte = Arrondit(q, d.qte);
    return f;
}

TimeScaling timeScaling(TimeField champ, double ancien, double nouveau, bool tempsMateriel)
{
    // The ratio is the relative change, not a multiplier: 8 to 6 gives -0.25. From a time of 0 it
    // is 1, whatever was typed.
    const double ratio = ancien != 0 ? (nouveau - ancien) / ancien : 1;
    TimeScaling r;
    if (champ != TimeField::Equipment)
        r.labour = ratio;
    if (champ != TimeField::Labour && tempsMateriel)
        r.equipment = ratio;
    return r;
}

bool scaleBlockTimes(BodyDocument& doc, int ligne, const TimeScaling& ratios)
{
    if (!ratios.any() || doc.readOnly() || ligne < 1 || ligne > doc.store().count())
        return false;
    // Copied before the recalculation, because lineChanged() needs the line as it stood.
    const LigneDocument avant = doc.store().line(ligne);
    Propagation p;
    p.ratioQteMO = ratios.labour;
    p.ratioQteMat = ratios.equipment;
    RecalculeBloc(doc, ligne, nullptr, p);
    doc.setModified(true);
    lineChanged(doc, ligne, 0, std::nullopt, true, &avant);
    return true;
}

} // namespace body
