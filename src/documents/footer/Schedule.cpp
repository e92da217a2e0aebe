/*
 * Holds the calculations on an invoice's due-date lines, as plain functions without state. Lines
 * flagged FlRG are the retention entry: totals skip it, and scheduleToWrite drops any old one and
 * builds a new one from the retained amount.
 */
#include "documents/footer/Schedule.h"

#include "core/format/Arrondit.h"

#include <algorithm>

QDate defaultDueDate(const QDate& dateDocument, const QDate& today)
{
    if (!dateDocument.isValid())
        return today;
    return std::max(dateDocument, today);
}

double scheduleTotal(const DueDates& echeances, int decimales)
{
    double total = 0;
    for (const LigneEcheance& e : echeances)
        if (!e.FlRG)
            total += e.Montant;
    return Arrondit(total, decimales);
}

bool dueDateOk(const QDate& date, const QDate& dateDocument)
{
    // A missing date on either side passes, as there is nothing to compare.
    return !date.isValid() || !dateDocument.isValid() || date >= dateDocument;
}

void setDueAmount(LigneEcheance& e, double montant, double netApresRG)
{
    e.Montant = montant;
    // 250 out of a net of 1000 gives 25; a zero net gives 0 instead of a division by zero.
    e.Pourcentage = netApresRG != 0 ? Arrondit(montant / netApresRG * 100.0, 4) : 0.0;
}

void completeDueLine(LigneEcheance& e, const QDate& defaut)
{
    if (e.Montant == 0) {
        e.ModeP.clear();
        e.DateEcheance = QDate();
        return;
    }
    if (e.ModeP.trimmed().isEmpty())
        e.ModeP = QStringLiteral("C");
    if (!e.DateEcheance.isValid())
        e.DateEcheance = defaut;
}

double complementAmount(const DueDates& echeances, int index, double netApresRG, int decimales)
{
    const double own = index >= 0 && index < echeances.size() ? echeances[index].Montant : 0.0;
    return std::max(0.0, Arrondit(netApresRG - scheduleTotal(echeances, decimales) + own, decimales));
}

DueDates withoutRetention(DueDates echeances)
{
    echeances.removeIf([](const LigneEcheance& e) { return e.FlRG; });
    return echeances;
}

DueDates scheduleToWrite(const DueDates& echeances, double retenue, double rg, const QDate& dateRG,
                         const QDate& today)
{
    DueDates out;
    for (const LigneEcheance& e : echeances)
        if (!e.FlRG && e.Montant != 0)
            out.append(e);
    if (retenue != 0) {
        LigneEcheance e;
        e.DateEcheance = dateRG.isValid() ? dateRG : today;
        e.DateReference = e.DateEcheance;
        e.DateP = e.DateEcheance;
        e.Pourcentage = rg;
        e.Montant = retenue;
        e.ModeP = QStringLiteral("C");
        e.FlRG = true;
        e.TypeP = QStringLiteral("N");
        out.append(e);
    }
    return out;
}
