/*
 * Fetches a price list over the network, replaces the tariff files in its folder with the list's
 * contents and asks the user whether to integrate them. The transfer's code steers what follows:
 * the news are fetched for any answered request, unpacking happens on 200 alone, and the other
 * outcomes end in a message. The result is filled step by step, so a step not reached leaves its
 * flag false.
 */
#include "distributor/CsoTariffDownload.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "distributor/CsoCompany.h"
#include "distributor/CsoDownload.h"
#include "distributor/CsoExchange.h"
#include "platform/socket/HttpGet.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>

namespace distributor {

namespace {

// Only .txt and .dat files directly in the folder go, so a downloaded .exe archive saved there is
// still present for unpackTariff. A missing folder is created and needs no clearing.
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

// The price list comes as an archive: it is unpacked, never run.
bool unpackTariff(const QString& archive, const QString& folder)
{
    if (platformzip::extractAll(archive, folder) == platformzip::kOk)
        return true;
    AfficheMessage(QStringLiteral("i#Le fichier contenant les tarifs du CSO est défectueux!"
                                  "@Veuillez recommencer le téléchargement, afin d'obtenir@un nouveau fichier."));
    return false;
}

bool serverAnswered(int code)
{
    // Any code but these four counts as an answer, an error status from the server included;
    // success is judged apart, by 200.
    return code != platformsocket::kFailed && code != platformsocket::kTimedOut && code != platformsocket::kOverTime
        && code != platformsocket::kCancelled;
}

} // namespace

TariffDownload ImportTarifsInternet(const QString& fileName, const QString& folder,
                                    const std::function<bool(qint64 bytesread)>& progress,
                                    const std::function<void()>& transferEnded)
{
    TariffDownload result;
    QDir().mkpath(folder);
    AfficheEtat(QStringLiteral("Téléchargement des fichiers en cours..."));
    result.code = downloadCsoFile(fileName, folder, kTariffMaxBytes, progress);
    AfficheEtat(QString());
    if (transferEnded)
        transferEnded();
    // A server that did not answer the price list would keep the news waiting
    // as long again; one the user stopped is not asked anything more.
    if (serverAnswered(result.code))
        TelechargeInfosCso(folder);
    const QString title = QStringLiteral("Traitement terminé");
    if (result.code == 200) {
        // The tariffs of the last download stay until a whole new list came.
        clearTariffFiles(folder);
        result.unpacked = unpackTariff(QDir(folder).filePath(fileName), folder);
        // The user has already been told by unpackTariff. The code stays 200 here, so a caller has
        // to test unpacked as well.
        if (!result.unpacked)
            return result;
        result.integrate = AfficheMessage(QStringLiteral("?#Téléchargement des fichiers terminé."
                                                         "@@Voulez-vous lancer l'intégration des nouveaux tarifs?"),
                                          title, QStringLiteral("&Oui;+-&Non"))
            == 1;
    } else if (result.code == -2) {
        AfficheMessage(QStringLiteral("i#Téléchargement des fichiers annulé."), title);
    } else if (const QString failure = exchangeFailure(result.code); !failure.isEmpty() && result.code != 502) {
        AfficheMessage(QStringLiteral("!#Le téléchargement des tarifs n'a pas abouti.@@") + failure,
                       QStringLiteral("Echec de connexion"));
    } else {
        // Also taken for 502, even when exchangeFailure has words for it, and for a code whose
        // failure text is empty.
        AfficheMessage(QStringLiteral("!#") + noConnectionText(), QStringLiteral("Echec de connexion"));
    }
    return result;
}

} // namespace distributor
