/*
 * Lays a month out on a Monday-first grid and converts between days, cell indexes and pixels. The
 * conversions rest on the first and last cell computed by MonthGrid::of; blank cells give a null
 * date.
 */
#include "dialogs/calendar/MonthGrid.h"

MonthGrid MonthGrid::of(const QDate& jour)
{
    MonthGrid g;
    g.annee = jour.year();
    g.mois = jour.month();
    const QDate premier(g.annee, g.mois, 1);
    g.firstCell = premier.dayOfWeek() - 1;
    g.lastCell = g.firstCell + premier.daysInMonth() - 1;
    // Rounds up to whole weeks: March 2025 starts on a Saturday, so firstCell is 5 and (5 + 31 +
    // 6) / 7 gives 6 rows.
    g.rows = (g.firstCell + premier.daysInMonth() + 6) / 7;
    return g;
}

QRect MonthGrid::header(int colonne) const
{
    return QRect(left + 1 + colonne * kColumn, kHeaderTop, kColumn, kHeaderHeight);
}

QRect MonthGrid::cellRect(int index) const
{
    // A grid not yet filled has 0 rows, which must not be divided by.
    const int hauteur = kRowsHeight / qMax(1, rows);
    return QRect(left + 1 + (index % 7) * kColumn, kRowsTop + (index / 7) * hauteur, kColumn, hauteur);
}

int MonthGrid::headerColumn(const QPoint& p) const
{
    for (int c = 0; c < 7; ++c)
        if (header(c).contains(p))
            return c;
    return -1;
}

QDate MonthGrid::dayAtPoint(const QPoint& p) const
{
    for (int i = firstCell; i <= lastCell; ++i)
        if (cellRect(i).contains(p))
            return dayAt(i);
    return QDate();
}

int MonthGrid::cellIndexOf(const QDate& jour) const
{
    if (jour.year() != annee || jour.month() != mois)
        return -1;
    return firstCell + jour.day() - 1;
}

QDate MonthGrid::dayAt(int index) const
{
    if (index < firstCell || index > lastCell)
        return QDate();
    return QDate(annee, mois, index - firstCell + 1);
}
