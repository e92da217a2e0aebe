/*
 * Works out, without touching the window or any shared data, where a key takes the current day and
 * how a date field is read and shown. moveDay passes its target through acceptedMove, which turns
 * a day outside the calendar's years into a null one, so the caller can tell a refused move from a
 * key that is no move.
 */
#include "dialogs/calendar/DayMoves.h"

#include "core/format/Dates.h"
#include "platform/runtime/Format.h"

#include <Qt>

namespace calendar {

namespace {

QDate firstOfMonth(const QDate& jour)
{
    return QDate(jour.year(), jour.month(), 1);
}

QDate lastOfMonth(const QDate& jour)
{
    return QDate(jour.year(), jour.month(), jour.daysInMonth());
}

Mouvement acceptedMove(const QDate& jour)
{
    return {true, inRange(jour) ? jour : QDate()};
}

} // namespace

bool inRange(const QDate& jour)
{
    return jour.isValid() && jour.year() >= kPremiereAnnee && jour.year() <= kDerniereAnnee;
}

QDate sameDayInMonth(int annee, int mois, int jour)
{
    const QDate premier(annee, mois, 1);
    // The 31st taken to April gives the 30th. A month outside 1 to 12 gives an invalid date.
    return QDate(annee, mois, qMin(jour, premier.daysInMonth()));
}

Mouvement moveDay(const QDate& jour, int touche, bool ctrl)
{
    switch (touche) {
    case Qt::Key_Left:
        return acceptedMove(jour.addDays(-1));
    case Qt::Key_Right:
        return acceptedMove(jour.addDays(1));
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const QDate cible = jour.addDays(touche == Qt::Key_Up ? -7 : 7);
        // Up and Down stay within the month: Down from 28 March would reach 4 April, so it is
        // refused, or with Ctrl goes to 31 March.
        if (cible.month() == jour.month())
            return acceptedMove(cible);
        if (ctrl)
            return acceptedMove(touche == Qt::Key_Up ? firstOfMonth(jour) : lastOfMonth(jour));
        return {true, QDate()};
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (ctrl)
            return acceptedMove(touche == Qt::Key_Home ? firstOfMonth(jour) : lastOfMonth(jour));
        const QDate cible = touche == Qt::Key_Home ? jour.addDays(1 - jour.dayOfWeek())
                                                   : jour.addDays(7 - jour.dayOfWeek());
        // The week is cut at the month's edge: Home on Wednesday 2 April 2025 would reach Monday
        // 31 March, so it stops at 1 April.
        if (cible.month() != jour.month())
            return acceptedMove(touche == Qt::Key_Home ? firstOfMonth(jour) : lastOfMonth(jour));
        return acceptedMove(cible);
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int sens = touche == Qt::Key_PageUp ? -1 : 1;
        const QDate premier = firstOfMonth(jour).addMonths(ctrl ? 12 * sens : sens);
        return acceptedMove(sameDayInMonth(premier.year(), premier.month(), jour.day()));
    }
    default:
        return {};
    }
}

FieldFormat fieldFormat(const QString& format, int typeChamp, const QString& texte, const QDate& aujourdhui,
                        const QDate& tenue)
{
    const QString f = format.toUpper();
    FieldFormat r;
    QString valeur;
    // Tested before "MA", which "JMA" also contains.
    if (f.contains(QLatin1String("JMA"))) {
        r.sortie = QStringLiteral("dd/mm/yy");
        valeur = texte;
    } else if (f.contains(QLatin1String("MA"))) {
        r.sortie = QStringLiteral("mm/yy");
        // A month field stands for its first day: "03/25" is read as "01/03/25".
        valeur = runtime::Format(QStringLiteral("01/") + texte, QStringLiteral("dd/mm/yy"));
    } else if (typeChamp == 2) {
        r.sortie = QStringLiteral("dd/mm/yy");
        valeur = texte;
    } else {
        r.sortie = QStringLiteral("dd");
        r.valeur = aujourdhui;
        return r;
    }
    const bool jour = r.sortie == QLatin1String("dd/mm/yy");
    r.valeur = jour && tenue.isValid() ? tenue : ValideDate(valeur).toDate();
    return r;
}

QString fieldText(const QDate& jour, const QString& sortie)
{
    return runtime::Format(jour, sortie);
}

} // namespace calendar
