/*
 * Finds the Monday or Sunday of a date's week and tests whether another date lies between the two,
 * both included.
 */
#include "dialogs/calendar/Weeks.h"

QDate DebutSemaine(const QDate& jour, int fin)
{
    if (!jour.isValid())
        return {};
    const QDate lundi = jour.addDays(1 - jour.dayOfWeek());
    return fin == 1 ? lundi.addDays(6) : lundi;
}

bool EstDansSemaine(const QDate& semaine, const QDate& jour)
{
    if (!semaine.isValid() || !jour.isValid())
        return false;
    return jour >= DebutSemaine(semaine) && jour <= DebutSemaine(semaine, 1);
}
