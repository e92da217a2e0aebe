/*
 * Offers the finance dossier codes in a modal-style choice list and returns the chosen code, or an
 * empty string when there are none or the user picks none.
 */
#include "links/financewindow/ListeDossiersFinanciers.h"

#include "core/messages/AfficheMessage.h"
#include "links/finance/ModuleFinancier.h"
#include "lists/choice/frmListe.h"

namespace financelink {

QString ListeDossiersFinanciers(QWidget* parent)
{
    const QStringList codes = DossiersFinanciers();
    if (codes.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Aucun dossier financier n'a été créé.@"), QStringLiteral("Liaison financière"));
        return {};
    }
    const QString titre = QStringLiteral("Dossiers");
    lists::frmListe liste(parent);
    liste.InitListe(nullptr, titre, false, false);
    for (const QString& code : codes)
        liste.AddListe(code);
    QString choisi;
    const int choix = liste.GetChoix(titre, choisi);
    // The choice counts from 1: 1 returns the first code, while 0 or less returns an empty string.
    return choix > 0 ? codes.value(choix - 1) : QString();
}

} // namespace financelink
