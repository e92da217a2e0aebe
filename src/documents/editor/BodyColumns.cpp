/*
 * Describes the columns of the body grid as a table of titles, display formats, entry formats and
 * the line types closed to typing. bodyColumns builds it from the current decimal settings and the
 * given context, so a change in either needs a fresh call; editableOn and entryFormatOn then
 * answer for one column and one line type.
 */
#include "documents/editor/BodyColumns.h"

#include "company/settings/DecimalSettings.h"

namespace body {

bool ColumnDescription::editableOn(QChar type) const
{
    // Both marks must be tested before the search below, which would take "0" or "1" for a line
    // type. With the list "SE", type S is refused and A accepted; an empty list accepts every
    // type.
    if (nonEditable == QLatin1String("0"))
        return false;
    if (nonEditable == QLatin1String("1"))
        return true;
    return !nonEditable.contains(type);
}

QString ColumnDescription::entryFormatOn(QChar type) const
{
    if (numero == kDesignationColumn && type == u'T')
        return formatSaisie + QStringLiteral(";R");
    return formatSaisie;
}

std::vector<ColumnDescription> bodyColumns(const ColumnContext& c)
{
    const DecimalSettings& d = decimalSettings();
    const QString pu = d.unitPriceFormat;
    const QString qte = d.quantityFormat;
    const QString total = d.formatTotal;
    const QString taux4 = QStringLiteral("0.0000;; ");
    const QString deux = QStringLiteral("#,0.00;; ");
    const QString prix = QStringLiteral("8.P;>0;B");
    const QString tous = QStringLiteral("0");
    const QString suites = QStringLiteral("SE\u00D6\u00F6"); // subtotals and continuation lines
    // Time is closed on F, on the blank type and on suites. A joins them unless tempsMateriel is
    // set, so an A line takes a time only with that flag on.
    const QString tempsNon = suites + QStringLiteral("F ") + (c.tempsMateriel ? QString() : QStringLiteral("A"));

    // suites starts with S and mid(1) drops it: column 22 thereby stays open on S, while column 20
    // closes S again through its own "SMAo". The entries stand in the order of numero.
    std::vector<ColumnDescription> colonnes = {
        {1, QStringLiteral("Réf.;Référence"), {}, false, QStringLiteral("20;R;M;S"), QStringLiteral("T") + suites},
        {2, QStringLiteral("Num.;Numérotation"), {}, false, QStringLiteral("20;S"), tous},
        {3, QStringLiteral("Désignation"), {}, false, QStringLiteral("100"), QStringLiteral("1")},
        {4, QStringLiteral("Unité"), {}, false, QStringLiteral("3;m"), suites},
        {5, QStringLiteral("Déb.;Déboursé"), pu, true, QStringLiteral("8.P;B;>0"), QStringLiteral("TOo") + suites},
        {6, QStringLiteral("% Fg;% F.G."), taux4, true, QStringLiteral("3.4;>0;B"), suites},
        {7, QStringLiteral("P.R.;Prix Revient"), pu, true, prix, suites},
        {8, QStringLiteral("% Ben;% Benéfice"), taux4, true, QStringLiteral("3.4;B"), suites},
        {9, QStringLiteral("Coef.;Coefficient"), QStringLiteral("0.000000;; "), true, QStringLiteral("3.6;B;>0"),
         QStringLiteral("TOo") + suites},
        {10, QStringLiteral("P.V.;Prix Vente"), pu, true, prix, suites},
        {11, QStringLiteral("PV E.;Prix Vente Euro"), pu, true, prix, suites},
        {12, QStringLiteral("PV N.;Prix Vente Net"), pu, true, prix, tous},
        {13, QStringLiteral("PV NE.;P.V. Net Euro"), pu, true, prix, tous},
        {14, QStringLiteral("Qté;Quantité"), qte, true, QStringLiteral("6.Q;B"), suites},
        {15, QStringLiteral("Mont.;Montant Net"), total, true, QStringLiteral("10.T;B"), tous},
        {16, QStringLiteral("Mt. E.;Montant Euro"), total, true, QStringLiteral("10.T;B"), tous},
        {17, QStringLiteral("% Mrg;% Marge"), deux, true, QStringLiteral("3.2;B"), tous},
        {18, QStringLiteral("Temps"), deux, true, QStringLiteral("8.2;B"), tempsNon},
        {19, QStringLiteral("Tva"), QStringLiteral("#;; "), false, c.listeTva + QStringLiteral(";@1"), suites},
        {20, QStringLiteral("F/SsT;Fourn./Ss-trait."), {}, false, QStringLiteral("8;M;R;S"), QStringLiteral("SMAo") + suites.mid(1)},
        {21, QStringLiteral("Cpt.;Compte"), {}, false, c.lienComptable ? QStringLiteral("7;F;R") : QStringLiteral("7;F"),
         QStringLiteral("TOo") + suites},
        {22, QStringLiteral("Com.;Commentaire"), {}, false, QStringLiteral("100"), suites.mid(1)},
    };
    // Appended last, so numbers 1 to 22 mean the same for both kinds of document. 23 and 24 are
    // closed on every line; 25 takes an entry outside suites.
    if (c.facture) {
        colonnes.push_back({23, QStringLiteral("Qté O.;Qté Origine"), qte, true, QStringLiteral("6.Q;B"), tous});
        colonnes.push_back({24, QStringLiteral("P.V.O.;P.V. Origine"), pu, true, prix, tous});
        colonnes.push_back({25, QStringLiteral("% Avt;% Avancement"), deux, true, QStringLiteral("3.2;B;>0"), suites});
    }
    return colonnes;
}

} // namespace body
