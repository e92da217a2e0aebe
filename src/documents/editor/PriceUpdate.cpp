/*
 * Brings a document's net total to a forced figure by repeated recomputations of the whole
 * document. MajCoeffActua sets the coefficient, wraps the document in a DocumentSearch and passes
 * it to seekNetTotal, whose loop works only through the NetTotalSearch interface. Subtotals and
 * footer information come last, from the lines the search settled on.
 */
#include "documents/editor/PriceUpdate.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/FooterInformation.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/SubtotalFigures.h"
#include "documents/engine/TotaliseDocument.h"

#include <cmath>
#include <limits>

namespace body {

namespace {

class DocumentSearch : public NetTotalSearch {
public:
    explicit DocumentSearch(BodyDocument& doc) : doc_(doc), s_(recalculSettings(doc))
    {
        contexte_.settings = documentSettings();
        contexte_.Taux = doc.rates();
    }

    void pass(std::optional<double> ecart) override
    {
        // A pass carries either the remainder or prixNets: deriving net prices from sale prices
        // again would wipe out what earlier passes had spread.
        Propagation p;
        if (ecart)
            p.resteNet = *ecart;
        else
            p.prixNets = true;
        recalculeBloc(doc_.store(), kWholeDocument, p, s_, &doc_.redraw());
    }
    double netTotal() const override
    {
        TotauxDocument t;
        TotaliseDocument(doc_.store().lines(), contexte_, t);
        return s_.calculEuro ? t.TotalHTEuro : t.TotalHT;
    }
    void keepNearest() override { nearest_ = doc_.store().lines(); }
    void restoreNearest() override
    {
        LineStore& store = doc_.store();
        for (int n = 1; n <= store.count() && n <= int(nearest_.size()); ++n)
            store.at(n) = nearest_[std::size_t(n - 1)];
        doc_.redraw().markLines(1, store.count());
    }

private:
    BodyDocument& doc_;
    RecalculSettings s_;
    CalculationContext contexte_;
    std::vector<LigneDocument> nearest_;
};

// The forced total in the currency the net prices lead in.
std::optional<double> forcedTotal(double PvForce, double PvForceEuro, bool calculEuro)
{
    // A non-zero franc total wins over the euro one. In euro calculation at 6.55957, 6559.57
    // francs becomes 1000.00.
    const DocumentSettings& d = documentSettings();
    const double taux = d.TauxEuro > 0 ? d.TauxEuro : 1;
    if (PvForce != 0)
        return calculEuro ? Arrondit(PvForce / taux, d.DecPTot) : PvForce;
    if (PvForceEuro != 0)
        return calculEuro ? PvForceEuro : Arrondit(PvForceEuro * taux, d.DecPTot);
    return std::nullopt;
}

} // namespace

NetTotalOutcome seekNetTotal(NetTotalSearch& document, std::optional<double> cible, int decPU)
{
    NetTotalOutcome o;
    document.pass(std::nullopt);
    o.passes = 1;
    if (!cible)
        return o;
    double plusProche = std::numeric_limits<double>::infinity();
    int passeProche = 0;
    std::optional<double> precedent;
    for (;;) {
        const double net = document.netTotal();
        // Gaps too small for a unit price count as reached: at 2 decimals, 0.004 becomes 0 and
        // ends the search.
        const double ecart = Arrondit(*cible - net, decPU);
        // On a tie the later pass is kept, which can spare the restore below.
        if (std::fabs(ecart) <= plusProche) {
            plusProche = std::fabs(ecart);
            passeProche = o.passes;
            o.ecart = ecart;
            document.keepNearest();
        }
        // A repeated gap means the last pass gained nothing. A net total of 100 sought at 250
        // stops at once, since 150 exceeds 100.
        if (ecart == 0 || std::fabs(ecart) > std::fabs(net) || (precedent && *precedent == ecart)
            || o.passes >= kActualisationPasses)
            break;
        precedent = ecart;
        document.pass(ecart);
        ++o.passes;
    }
    // The last pass may have moved away from the target; o.ecart already belongs to the pass
    // restored here.
    if (passeProche != o.passes)
        document.restoreNearest();
    return o;
}

PriceUpdateOutcome MajCoeffActua(BodyDocument& doc, const TotauxDocument& actuelles, double CoeffActua, double PvForce,
                                 double PvForceEuro, bool GardeTTC)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    doc.setActualisation(CoeffActua);
    // The search copies its settings when constructed, so the coefficient must be set before this
    // line.
    DocumentSearch recherche(doc);
    PriceUpdateOutcome o;
    o.recherche = seekNetTotal(recherche, forcedTotal(PvForce, PvForceEuro, doc.opening().FlagCalcEuro),
                               documentSettings().DecPU);
    // The block recomputation skips subtotal lines, so they are refreshed once prices are final.
    RecalculeSousTotaux(doc.store(), documentSettings().DecPTot);
    const bool facture = doc.opening().TypeDF.compare(QLatin1String("FACCLI"), Qt::CaseInsensitive) == 0;
    o.infos = CalculeInfosPied(doc, actuelles, doc.actualisation(), facture, GardeTTC);
    return o;
}

} // namespace body
