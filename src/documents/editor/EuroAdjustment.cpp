/*
 * Adds or adjusts one settlement line so that the document moves by a given amount, then
 * recomputes the blocks and the subtotals. The line is recognised by its wording, searching
 * upwards from the last filled line, so a second call changes it instead of adding another. Its
 * amount is held as a quantity of 1 or -1 with prices that are not negative.
 */
#include "documents/editor/EuroAdjustment.h"

#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/editor/StoredLines.h"
#include "documents/editor/SubtotalFigures.h"

#include <cmath>

namespace body {

namespace {

const QString& sectionText()
{
    static const QString t = QStringLiteral("Solde de facturation");
    return t;
}

// Serves both as the text written and as the prefix searched for, so a changed wording would no
// longer find lines already in documents.
const QString& lineText()
{
    static const QString t = QStringLiteral("Régularisation sur conversion en Euro de l'affaire établie en Francs");
    return t;
}

int findAdjustment(const LineStore& store, int derniere)
{
    // The whole designation is compared, since the wording may be wrapped over several lines.
    for (int n = derniere; n >= 1; --n)
        if (store.line(n).Type == u' ' && designationText(store, n).startsWith(lineText(), Qt::CaseInsensitive))
            return n;
    return 0;
}

// A signed amount in the currency of calculation: quantity ±1 and the
// same price in both currencies, cost and sale, net at the price.
void setAmount(LigneDocument& l, double montant, const RecalculSettings& s)
{
    // A rate of zero or below is replaced by 1, which keeps the division defined.
    const double taux = s.tauxEuro > 0 ? s.tauxEuro : 1;
    const double a = std::fabs(montant);
    // Only the converted currency is rounded here. With a rate of 6.55957 and calculation in
    // francs, -655.957 gives quantity -1, a franc price of 655.957 and a euro price of 100.
    const double euro = s.calculEuro ? a : Arrondit(a / taux, s.decPU);
    const double franc = s.calculEuro ? Arrondit(a * taux, s.decPU) : a;
    l.Qte = montant < 0 ? -1 : 1;
    LinePrices& p = l.Prix;
    p.Deb = p.Pr = s.dossierEuro ? euro : franc;
    p.Fg = p.Ben = 0;
    p.coef = p.Deb != 0 ? 1 : 0;
    p.Pv = p.PvNet = franc;
    p.PvEuro = p.PvNetEuro = euro;
    l.Tva = static_cast<quint8>(TauxTvaDefaut());
    l.Avt = 100;
}

} // namespace

int MajRegulEuro(BodyDocument& doc, double Ecart)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    LineStore& store = doc.store();
    const RecalculSettings s = recalculSettings(doc);
    const int derniere = lastFilledLine(store);
    int n = findAdjustment(store, derniere);
    if (n != 0) {
        // What the line adds now, in the currency of calculation, moves by the difference.
        const LigneDocument& l = store.line(n);
        const double actuel = l.Qte * (s.calculEuro ? l.Prix.PvNetEuro : l.Prix.PvNet);
        // A line at quantity -1 and net price 50 counts as -50; a difference of 80 makes it 30, so
        // its quantity turns to 1.
        setAmount(store.at(n), Arrondit(actuel + Ecart, s.decPU), s);
    } else {
        const int tranche = InsereTranche(store, derniere + 1, 1, s);
        if (tranche == 0)
            return 0;
        ReformeDesignation(doc, tranche, sectionText());
        n = store.OpereLigne(kInsertAfter, tranche);
        LigneDocument& l = store.at(n);
        l.Type = u' ';
        l.NivOuv = 0;
        l.Unite.clear();
        l.Drapeaux.NonEdit = false;
        l.Compte = QStringLiteral("75800000");
        setAmount(l, Ecart, s);
        // Comes after the type, level and flags are set, because the continuation lines it may add
        // copy them from this line.
        ReformeDesignation(doc, n, lineText());
    }
    doc.redraw().markLines(n, n);
    doc.setModified(true);
    recalculeBloc(store, kWholeDocument, {}, s, &doc.redraw());
    RecalculeSousTotaux(store, s.decPTot);
    return n;
}

} // namespace body
