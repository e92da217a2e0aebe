/*
 * Writes the user's commands to a shell script in the data folder, runs it there with sh and turns
 * its exit status into success or failure. Script and marker file are in place before the shell
 * starts. The objects that close and reserve the company end with their block, so the failure
 * message and the backup record come after them.
 */
#include "utilities/backup/AdvancedMethod.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "core/taskfile/TaskContext.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/RestoreSwap.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <optional>

namespace backup {

namespace {

// Single quotes keep the shell from interpreting the path. A quote inside it closes the string, is
// escaped and opens it again: l'an becomes 'l'\''an'.
QString quoted(QString path)
{
    return QLatin1Char('\'') + path.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// The script stops at the first failing command and leaves with its
// status; the marker goes whatever happened.
QByteArray script(const QString& commandes, const QString& marqueur)
{
    // The parentheses open a subshell: set -e ends that alone, so the lines after it still keep
    // the status and remove the marker.
    QString text = QStringLiteral("(\nset -e\n");
    text += commandes;
    text += QStringLiteral("\n)\nstatus=$?\nrm -f ") + quoted(marqueur) + QStringLiteral("\nexit $status\n");
    return text.toUtf8();
}

// The exit status, -1 when the shell could not run it or crashed.
int runScript(const QString& path, const QString& directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(QStringLiteral("sh"), {path});
    // A start that fails at once has already told the loop to quit, and exec() entered afterwards
    // would wait without end.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // If something else ended the loop early, the wait goes on here without a time limit.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

bool ExecuteMethodeSauvegarde(const QString& commandes, bool sauvegarde)
{
    const QString dossier = currentFolderName();
    QString lignes = remplaceDossier(commandes, dossier);
    // The folder name goes in first, then "a<>b" becomes two script lines.
    lignes.replace(QLatin1String("<>"), QLatin1String("\n"));
    const QString donnees = company::RepertoireDonnees();
    const QString marqueur = QDir(donnees).filePath(QStringLiteral("ZUVSVG") + taskContext().workstationNumber);
    const QString chemin = QDir(donnees).filePath(QStringLiteral("Execute.bat"));
    int status = -1;
    {
        QFile batch(chemin);
        if (!batch.open(QIODevice::WriteOnly | QIODevice::Truncate) || batch.write(script(lignes, marqueur)) < 0)
            return false;
        // Closing flushes the buffered text before the shell reads the file.
        batch.close();
        CompanyClosed closed(sauvegarde);
        // The commands of a restore write over the company's files.
        std::optional<ReservationDossier> reservation;
        if (!sauvegarde && !dossier.isEmpty()) {
            reservation.emplace(company::companyFolderPath(dossier));
            if (!reservation->tenue())
                return false;
        }
        QFile marker(marqueur);
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
        status = runScript(chemin, donnees);
        // Covers a shell that never started and so never ran the script's own removal.
        QFile::remove(marqueur);
    }
    if (status != 0) {
        AfficheMessage(QStringLiteral("!#Les commandes de la méthode ont échoué (code ") + QString::number(status)
                           + QStringLiteral(").") + (sauvegarde ? QStringLiteral("@ La sauvegarde est annulée. ")
                                                                : QStringLiteral("@La restauration est annulée.")),
                       sauvegarde ? QStringLiteral("Sauvegarde") : QStringLiteral("Restauration"));
        return false;
    }
    if (sauvegarde && !dossier.isEmpty())
        ecritInfoSauvegarde(company::companyFolderPath(dossier));
    return true;
}

} // namespace backup
