/*
 * Builds the report on a counted period as a single string: a heading, the day counts, then the
 * last day of each kind, with "@" between the lines. It only formats, so CompteJoursOuvres must
 * have filled the Period beforehand.
 */
#include "dialogs/calendar/InfoPeriode.h"

#include "dialogs/calendar/WorkingDays.h"

namespace calendar {

namespace {

// The texts for none and one are complete phrases, while the plural is only the tail after the
// number: 5 gives "5 jours ouvrés".
QString countText(int n, const QString& aucun, const QString& un, const QString& plusieurs)
{
    if (n == 0)
        return aucun;
    if (n == 1)
        return un;
    return QString::number(n) + plusieurs;
}

QString dateOrDashes(const QDate& jour)
{
    return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral(" --");
}

} // namespace

QString informationText(const Period& p)
{
    QStringList lignes;
    lignes << QStringLiteral("i#Informations sur la période du ") + p.DateDebut.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" au  ") + p.DateFin.toString(QStringLiteral("dd/MM/yyyy"))
           << QString() << QStringLiteral(" Nombre de jours : ") + QString::number(p.NbJours)
           << countText(p.NbOuvrables, QStringLiteral("Aucun jour ouvrable "), QStringLiteral("1 jour ouvrable "),
                     QStringLiteral(" jours ouvrables "))
           << countText(p.NbOuvres, QStringLiteral("Aucun jour ouvré"), QStringLiteral("1 jour ouvré"),
                     QStringLiteral(" jours ouvrés"))
           << countText(p.NbChomes, QStringLiteral("Aucun jour chômé"), QStringLiteral("1 jour chômé"),
                     QStringLiteral(" jours chômés"))
           << QString() << QStringLiteral(" Dernier jour ouvré : ") + dateOrDashes(p.DernierOuvre)
           << QStringLiteral(" Dernier jour ouvrable : ") + dateOrDashes(p.DernierOuvrable)
           << QStringLiteral(" Dernier jour non travaillé : ") + dateOrDashes(p.DernierNonTravaille);
    // An empty entry leaves two "@" in a row, that is, a blank line.
    return lignes.join(QLatin1Char('@'));
}

} // namespace calendar
