#include "fax/EmetFax.h"

#include "company/files/DataDirectory.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "platform/fax/FaxModem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using platformfax::FaxModem;

namespace {

const QString kCancelled = QStringLiteral("Emission annulée");
const QString kConnection = QStringLiteral("Erreur lors de la connexion au modem");

// Starts an action and lets the event loop turn until it is done; false
// when the user cancelled meanwhile.
bool runAction(FaxModem& fax, int action, bool cancellable)
{
    fax.SetAction(action);
    do
        QCoreApplication::processEvents();
    while (fax.Action() != 0);
    return !(cancellable && faxState().cancel);
}

bool openPort(FaxModem& fax)
{
    fax.CommPort = faxState().port.toInt();
    fax.SetPortOpen(true);
    if (!fax.PortOpen())
        return false;
    runAction(fax, platformfax::kOpenModem, false);
    return fax.PortOpen() && fax.FaxError == 0;
}

// The text of a set error, which is then cleared; empty when none.
QString takeError(FaxModem& fax)
{
    if (fax.FaxError == 0)
        return QString();
    const QString text = TexteErreurFax(fax.FaxError);
    fax.FaxError = 0;
    return text;
}

QString send(FaxModem& fax, const QString& numero, const QString& fichier, QString& temporary)
{
    if (fax.PortOpen()) {
        runAction(fax, platformfax::kCloseModem, false);
        fax.SetPortOpen(false);
    }
    if (!openPort(fax))
        return kConnection;
    fax.FaxSpeed = 5;
    if (!runAction(fax, platformfax::kOpenModem, true))
        return kCancelled;
    if (!fax.PortOpen() && !openPort(fax))
        return kConnection;
    fax.ToneDial = true;
    fax.PhoneNumber = numero;
    fax.PageHeaders = faxState().header == QLatin1String("O");
    fax.PicFileName = QDir(company::RepertoireDonnees()).filePath(fichier);
    if (!NomFichierFax(temporary))
        return QStringLiteral("Impossible de créer un fichier temporaire");
    fax.FaxFileName = temporary;
    if (!runAction(fax, platformfax::kPrepareFile, true))
        return kCancelled;
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    // A cancel while the header is set up ends without a text.
    if (!runAction(fax, platformfax::kPrepareHeader, true))
        return QString();
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    if (!runAction(fax, platformfax::kSend, true))
        return kCancelled;
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    return TexteErreurFax(0);
}

} // namespace

QString TexteErreurFax(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Emission du document réalisée");
    case 32000: return QStringLiteral("Le numéro ne correspond pas à celui d'un fax");
    case 32001: return QStringLiteral("Aucune réponse du modem");
    case 32002: return QStringLiteral("Numéro de fax manquant");
    case 32003:
    case 32008: return QStringLiteral("Le fichier n'est pas valide pour l'émission du fax");
    case 32004:
    case 32005: return QStringLiteral("Emission annulée");
    case 32006: return QStringLiteral("Trop de numéro pour le fax");
    case 32007: return QStringLiteral("Erreur lors de la connexion au modem");
    case 32009: return QStringLiteral("Le numéro de fax est occupé");
    case 32012: return QStringLiteral("Impossible d'émettre le fax");
    case 32013: return QStringLiteral("Mauvaise référence de fax");
    case 32014: return QStringLiteral("Manque de mémoire");
    case 32015: return QStringLiteral("Fichier introuvable");
    case 32017: return QStringLiteral("Erreur lors de la connexion au port");
    case 32018: return QStringLiteral("Fichier dejà existant");
    case 32020: return QStringLiteral("Nom de fichier invalide");
    case 32021: return QStringLiteral("Port COM invalide");
    case 32022: return QStringLiteral("Impossible accéder au fichier");
    case 32023: return QStringLiteral("Impossible de créer le fichier : Disque plein");
    case 32024: return QStringLiteral("Paramètre invalide");
    case 32025: return QStringLiteral("Impossible d'accéder le port COM");
    case 32026: return QStringLiteral("Port COM hors service");
    case 32030: return QStringLiteral("Dépassement de capacité");
    case 32031: return QStringLiteral("Impossible de créer l'entête de page");
    default: return QStringLiteral("Erreur inconnue");
    }
}

QString EmetFax(FaxModem& fax, const QString& numero, const QString& fichier)
{
    QString temporary;
    QString result;
    try {
        result = send(fax, numero, fichier, temporary);
    } catch (const std::exception&) {
        result = TexteErreurFax(-1);
    }
    if (!temporary.isEmpty())
        QFile::remove(temporary);
    fax.SetAction(platformfax::kCloseModem);
    fax.SetPortOpen(false);
    return result;
}
