/*
 * Surrounds the hours transfer with its checks, its messages and the memory of the last month
 * sent. openTransferDossier() comes first and leaves the dossier open for runTransfer().
 * proposedMonth() reads the date that runTransfer() stores after a run that wrote rows, so each
 * such run moves the next proposal. Failures of the transfer are reported here and come back as 0.
 */
#include "links/payrolltransfer/TransferRun.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "links/payroll/ChercheBasePaye.h"

#include <algorithm>
#include "links/payroll/PayrollDossier.h"
#include "links/payroll/PayrollSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/RuntimeError.h"

namespace payrolltransfer {

namespace {

// proposedMonth() and runTransfer() share this section and key, and both use the format
// dd/MM/yyyy; a change of format must be made in both or the stored date no longer reads back.
const QString kSection = QStringLiteral("Paye");
const QString kKey = QStringLiteral("DateTransfert");
const QString kCheckPath = QStringLiteral("@@Veuillez vérifier le chemin indiqué@dans l'option 'Paramétrage Paye'"
                                          "@du menu 'Initialisation'.");

int rowCount(dao::Database& db, const QString& table)
{
    int n = 0;
    dao::ReadRows(db, QStringLiteral("SELECT Count(*) FROM [%1]").arg(table),
                  [&](const dao::RowReader& r) { n = r.Int(0); });
    return n;
}

} // namespace

bool openTransferDossier(dao::Database& company, PayrollDossier& dossier)
{
    // Must come before readPayrollSettings(), which adds a row to an empty `DefStePaye`; after it,
    // the count could not be 0 and a link that was not set up would go unnoticed.
    if (rowCount(company, QStringLiteral("DefStePaye")) == 0) {
        AfficheMessage(QStringLiteral("i#Le lien avec la paye n'est pas actif.@@Veuillez installer le logiciel ZUVKYB"
                                      " Paye,@puis indiquer dans le menu initialisation avec@quel dossier vous"
                                      " souhaitez travailler."),
                       QStringLiteral("Liaison avec ZUVKYB Paye"));
        return false;
    }
    if (rowCount(company, QStringLiteral("Salarie")) == 0) {
        AfficheMessage(QStringLiteral("!#Transfert impossible : aucun salarié n'a été défini."),
                       QString::fromUtf8(kTitle));
        return false;
    }
    const PayrollSettings settings = readPayrollSettings();
    const PayrollLocation location = ChercheBasePaye(settings.folder, settings.dossier);
    // On success the dossier is left open, and closing it falls to the caller.
    switch (dossier.open(settings.folder, settings.dossier, location.baseName, settings.number)) {
    case PayrollDossier::Outcome::Opened:
        return true;
    case PayrollDossier::Outcome::InUse:
        AfficheMessage(QStringLiteral("i#Le transfert vers la paye n'est pas@possible pour l'instant.@@Un utilisateur"
                                      " travaille sur la société@de paye correspondante."),
                       QStringLiteral("Information"));
        return false;
    case PayrollDossier::Outcome::NoCatalogue:
        AfficheMessage(QStringLiteral("!#Le transfert vers la paye n'est pas@possible vers la société spécifiée.") +
                           kCheckPath,
                       QStringLiteral("Transfert impossible"));
        return false;
    default:
        AfficheMessage(QStringLiteral("i#Le transfert vers la paye n'est pas@possible vers la société spécifiée.") +
                           kCheckPath,
                       QStringLiteral("Information"));
        return false;
    }
}

ProposedMonth proposedMonth(const QDate& today)
{
    // An empty, absent or unreadable value parses to an invalid date, which is taken as "nothing
    // transferred yet".
    const QDate last = QDate::fromString(LitParametreDossier(kSection, kKey).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!last.isValid()) {
        EcritParametreDossier(kSection, kKey, QString());
        return {QDate(today.year(), today.month(), 1), false};
    }
    // The stored day does not count: 01/03/2024 proposes April 2024, and 01/12/2024 proposes
    // January 2025.
    return {QDate(last.year(), last.month(), 1).addMonths(1), true};
}

int runTransfer(dao::Database& company, PayrollDossier& dossier, const TransferRequest& request,
                const std::function<void(const QString& name)>& onEmployee, const WeekWritten& afterWeek)
{
    int written = 0;
    // Only RuntimeError is caught; another exception type passes through to the caller.
    try {
        written = transferHours(company, dossier, request, onEmployee, afterWeek);
    } catch (const runtime::RuntimeError& e) {
        // The weeks written are marked; the next run proposes the same months
        // again and sends only the others.
        GereErreur(QString::fromUtf8(kTitle) + QStringLiteral(" (T)"), e);
        // The stored date is left alone. 0 also stands for "nothing to send", and in both cases
        // the user has already had a message.
        return 0;
    }
    if (written == 0) {
        AfficheMessage(QStringLiteral("i#Aucune donnée n'est concernée par le@transfert pour les paramètres"
                                      " spécifiés."),
                       QString::fromUtf8(kTitle));
        return 0;
    }
    // The request may hold its months in reverse order, which transferHours() accepts, so the
    // later one is stored: March and January give 1 March.
    const QDate end = std::max(request.startMonth, request.endMonth);
    EcritParametreDossier(kSection, kKey, QDate(end.year(), end.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    return written;
}

} // namespace payrolltransfer
