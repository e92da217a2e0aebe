/*
 * Reads the settings for quitting and for the lists, storing a default when the first is empty or
 * the second unknown, and asks before the exit.
 */
#include "shell/mainwindow/Sortie.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "company/files/DataDirectory.h"

namespace mainwindow {

bool confirmQuit()
{
    const QString valeur = LitParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter")).trimmed();
    if (valeur.isEmpty()) {
        EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("Oui"));
        return true;
    }
    return settingIsTrue(valeur);
}

bool askToQuit()
{
    // True means quit, so a setting that turns the question off returns true without asking;
    // otherwise only answer 1 does.
    if (!confirmQuit())
        return true;
    return AfficheMessage(QString::fromUtf8(kQuitMessage), company::programTitle(),
                          QStringLiteral("&Quitter;+-&Annuler"))
        == 1;
}

bool readListsState()
{
    const QString section = QStringLiteral("Poste : ") + currentStationNumber();
    QString valeur = LitParametre(section, QStringLiteral("Etat Listes"));
    // "2" is kept and gives true; "3" or an empty text is stored as "0" and gives false.
    if (valeur != QLatin1String("1") && valeur != QLatin1String("2")) {
        valeur = QStringLiteral("0");
        EcritParametre(section, QStringLiteral("Etat Listes"), valeur);
    }
    return valeur != QLatin1String("0");
}

} // namespace mainwindow
