#include "distributor/CsoTariffDownload.h"

#include "core/messages/AfficheMessage.h"
#include "distributor/CsoCompany.h"
#include "distributor/CsoDownload.h"

#include <QDir>
#include <QFile>

namespace distributor {

namespace {

void clearTariffFiles(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        QDir().mkpath(folder);
        return;
    }
    for (const QString& name : dir.entryList({QStringLiteral("*.txt"), QStringLiteral("*.dat")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

} // namespace

TariffDownload ImportTarifsInternet(const QString& fileName, const QString& folder,
                                    const std::function<bool(qint64 bytesread)>& progress)
{
    TariffDownload result;
    clearTariffFiles(folder);
    result.code = downloadCsoFile(fileName, folder, progress);
    TelechargeInfosCso(folder);
    const QString title = QStringLiteral("Traitement terminé");
    if (result.code == 200) {
        result.integrate = AfficheMessage(QStringLiteral("?#Téléchargement des fichiers terminé."
                                                         "@@Voulez-vous lancer l'intégration des nouveaux tarifs?"),
                                          title, QStringLiteral("&Oui;+-&Non"))
            == 1;
    } else if (result.code == -2) {
        AfficheMessage(QStringLiteral("i#Téléchargement des fichiers annulé."), title);
    } else {
        AfficheMessage(QStringLiteral("!#Impossible d'établir une connexion avec le site internet CSO."
                                      "@Vérifier que votre accès internet fonctionne normalement et"
                                      "@que le site internet CSO est accessible depuis votre poste."),
                       QStringLiteral("Echec de connexion"));
    }
    return result;
}

} // namespace distributor
