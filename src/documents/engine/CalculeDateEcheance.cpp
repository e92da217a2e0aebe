/*
 * Computes a due date in three stages: move the reference by days or whole months, go to the
 * month's end for F and M, then settle on a fixed day for M and L. D instead rounds up to the
 * 10th, the 20th or the month's end before moving.
 */
#include "documents/engine/CalculeDateEcheance.h"

namespace {

QDate endOfMonth(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Day 31 in a 30-day month gives the 30th.
QDate dayOfMonth(int annee, int mois, int jour)
{
    const QDate premier(annee, mois, 1);
    return QDate(annee, mois, qMin(jour, premier.daysInMonth()));
}

} // namespace

QDate CalculeDateEcheance(const QDate& reference, int jours, const QString& type, int jour, bool moisEntier)
{
    const QString t = type.trimmed().toUpper();
    if (!reference.isValid() || jours < 0 || jour < 0 || jour > 31 || t.size() != 1
        || !QStringLiteral("CNLDFM").contains(t))
        return QDate();
    if (t == QLatin1String("C"))
        return reference;

    // Whole months drop the remainder: 45 days count as 1 month.
    const int mois = jours / 30;
    QDate date = reference;
    if (t == QLatin1String("D")) {
        if (date.day() <= 10)
            date = QDate(date.year(), date.month(), 10);
        else if (date.day() <= 20)
            date = QDate(date.year(), date.month(), 20);
        else
            date = endOfMonth(date);
        date = moisEntier ? date.addMonths(mois) : date.addDays(jours);
    } else if (moisEntier) {
        date = date.addMonths(mois);
        // This reaches L alone. From 15 March with 30 days and day 15, stepping back to 14 April
        // lets the due date be 15 April. Without it the test below would push it to 15 May.
        if (mois != 0 && t != QLatin1String("N") && t != QLatin1String("F") && t != QLatin1String("M"))
            date = date.addDays(-1);
    } else {
        date = date.addDays(jours);
    }

    if (t == QLatin1String("F") || t == QLatin1String("M"))
        date = endOfMonth(date);
    if ((t == QLatin1String("M") || t == QLatin1String("L")) && jour > 0) {
        if (date.day() >= jour) {
            const QDate suivant = QDate(date.year(), date.month(), 1).addMonths(1);
            date = dayOfMonth(suivant.year(), suivant.month(), jour);
        } else {
            date = dayOfMonth(date.year(), date.month(), jour);
        }
    }
    return date;
}
