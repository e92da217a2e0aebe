#include "dialogs/calendar/MonthGrid.h"

MonthGrid MonthGrid::of(const QDate& jour)
{
    MonthGrid g;
    g.annee = jour.year();
    g.mois = jour.month();
    const QDate premier(g.annee, g.mois, 1);
    g.premiereCellule = premier.dayOfWeek() - 1;
    g.derniereCellule = g.premiereCellule + premier.daysInMonth() - 1;
    g.lignes = (g.premiereCellule + premier.daysInMonth() + 6) / 7;
    return g;
}

QRect MonthGrid::header(int colonne) const
{
    return QRect(kLeft + 1 + colonne * kColumn, kHeaderTop, kColumn, kHeaderHeight);
}

QRect MonthGrid::cellule(int index) const
{
    const int hauteur = kRowsHeight / qMax(1, lignes);
    return QRect(kLeft + 1 + (index % 7) * kColumn, kRowsTop + (index / 7) * hauteur, kColumn, hauteur);
}

int MonthGrid::colonneEntete(const QPoint& p) const
{
    for (int c = 0; c < 7; ++c)
        if (header(c).contains(p))
            return c;
    return -1;
}

QDate MonthGrid::jourEn(const QPoint& p) const
{
    for (int i = premiereCellule; i <= derniereCellule; ++i)
        if (cellule(i).contains(p))
            return jourDe(i);
    return QDate();
}

int MonthGrid::celluleDe(const QDate& jour) const
{
    if (jour.year() != annee || jour.month() != mois)
        return -1;
    return premiereCellule + jour.day() - 1;
}

QDate MonthGrid::jourDe(int index) const
{
    if (index < premiereCellule || index > derniereCellule)
        return QDate();
    return QDate(annee, mois, index - premiereCellule + 1);
}
