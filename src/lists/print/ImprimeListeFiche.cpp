/*
 * Fills a print request for a record form's list and passes it to ImprimeVue, between two
 * SynchroAff calls on the list. The destination proposed is the first character of the print
 * engine's setting, or E when that is empty.
 */
#include "lists/print/ImprimeListeFiche.h"

#include "core/startup/StartState.h"
#include "lists/print/ImprimeVue.h"
#include "lists/window/frmZUVListe.h"

void ImprimeListeFiche(lists::frmZUVListe* liste, const QString& titre, printing::PrintCallback* proprietaire,
                       const QString& nomParam, int numParam, const QString& filtre, const QVariant& option)
{
    Q_UNUSED(filtre);
    Q_UNUSED(option);
    if (!liste)
        return;
    printing::Edition edition;
    edition.typeParam = nomParam;
    edition.numParam = numParam;
    const QString destination = startup::printEngine().destination;
    edition.destination = destination.isEmpty() ? QLatin1Char('E') : destination.at(0);
    edition.feuille = proprietaire;
    edition.titre = titre;
    liste->SynchroAff(0);
    lists::ImprimeVue(liste, edition);
    liste->SynchroAff(1);
}
