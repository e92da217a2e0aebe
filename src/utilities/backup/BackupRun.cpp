/*
 * Runs a backup or a restore chosen by list position, or the one planned for today. Position 0
 * goes to the drive methods; other positions are looked up among the saved methods, and run then
 * picks the folder copy or the advanced commands. The planned backup takes its method name from
 * the company database and goes through the same run.
 */
#include "utilities/backup/BackupRun.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/information/InformationSession.h"
#include "company/services/CompanyServices.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "utilities/backup/AdvancedMethod.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/BackupTable.h"
#include "utilities/backup/StandardMethod.h"

#include <QDate>

namespace backup {

namespace {

bool run(const Methode& m, bool sauvegarde)
{
    // For a copy the stored text is a directory; for an advanced method it is the commands to
    // execute.
    if (m.copie())
        return sauvegarde ? SauveDossier(m.sauvegarde, m.compresse()) : RestaureDossier(m.restauration, m.compresse());
    return ExecuteMethodeSauvegarde(sauvegarde ? m.sauvegarde : m.restauration, sauvegarde);
}

Methode parPosition(int position)
{
    const QList<Methode> methodes = methodesEnregistrees();
    // Positions count used slots only: with slots 0 and 2 named, position 2 is slot 2. Out of
    // range gives a default method, whose slot -1 makes the callers return false.
    return position >= 1 && position <= methodes.size() ? methodes[position - 1] : Methode{};
}

} // namespace

bool executeSauvegarde(int position, QChar lecteur)
{
    if (position == 0)
        return SauveDisk(lecteur);
    const Methode m = parPosition(position);
    return m.slot >= 0 && run(m, true);
}

bool executeRestauration(int position, QChar lecteur)
{
    if (position == 0)
        return RestaureDisk(lecteur);
    const Methode m = parPosition(position);
    return m.slot >= 0 && run(m, false);
}

void ProposeSauvegarde(int option)
{
    const auto db = companyDatabase();
    const QString dossier = currentFolderName();
    if (!db || dossier.isEmpty())
        return;
    // Must come before litPlan, which opens the table and reads every day column.
    CreeTableSauvegarde(*db);
    const std::optional<PlanSauvegarde> plan = litPlan(*db);
    if (!plan)
        return;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Wednesday, 3, reads jours[2].
    const QString nom = plan->jours[size_t(QDate::currentDate().dayOfWeek() - 1)].trimmed();
    if (nom.isEmpty())
        return;
    const Methode m = methodeNommee(nom);
    // Nothing is offered when the planned name no longer matches a saved method, or when today's
    // backup is already recorded.
    if (m.slot < 0 || sauvegardeDuJour(company::companyFolderPath(dossier)))
        return;
    // With the company setting at NON the question is skipped and the backup starts at once; any
    // other value, blank included, asks first.
    if (LitParametreDossier(QStringLiteral("Sauvegarde"), QStringLiteral("Question")).trimmed().toUpper() != QLatin1String("NON")
        && AfficheMessage(QStringLiteral("?#La sauvegarde programmée aujourd'hui@n'a pas encore été effectuée.")
                              + QStringLiteral("@@Souhaitez-vous la réaliser maintenant ?"),
                          QStringLiteral("Sauvegarde"), QStringLiteral("+&Oui;-&Non"))
               != 1) {
        AfficheMessage(QStringLiteral("i#Sauvegarde non effectuée."), QStringLiteral("Avertissement"));
        return;
    }
    // Reached only once the backup is going ahead, so a refusal adds no entry.
    if (option != 0 && companyServices().ajouteTravail)
        companyServices().ajouteTravail(option, QString());
    run(m, true);
}

void installBackupInfoReader()
{
    company::backupInfoReader() = [] {
        // The folder is looked up at each call, not when the reader is installed, so the answer
        // follows the company open at that time.
        const QString dossier = currentFolderName();
        return dossier.isEmpty() ? QString() : litInfoSauvegarde(company::companyFolderPath(dossier));
    };
}

} // namespace backup
