/*
 * Holds the calendar's process-wide data and counts or searches days against it. Whether a day is
 * worked comes from the three holiday tests on the calendar cache, so the results reflect the
 * company's holidays only once its calendar is loaded.
 */
#include "dialogs/calendar/WorkingDays.h"

#include "dialogs/calendar/Calendrier.h"
#include "platform/dao/Database.h"

Period& PeriodeCalendrier()
{
    static Period periode;
    return periode;
}

std::shared_ptr<dao::Database>& BaseCalendrier()
{
    static std::shared_ptr<dao::Database> base;
    return base;
}

QString& FichierCalendrier()
{
    static QString fichier;
    return fichier;
}

qint16& NbJoursMois()
{
    static qint16 jours = 0;
    return jours;
}

int sundayBasedWeekday(const QDate& jour)
{
    // Qt's Sunday, 7, becomes 1 and its Saturday, 6, becomes 7.
    return jour.dayOfWeek() % 7 + 1;
}

bool EstJourNonTravaille(const QDate& jour)
{
    return EstceUnJourFerieSociete(jour) || EstceUnJourFerieLegal(jour) || EstCeUnJourHebdo(jour);
}

void CompteJoursOuvres(Period& p)
{
    p.NbJours = p.NbOuvrables = p.NbOuvres = p.NbChomes = 0;
    p.DernierOuvre = p.DernierOuvrable = p.DernierNonTravaille = QDate();
    if (!p.DateDebut.isValid() || !p.DateFin.isValid())
        return;
    if (p.DateFin < p.DateDebut)
        std::swap(p.DateDebut, p.DateFin);

    int jours = 0, chomes = 0, nonOuvres = 0;
    for (QDate d = p.DateDebut; d <= p.DateFin; d = d.addDays(1)) {
        ++jours;
        if (EstJourNonTravaille(d)) {
            ++chomes;
            p.DernierNonTravaille = d;
            continue;
        }
        p.DernierOuvrable = d;
        // Such a day is ouvrable but not ouvré. Monday to Sunday, with Sunday as rest day and
        // JourChome 7, gives 7 days, 1 chômé, 6 ouvrables and 5 ouvrés.
        if (sundayBasedWeekday(d) == p.JourChome)
            ++nonOuvres;
        else
            p.DernierOuvre = d;
    }
    p.NbJours = jours;
    p.NbChomes = chomes;
    p.NbOuvrables = jours - chomes;
    p.NbOuvres = jours - chomes - nonOuvres;
}

int NbJoursOuvres(const QDate& date1, const QDate& date2)
{
    Period p;
    p.DateDebut = date1;
    p.DateFin = date2;
    // 0 matches no weekday; NbOuvrables, the only result used, does not depend on it.
    p.JourChome = 0;
    CompteJoursOuvres(p);
    return p.NbOuvrables;
}

namespace {

QDate nearestWorkingDay(const QDate& jour, int pas)
{
    if (!jour.isValid())
        return {};
    constexpr int kLimit = 3660;
    QDate d = jour;
    for (int i = 0; i < kLimit; ++i) {
        // Steps before testing, so the starting date itself is not an answer.
        d = d.addDays(pas);
        if (!EstJourNonTravaille(d))
            return d;
    }
    return {};
}

} // namespace

QDate JourOuvreSuivant(const QDate& jour)
{
    return nearestWorkingDay(jour, 1);
}

QDate JourOuvrePrecedent(const QDate& jour)
{
    return nearestWorkingDay(jour, -1);
}
