/*
 * Gives the default output and the list of outputs from the start settings, with built-in values
 * when those are empty.
 */
#include "core/startup/StartState.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

QChar SortieParDefaut()
{
    const QString d = startup::printEngine().destination;
    return d.isEmpty() ? QLatin1Char(kOutputScreen) : normalisedOutput(d.at(0));
}

QString ListeSorties()
{
    QString list = startup::printEngine().destinations;
    if (list.isEmpty())
        list = QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F");
    const QString fax = QStringLiteral("&Télécopie;");
    // The fax entry follows its driver: taken out without one, else put before "#F" if missing.
    if (!TelecopieDisponible())
        list.remove(fax);
    else if (!list.contains(fax) && list.contains(QStringLiteral("#F")))
        list.insert(list.indexOf(QStringLiteral("#F")), fax);
    return list;
}

} // namespace printing
