/*
 * Finds the folder holding the tariff database CDROM.MDB and returns its path, or an empty string
 * once the user has been told why there is none or has given up. A folder forced in the settings
 * is taken before any drive is looked at; otherwise the CD-ROM drives are searched, again after
 * each retry.
 */
#include "catalogues/cletariff/BaseCle.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "core/system/Drives.h"
#include "platform/files/Paths.h"

namespace cletariff {

namespace {

constexpr int kCdrom = 5;
const QString kBase = QStringLiteral("CDROM.MDB");

// An error while probing counts as "not there", so one unreadable drive does not stop the search
// of the next ones.
bool existe(const QString& path)
{
    try {
        return FichierExiste(path);
    } catch (...) {
        // An unreadable drive holds nothing.
        return false;
    }
}

} // namespace

QString localiseBaseCle(int idSociete, const QString& nomTarif)
{
    const QString titre = QStringLiteral("Tarif ") + nomTarif;
    // Tested first: with an id of 0 even a forced folder is not read.
    if (idSociete == 0) {
        AfficheMessage(QStringLiteral("!#Velmarot n'a pas été paramétré pour l'importation@du tarif ") + nomTarif
                           + QStringLiteral(".@@Pour pouvoir utiliser cet import, vous devez démarrer@Velmarot avec le CD "
                                            "du tarif ")
                           + nomTarif + QStringLiteral(" dans le lecteur@de CD-ROM de votre machine."),
                       titre);
        return QString();
    }
    const QString force = LitParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.ForceRepertoire"));
    if (!force.isEmpty()) {
        const QString dossier = files::folderText(force);
        if (!existe(dossier + kBase))
            AfficheMessage(QStringLiteral("!#Le répertoire précisé dans le fichier suivant :@") + sharedSettingsPath()
                               + QStringLiteral("@Section[Grossistes], Ligne 'SONEPAR.ForceRepertoire='@Ne contient pas "
                                                "le fichier 'CDROM.MDB'"),
                           titre);
        return dossier;
    }
    // The drives are listed anew on each pass, so one connected while the message was up is
    // searched too.
    for (;;) {
        const QString lecteurs = ListeLecteurs(kCdrom);
        if (lecteurs.isEmpty()) {
            AfficheMessage(QStringLiteral("!#L'import de cette bibliothèque nécessite qu'un@lecteur de CD-ROM soit installé "
                                          "sur votre machine."),
                           titre);
            return QString();
        }
        for (const QChar lecteur : lecteurs) {
            // Letter D gives D:\BASE; the first drive holding the file wins.
            const QString dossier = files::folderText(QString(lecteur) + QStringLiteral(":\\BASE"));
            if (existe(dossier + kBase))
                return dossier;
        }
        // Only answer 1, the retry button, loops again; any other ends with an empty path.
        if (AfficheMessage(QStringLiteral("!#Veuillez insérer le CD contenant les tarifs@du groupe ") + nomTarif
                               + QLatin1Char('.'),
                           titre, QStringLiteral("&Recommencer;+-&Annuler"))
            != 1)
            return QString();
    }
}

} // namespace cletariff
