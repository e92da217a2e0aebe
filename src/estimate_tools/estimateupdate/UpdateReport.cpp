/*
 * Turns the totals of each estimate before and after the update into report columns and into
 * answers for the print engine. Both paths get their margin from margeRapport, which first brings
 * cost and net total into one currency. The printed list is driven by calls to answer: value
 * requests advance the current row, and heading requests read fields from a row without moving it.
 */
#include "estimate_tools/estimateupdate/UpdateReport.h"

#include "company/format/ValueFormat.h"
#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "printing/engine/EditionCaller.h"

namespace estimateupdate {

namespace {

QString montant(double valeur, bool euro)
{
    return FormateValeurEdition(valeur, decimalSettings().formatTotal)
        + (euro ? QStringLiteral(" E") : QStringLiteral(" F"));
}

QString pourCent(double marge)
{
    return FormateValeurEdition(marge, QStringLiteral("#,0.00;;#"));
}

double marge(const LigneRapport& l, const Totaux& t)
{
    return margeRapport(t, l.calculEuro, l.dossierEuro, documentSettings().TauxEuro, documentSettings().DecPTot);
}

} // namespace

double margeRapport(const Totaux& t, bool calculEuro, bool dossierEuro, double tauxEuro, int decimalesTotal)
{
    // An estimate with no net total has no margin to speak of, and the division below needs a
    // nonzero total.
    if (t.ht == 0)
        return 0;
    double cout = t.pr;
    // The cost is in the estimate's currency, the net total in that of the calculation. A cost of
    // 100 euros against 1000 francs becomes 655.96 francs, a margin of 34.40. A zero rate skips
    // the conversion.
    if (calculEuro != dossierEuro && tauxEuro != 0)
        cout = Arrondit(dossierEuro ? cout * tauxEuro : cout / tauxEuro, decimalesTotal);
    return Arrondit((t.ht - cout) / t.ht * 100, 2);
}

QStringList colonnesRapport(const LigneRapport& l)
{
    QStringList c;
    c << l.code.trimmed() << l.libelle.trimmed() << QString() << QString();
    for (const Totaux* t : {&l.avant, &l.apres}) {
        // Costs and totals can carry different currency marks in one row. The six figures come
        // before the update, then after it, which makes 16 columns with the code, the label and
        // two blanks.
        c << montant(t->deb, l.dossierEuro) << montant(t->pr, l.dossierEuro) << montant(t->ht, l.calculEuro)
          << montant(t->tva, l.calculEuro) << montant(t->ttc, l.calculEuro) << pourCent(marge(l, *t));
    }
    return c;
}

QStringList titresMode(int mode)
{
    static const char* const titres[kModesRapport][2] = {
        {"Déboursé précédent", "Déboursé actualisé"},     {"Prix revient précédent", "Prix revient actualisé"},
        {"H.T. Net précédent", "H.T. Net actualisé"},     {"Total TVA précédent", "Total TVA actualisé"},
        {"Total TTC précédent", "Total TTC actualisé"},   {"% Marge précédente", "% Marge actualisée"},
    };
    // An out-of-range mode takes the nearest pair of titles.
    const int m = qBound(0, mode, kModesRapport - 1);
    return {QString::fromUtf8(titres[m][0]), QString::fromUtf8(titres[m][1])};
}

QVariant ReportPrintAnswers::champ(const LigneRapport& l, int numero) const
{
    if (numero == 13)
        return l.libelle;
    if (numero < 1 || numero > 12)
        return QVariant();
    // Fields 1 to 6 are the figures before, 7 to 12 the same ones after: 10 gives (10 - 1) % 6 =
    // 3, the margin after the update. The margin comes fourth here but last in colonnesRapport.
    const Totaux& t = numero <= 6 ? l.avant : l.apres;
    switch ((numero - 1) % 6) {
    case 0: return t.deb;
    case 1: return t.pr;
    case 2: return t.ht;
    case 3: return marge(l, t);
    case 4: return t.tva;
    default: return t.ttc;
    }
}

QVariant ReportPrintAnswers::answer(int msg, const QVariantList& arg)
{
    using namespace printing;
    switch (msg) {
    case kCallCopyStart:
    case kCallCopyEnd:
        // Back before the first row, so that every copy lists the estimates from the start.
        courante_ = -1;
        return QVariant();
    case kCallValue: {
        const QString demande = arg.value(0).toString().trimmed().toUpper();
        if (demande != QLatin1String("CODECOURANT") && demande != QLatin1String("CODEDEVIS"))
            return QVariant();
        // Each request moves on one row, and the position stops just past the end: two estimates
        // answer their two codes, then "_VIDE" however often it is asked.
        if (courante_ < int(lignes_.size()))
            ++courante_;
        return courante_ < int(lignes_.size()) ? QVariant(lignes_[courante_].code.trimmed())
                                               : QVariant(QStringLiteral("_VIDE"));
    }
    case kCallHeading: {
        // The row of the code the layout's list stands on, else the current one.
        int rangee = courante_;
        const QString code = arg.value(1).toString().trimmed();
        if (!code.isEmpty())
            for (int i = 0; i < lignes_.size(); ++i)
                if (lignes_[i].code.trimmed() == code) {
                    rangee = i;
                    break;
                }
        // Covers a heading asked before the first value or after the last one, when no code
        // matched either.
        if (rangee < 0 || rangee >= int(lignes_.size()))
            return QVariant();
        return champ(lignes_[rangee], arg.value(0).toInt());
    }
    default:
        return QVariant();
    }
}

} // namespace estimateupdate
