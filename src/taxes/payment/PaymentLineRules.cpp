/*
 * Holds the rules that tie the cells of a payment-terms line together. applyLineRules rewrites the
 * line in place from its payment type and returns which cells stay open; leaveCellError judges the
 * number of days and the due day without changing anything; copyLineToRecord hands the fields to
 * the record. All three work on the caller's TermsLine and keep no state of their own.
 */
#include "taxes/payment/PaymentLineRules.h"

#include "taxes/payment/ClsRgl.h"

namespace taxes {

namespace {

// These five letters are the accelerators in kCashMeans, so the two have to change together.
bool cashMeans(const QString& m)
{
    return m == QLatin1String("C") || m == QLatin1String("B") || m == QLatin1String("E") ||
           m == QLatin1String("P") || m == QLatin1String("V");
}

} // namespace

LineCells applyLineRules(TermsLine& l, const QString& moisEntierDefaut)
{
    LineCells cells;
    cells.modeChoices = QString::fromUtf8(kAllMeans);
    cells.njFormat = QStringLiteral("3.0;>1;B");
    const QString& t = l.typeP;
    if (t.isEmpty()) {
        // Without a type the line is blank except for its percentage, and the type can be chosen
        // only once that percentage is not zero.
        cells.type = l.pour != 0;
        l.modeP.clear();
        l.moisEntier.clear();
        l.nj = 0;
        l.jour = 0;
        cells.modeP = cells.moisEntier = cells.nj = cells.jour = false;
    } else if (t == QLatin1String("C")) {
        // A means kept from another type, such as L, is not in the cash list and falls back to C.
        if (!cashMeans(l.modeP))
            l.modeP = QStringLiteral("C");
        cells.modeChoices = QString::fromUtf8(kCashMeans);
        l.moisEntier = QStringLiteral("N");
        l.nj = 0;
        l.jour = 0;
        cells.moisEntier = cells.nj = cells.jour = false;
    } else {
        if (l.modeP.isEmpty())
            l.modeP = QStringLiteral("C");
        if (t == QLatin1String("D")) {
            l.moisEntier = QStringLiteral("O");
            cells.moisEntier = false;
            if (l.nj == 0)
                l.nj = 30;
        } else {
            if (l.moisEntier.isEmpty())
                l.moisEntier = moisEntierDefaut;
            // F accepts 0 days, so its zero is kept; N, L and M get 1 instead.
            if (t == QLatin1String("F"))
                cells.njFormat = QStringLiteral("3.0;>0;B");
            else if (l.nj == 0)
                l.nj = 1;
        }
        if (t == QLatin1String("L") || t == QLatin1String("M")) {
            if (l.jour == 0)
                l.jour = 1;
        } else {
            l.jour = 0;
            cells.jour = false;
        }
    }
    // Runs after the defaults so that they are rounded too: whole months go down to a multiple of
    // 30 but not under 30, so 75 gives 60 and 1 gives 30. A zero, possible for F, is left alone.
    if (l.moisEntier == QLatin1String("O") && l.nj != 0)
        l.nj = qMax(30, 30 * (l.nj / 30));
    return cells;
}

QString leaveCellError(const QString& column, const TermsLine& l)
{
    if (column == QLatin1String("NJ")) {
        // Zero passes this test, being a multiple of 30, and is caught by the next one unless the
        // type is F.
        if (l.moisEntier == QLatin1String("O") && l.nj % 30 != 0)
            return QStringLiteral("!#Vous avez défini un mode de calcul en mois entier.@"
                                  "Le nombre de jours saisis doit être un multiple de 30,"
                                  "@(Par exemple : 30, 60, 90...).");
        if (l.nj == 0 && l.typeP != QLatin1String("F"))
            return QStringLiteral("!#Vous devez définir le nombre de jour séparant la date@"
                                  "de facturation de la date de paiement.@"
                                  "Pour le type de paiement sélectionné (") +
                   l.typeP +
                   QStringLiteral("),@le nombre de jour ne peut être nul.@"
                                  "En pratique il est de 30, 60, 90 jours...");
    } else if (column == QLatin1String("JOUR") && l.jour == 0) {
        if (l.typeP == QLatin1String("L"))
            return QStringLiteral("!#Vous devez définir le jour de tombée de l'échéance.@"
                                  "Celui-ci est obligatoire pour un type de paiement 'Net Le'.@"
                                  "Par exemple : 60 jours net le 10.");
        if (l.typeP == QLatin1String("M"))
            return QStringLiteral("!#Vous devez définir le jour de tombée de l'échéance.@"
                                  "Celui-ci est obligatoire pour un type de paiement 'Fin de mois le'.@"
                                  "Par exemple : 60 jours Fin de mois Le 10.");
    }
    return QString();
}

void copyLineToRecord(ClsRgl& record, int index, const TermsLine& l)
{
    record.setVPour(index, l.pour);
    record.setVModeP(index, l.modeP);
    record.setVTypeP(index, l.typeP);
    record.setVNj(index, l.nj);
    record.setVJour(index, l.jour);
    // An empty answer counts as N here.
    record.setVMoisEntier(index, l.moisEntier == QLatin1String("O"));
}

} // namespace taxes
