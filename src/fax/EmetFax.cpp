/*
 * Drives a fax modem control through one transmission and reports the outcome as a text. EmetFax
 * wraps send, which opens the port, sets number and picture, has a temporary fax file and the
 * header prepared, then transmits. Each step starts an action and waits in the event loop until
 * the control is back at 0. The port number, header choice and cancel flag come from faxState(),
 * which other code can change during such a wait.
 */
#include "fax/EmetFax.h"

#include "company/files/DataDirectory.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "platform/fax/FaxErrors.h"
#include "platform/fax/FaxModem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using platformfax::FaxModem;

namespace {

// Texts of the send control's cancel and connection failure.
constexpr int kCancelledCode = 32004;
constexpr int kConnectionCode = 32007;

// Starts an action and lets the event loop turn until it is done; false
// when the user cancelled meanwhile.
bool runAction(FaxModem& fax, int action, bool cancellable)
{
    fax.SetAction(action);
    do
        QCoreApplication::processEvents();
    while (fax.Action() != 0);
    // The flag is read only once the action has ended. Closing the modem and openPort pass false,
    // so a cancel does not make them fail.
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
    // Clearing it keeps one step's error from being taken for the next one's.
    fax.FaxError = 0;
    return text;
}

QString send(FaxModem& fax, const QString& numero, const QString& fichier, QString& temporary)
{
    // A port left open by earlier work is closed first, so that openPort starts afresh with the
    // port number now in faxState().
    if (fax.PortOpen()) {
        runAction(fax, platformfax::kCloseModem, false);
        fax.SetPortOpen(false);
    }
    if (!openPort(fax))
        return TexteErreurFax(kConnectionCode);
    fax.FaxSpeed = 5;
    if (!runAction(fax, platformfax::kOpenModem, true))
        return TexteErreurFax(kCancelledCode);
    if (!fax.PortOpen() && !openPort(fax))
        return TexteErreurFax(kConnectionCode);
    fax.ToneDial = true;
    fax.PhoneNumber = numero;
    fax.PageHeaders = faxState().header == QLatin1String("O");
    fax.PicFileName = QDir(company::RepertoireDonnees()).filePath(fichier);
    if (!NomFichierFax(temporary))
        return QStringLiteral("Impossible de créer un fichier temporaire");
    fax.FaxFileName = temporary;
    if (!runAction(fax, platformfax::kPrepareFile, true))
        return TexteErreurFax(kCancelledCode);
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    // A cancel while the header is set up ends without a text.
    if (!runAction(fax, platformfax::kPrepareHeader, true))
        return QString();
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    if (!runAction(fax, platformfax::kSend, true))
        return TexteErreurFax(kCancelledCode);
    if (QString e = takeError(fax); !e.isEmpty())
        return e;
    return TexteErreurFax(0);
}

} // namespace

QString TexteErreurFax(int code) { return platformfax::errorText(code); }

QString EmetFax(FaxModem& fax, const QString& numero, const QString& fichier)
{
    // Filled by send through its reference parameter, so the file can be deleted here even when
    // send throws midway.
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
