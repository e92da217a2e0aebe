#include "dialogs/calendar/InfoPeriode.h"

#include "dialogs/calendar/JoursOuvres.h"

namespace calendrier {

namespace {

QString compte(int n, const QString& aucun, const QString& un, const QString& plusieurs)
{
    if (n == 0)
        return aucun;
    if (n == 1)
        return un;
    return QString::number(n) + plusieurs;
}

QString dateOuTirets(const QDate& jour)
{
    return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral(" --");
}

} // namespace

QString texteInformations(const Periode& p)
{
    QStringList lignes;
    lignes << QStringLiteral("i#Informations sur la période du ") + p.DateDebut.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" au  ") + p.DateFin.toString(QStringLiteral("dd/MM/yyyy"))
           << QString() << QStringLiteral(" Nombre de jours : ") + QString::number(p.NbJours)
           << compte(p.NbOuvrables, QStringLiteral("Aucun jour ouvrable "), QStringLiteral("1 jour ouvrable "),
                     QStringLiteral(" jours ouvrables "))
           << compte(p.NbOuvres, QStringLiteral("Aucun jour ouvré"), QStringLiteral("1 jour ouvré"),
                     QStringLiteral(" jours ouvrés"))
           << compte(p.NbChomes, QStringLiteral("Aucun jour chômé"), QStringLiteral("1 jour chômé"),
                     QStringLiteral(" jours chômés"))
           << QString() << QStringLiteral(" Dernier jour ouvré : ") + dateOuTirets(p.DernierOuvre)
           << QStringLiteral(" Dernier jour ouvrable : ") + dateOuTirets(p.DernierOuvrable)
           << QStringLiteral(" Dernier jour non travaillé : ") + dateOuTirets(p.DernierNonTravaille);
    return lignes.join(QLatin1Char('@'));
}

} // namespace calendrier
