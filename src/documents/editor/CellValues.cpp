/*
 * Computes what the grid shows for one line, from the line and a CellContext alone.
 * ValeursCellules fills the array by column number, taking amounts from lineAmounts, the margin
 * from lineMargin and the progress only if progressShown agrees. Values stay unformatted here,
 * apart from the rounding of amounts and margin.
 */
#include "documents/editor/CellValues.h"

#include "core/format/Arrondit.h"
#include "documents/editor/LineTypes.h"

namespace body {

namespace {

// Only the end is trimmed, so spaces that indent a designation survive.
QString trimRight(const QString& s)
{
    int n = static_cast<int>(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

LineAmounts lineAmounts(const LigneDocument& ligne, const CellContext& c)
{
    const int dec = c.decimalesTotal;
    // A zero or negative rate becomes 1, which keeps the division below defined.
    const double taux = c.tauxEuro > 0 ? c.tauxEuro : 1;
    LineAmounts m;
    // The second currency comes from the rounded first one, so the two displayed amounts agree: at
    // 6.55957, 10.00 euros give 65.60 francs, and 100.00 francs give 15.24 euros.
    if (c.calculEuro) {
        m.euros = Arrondit(ligne.Prix.PvNetEuro * ligne.Qte, dec);
        m.francs = Arrondit(m.euros * taux, dec);
    } else {
        m.francs = Arrondit(ligne.Prix.PvNet * ligne.Qte, dec);
        m.euros = Arrondit(m.francs / taux, dec);
    }
    return m;
}

double lineMargin(const LigneDocument& ligne, const CellContext& c)
{
    const double net = c.dossierEuro ? ligne.Prix.PvNetEuro : ligne.Prix.PvNet;
    if (net == 0)
        return 0;
    // A net price of 120 with a cost price of 90 gives 25; a cost above the net price gives a
    // negative margin.
    return Arrondit((net - ligne.Prix.Pr) / net * 100, 2);
}

bool progressShown(const LigneDocument& ligne, const CellContext& c)
{
    const QChar t = ligne.Type;
    if (t == kSubtotal || isContinuation(t))
        return false;
    // Both must be zero to hide the progress; an original quantity without a price still shows it.
    if (ligne.QteOrig == 0 && ligne.PvOrig == 0)
        return false;
    if (isComponent(t, ligne.NivOuv) && !c.avancementComposantes)
        return false;
    // A free line needs an amount in at least one currency to show progress.
    if (t == u' ') {
        const LineAmounts m = lineAmounts(ligne, c);
        if (m.francs == 0 && m.euros == 0)
            return false;
    }
    return true;
}

CellValues ValeursCellules(const LigneDocument& l, const CellContext& c)
{
    CellValues v;
    const LineAmounts m = lineAmounts(l, c);
    v[1] = l.CodeElem.trimmed();
    v[2] = l.Numerotation;
    v[3] = trimRight(l.Libelle);
    v[4] = l.Unite;
    v[5] = l.Prix.Deb;
    v[6] = l.Prix.Fg;
    v[7] = l.Prix.Pr;
    v[8] = l.Prix.Ben;
    v[9] = l.Prix.coef;
    v[10] = l.Prix.Pv;
    v[11] = l.Prix.PvEuro;
    v[12] = l.Prix.PvNet;
    v[13] = l.Prix.PvNetEuro;
    v[14] = l.Type == kSubtotal ? 1.0 : l.Qte;
    v[15] = m.francs;
    v[16] = m.euros;
    v[17] = lineMargin(l, c);
    v[18] = l.Temps;
    v[19] = int(l.Tva);
    v[20] = l.FourSsTrait;
    v[21] = l.Compte;
    v[22] = l.Info;
    v[23] = l.QteOrig;
    v[24] = l.PvOrig;
    // When hidden, the entry stays an invalid QVariant, which displays as blank, whereas a stored
    // 0 would be a real value.
    if (progressShown(l, c))
        v[25] = l.Avt;
    v[26] = QString(l.Type);
    v[27] = int(l.NivTr);
    v[28] = int(l.NivOuv);
    v[29] = l.Prix.FgF;
    v[30] = l.Prix.FgMO;
    v[31] = l.Prix.FgMat;
    return v;
}

} // namespace body
