/*
 * Prepares the program to run and, at the other end, closes the company. DemarreApplication runs
 * its checks in a fixed order and returns false at the first one that refuses. The data directory
 * has to be found before the shared settings file can be named, and that path has to be set before
 * a setting is read or written. FermeDossier notes the company for the workstation, closes the
 * databases and, outside server mode, ends the program.
 */
#include "core/startup/DemarreApplication.h"
#include "core/startup/CommandLine.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/WindowHooks.h"
#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/files/Paths.h"
#include "platform/files/TaskFile.h"
#include "platform/files/TempFiles.h"
#include "platform/profile/Profile.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString kPrintDestinations =
    QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ve;&Télécopie;#F");

// In server mode nothing is shown, and the caller's false result is the only sign of the failure.
void failWith(const QString& text)
{
    if (text.isEmpty() || modal::serverMode())
        return;
    windowhooks::beep();
    messages::PlainBoxRequest box;
    box.text = text;
    modal::Seam<messages::PlainBoxRequest>::ask(box);
}

// The program's own number and date settings; the desktop's are never
// rewritten.
void forceRegionalSettings()
{
    runtime::RegionalSettings& r = runtime::regional();
    // The decimal sign is settled first because the thousands sign is compared with it. With ";"
    // and "," the decimal becomes ",", the thousands sign now equals it and is cleared, then
    // becomes a blank. The two can't end up equal.
    if (r.decimal != QLatin1String(",") && r.decimal != QLatin1String("."))
        r.decimal = QStringLiteral(",");
    if (r.thousands == r.decimal)
        r.thousands.clear();
    if (r.thousands != QLatin1String(" ") && r.thousands != QLatin1String(",") && r.thousands != QLatin1String("."))
        r.thousands = QStringLiteral(" ");
    r.dateSeparator = QStringLiteral("/");
    r.dateOrder = runtime::RegionalSettings::DayMonthYear;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

bool folderExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(files::nativePath(folder)).isDir();
}

// The data directory from "/CH:", else from PROJET.INI; false with the
// message when the folder named does not exist.
bool findDataDirectory()
{
    const QString program = withSlash(startup::programFolder());
    QString found;
    QString source;
    QString keyUsed;
    const QString line = startup::commandLineText();
    const QString projet = QDir(program).filePath(QStringLiteral("PROJET.INI"));
    const bool fromLine = startup::lineContains(line, QStringLiteral("/CH:"));
    if (fromLine) {
        found = startup::switchValue(line, QStringLiteral("/CH:"));
        source = QStringLiteral("indiqué sur la ligne de commande n'est pas correct.");
    } else {
        const QString unc = profile::readString(projet, QStringLiteral("Chemin"), QStringLiteral("UNC")).trimmed();
        // UNC is used only if its folder exists at this moment. Otherwise Nom is taken as it is
        // and checked further down, which is why the message names that entry alone.
        if (folderExists(unc)) {
            found = unc;
            keyUsed = QStringLiteral("UNC");
        } else {
            found = profile::readString(projet, QStringLiteral("Chemin"), QStringLiteral("Nom"), QString(), 500).trimmed();
            keyUsed = QStringLiteral("Nom");
        }
        source = QStringLiteral("indiqué dans le fichier ") + projet
            + QStringLiteral("\nSection Chemin, entrée Nom n'est pas correct.");
    }
    QString directory = program;
    // With no path given, the program's own folder serves. The test comes before withSlash, which
    // would turn an empty text into "/".
    if (!found.isEmpty()) {
        directory = files::folderText(withSlash(found));
        if (!folderExists(directory)) {
            failWith(QStringLiteral("Le répertoire ") + directory + QLatin1Char('\n') + source
                     + QStringLiteral("\nVeuillez le modifier."));
            return false;
        }
    }
    // A directory given on the command line holds for this run only. Otherwise the completed path
    // goes back to the entry it came from, or to Nom when none was found.
    if (!fromLine)
        profile::writeString(projet, QStringLiteral("Chemin"), found.isEmpty() ? QStringLiteral("Nom") : keyUsed,
                             directory);
    startup::setDataDirectory(directory);
    return true;
}

// Tries a one-byte lock on a temporary file in the folder and removes the file afterwards.
bool fileLockingWorks(const QString& folder)
{
    const QString path = files::temporaryFileName(QStringLiteral("zuv"), folder);
    if (path.isEmpty())
        return true; // nothing to check with: locking is tried again on the task file
    const int handle = files::Tache_Open(path);
    // Starts as granted, so a file that can't be opened does not block the start: only a lock
    // actually tried and refused does.
    int answer = files::TaskLockGranted;
    if (handle > 0) {
        files::Tache_Put(handle, 1, QByteArray("A"));
        answer = files::Tache_Lock(handle, 1, 1);
        files::Tache_Unlock(handle, 1, 1);
        files::Tache_Close(handle);
    }
    QFile::remove(path);
    // A lock reported as held also proves that locking works.
    return answer == files::TaskLockGranted || answer == files::TaskLockHeld;
}

// Only empty entries are filled in, so values already set in the file are kept. Needs the shared
// settings path to be set.
void writeEngineDefaults()
{
    const QString isam = QStringLiteral("ISAM");
    if (LitParametre(isam, QStringLiteral("LockRetry")).isEmpty())
        EcritParametre(isam, QStringLiteral("LockRetry"), QStringLiteral("1"));
    if (LitParametre(isam, QStringLiteral("CommitLockRetry")).isEmpty())
        EcritParametre(isam, QStringLiteral("CommitLockRetry"), QStringLiteral("1"));
    if (LitParametre(isam, QStringLiteral("Pause")).isEmpty())
        EcritParametre(isam, QStringLiteral("Pause"), QStringLiteral("2"));
    // Read back from the file, since the entry may hold another value than the default.
    tables::setRetryPause(runtime::Val(LitParametre(isam, QStringLiteral("Pause"))));
}

void prepareTextPrinterSequences(const QString& dataDirectory)
{
    QDir parent(files::nativePath(dataDirectory));
    parent.cdUp();
    parent.mkpath(QStringLiteral("."));
    const QString target = parent.filePath(QStringLiteral("SeqTexte.ini"));
    const QString source = QDir(files::nativePath(dataDirectory)).filePath(QStringLiteral("SeqTexte.ini"));
    // Copied only when the target is absent, so an existing one is never overwritten. For a data
    // directory "C:/App/Data" the target is "C:/App/SeqTexte.ini".
    if (!QFile::exists(target) && QFile::exists(source))
        QFile::copy(source, target);
    startup::printEngine().sequenceFile = target;
}

} // namespace

bool VerifieEspaceDisque()
{
    try {
        const qint64 free = startup::freeSpace(files::nativePath(startup::dataDirectory()));
        // A figure of zero or less is taken as unknown and gives no warning.
        if (free > 0 && free < 1000000) {
            const int choice = AfficheMessage(QStringLiteral("!#Attention ! Votre disque dur arrive à saturation."
                                                             "@Nous vous invitons à supprimer les fichiers ou"
                                                             "@les documents devenus inutiles."),
                                              QStringLiteral("Place Disque"), QStringLiteral("+-&Quitter;&Continuer"));
            // Only the second button, Continuer, lets the start go on.
            return choice == 2;
        }
    } catch (...) {
        // No free-space figure, no warning: the start goes on.
    }
    return true;
}

bool claimSingleInstance()
{
    // Server mode is tested first, so a server neither takes the instance lock nor is stopped by
    // it.
    if (modal::serverMode() || startup::takeInstanceLock())
        return true;
    failWith(QStringLiteral("Application encore active !\n"
                            "Vous ne pouvez pas charger deux applications sur le même poste."));
    return false;
}

bool DemarreApplication()
{
    taskContext().workstationNumber = QStringLiteral("01");
    startup::printEngine().destination = QStringLiteral("E");
    // A width set before the start is kept; 2 is only the default.
    if (startup::companyCodeWidth() == 0)
        startup::setCompanyCodeWidth(2);

    if (!claimSingleInstance())
        return false;
    forceRegionalSettings();
    if (!findDataDirectory())
        return false;
    const QString data = startup::dataDirectory();
    setSharedSettingsPath(QDir(files::nativePath(data)).filePath(QStringLiteral("Pradel.ini")));
    taskContext().directory = files::nativePath(data);

    if (!VerifieEspaceDisque())
        return false;
    if (!fileLockingWorks(files::nativePath(data))) {
        failWith(QStringLiteral("SHARE ou VSHARE ABSENT"));
        return false;
    }
    writeEngineDefaults();
    prepareTextPrinterSequences(data);

    startup::printEngine().destinations = kPrintDestinations;
    startup::printEngine().busy = false;
    // Set last, once the checks have passed: from here an immediate quit closes the company
    // through FermeDossier.
    taskfile::setImmediateQuit([] { FermeDossier(); });
    return true;
}

void FermeDossier()
{
    const QString folder = errors::companyFolder();
    if (!modal::serverMode() && !folder.isEmpty()) {
        // Only the last part of the path is kept, after a "-": the folder "D:/Data/01" is stored
        // as "-01".
        const QString name = QDir(files::nativePath(folder)).dirName();
        EcritParametre(QStringLiteral("Poste : ") + taskContext().workstationNumber, QStringLiteral("DerSoc"),
                       QStringLiteral("-") + name);
    }
    // Each turn holds its own shared pointer, which keeps the database object alive until its
    // closing is over.
    for (std::shared_ptr<dao::Database> db : tables::openDatabases())
        FermeBase(db);
    setCompanyDatabase(nullptr);
    // In server mode the company is closed but the program is not ended here.
    if (!modal::serverMode())
        startup::endProgram();
}
