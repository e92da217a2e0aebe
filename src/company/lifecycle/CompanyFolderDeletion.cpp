/*
 * Finds out who holds a company folder and deletes one that nobody else holds. The task file is
 * asked first, then an exclusive opening of the database; deleteCompanyFolder() makes this check
 * before the confirmations and again just before the removal. A company open here is closed first,
 * while another one is opened for a moment so that its password and linked companies can be dealt
 * with. The current folder name is shared with the whole program, so every path must end with it
 * naming the company really open, or none.
 */
#include "company/lifecycle/CompanyFolderDeletion.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Folders.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"

namespace {

constexpr int kWorkList = 1;
constexpr int kWorkDelete = 3;

bool confirmDeletion(const QString& nom)
{
    if (AfficheMessage(QStringLiteral("!#La suppression d'un dossier est irréversible !"
                                      "@@Les données précédemment enregistrées"
                                      "@seront effacées de manière définitive."),
                       QStringLiteral("Avertissement"), QStringLiteral("&Valider;+-&Annuler"))
        != 1)
        return false;
    return AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression du dossier @\"") + nom + QStringLiteral("\" ?"),
                          QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Annuler"))
           == 1;
}

// Another process holding the database shows as a refused exclusive open.
bool databaseIsFree(const QString& dossier)
{
    const QString folder = company::companyFolderPath(dossier);
    // Without a database file there is nothing another process could hold open, so the folder
    // counts as free.
    if (!company::fileExistsIn(folder, QStringLiteral("Pradel.mdb")))
        return true;
    try {
        // The last argument asks for exclusive use, which this workstation's own opening would
        // also prevent; hence verifieBase is false while the company is open here.
        auto db = dao::OpenDatabase(company::fileIn(folder, QStringLiteral("Pradel.mdb")), true);
        db->Close();
        return true;
    } catch (const runtime::RuntimeError&) {
        // Held elsewhere or unreadable: not free to delete, which is the answer.
        return false;
    }
}

bool reopenFolder(const QString& dossier)
{
    // Tested before anything is closed or renamed as current; on false the caller forgets the
    // current folder.
    if (!company::folderIsComplete(dossier))
        return false;
    FermeSociete();
    setCurrentFolderName(dossier);
    return OuvreSociete(true, true) == 0;
}

// Steps on the company to delete when it is not the open one: it is opened
// here so that the linked companies can be removed with it.
bool prepareForDeletion(const QString& dossier)
{
    CompanyServices& s = companyServices();
    TravailExclusifEnCours(kWorkDelete);
    if (!company::folderIsComplete(dossier))
        return false;
    FermeSociete();
    setCurrentFolderName(dossier);
    const int etat = OuvreSociete(true, true);
    AjouteTravail(kWorkDelete);
    if (etat != 0)
        return false;
    // Both calls need the company open. The password comes first, so a refusal stops before any
    // linked company is removed. On false the company is still open, and deleteCompanyFolder()
    // closes it.
    if (!s.getPassWord() || !s.supprimeDossierLie())
        return false;
    // Must be closed again, or the exclusive check that follows would be refused by our own
    // opening.
    FermeSociete();
    return true;
}

bool closeOpenFolder()
{
    CompanyServices& s = companyServices();
    // A refusal here leaves the company open and current, as it was before the deletion was asked
    // for.
    if (!s.getPassWord() || !s.supprimeDossierLie())
        return false;
    try {
        FermeSociete();
    } catch (...) {
        // The folder goes anyway: what is left of it must not stop that.
    }
    company::forgetCurrentFolder();
    return true;
}

} // namespace

QStringList stationsHoldingFolder(const QString& dossier)
{
    TaskFileContext& c = taskContext();
    if (dossier.isEmpty() || !AttendFichierTaches())
        return {};
    // The entries and our own letter are copied under the lock, which is released before the loop
    // so that other workstations do not wait for the name lookups.
    const QStringList entries = c.active().usedEntries();
    const QChar own = c.active().letter;
    DeverrouilleFichierTaches();
    QStringList stations;
    for (const QString& entry : entries) {
        const taskentries::SplitEntry e = taskentries::splitEntry(entry);
        if (e.company.trimmed().compare(dossier, Qt::CaseInsensitive) != 0)
            continue;
        const QString letter = e.letter.trimmed();
        // An entry without a letter names no workstation, and our own letter is not another one.
        // When our letter is null, no entry is taken for ours.
        if (letter.isEmpty() || (!own.isNull() && letter == QString(own)))
            continue;
        const QString user = LitUtilisateurPoste(letter);
        const QString station = user.isEmpty() ? letter : user;
        // Several entries can lead to the same name, which is listed once.
        if (!stations.contains(station))
            stations << station;
    }
    return stations;
}

QString stationHoldingFolder(const QString& dossier)
{
    const QStringList stations = stationsHoldingFolder(dossier);
    return stations.isEmpty() ? QString() : stations.first();
}

void refuseFolderInUse(const QString& dossier, const QString& action, const QStringList& stations)
{
    // The list is empty when the refusal came from the exclusive opening, which does not tell who
    // holds the database.
    const QString qui = stations.isEmpty()      ? QStringLiteral("par un autre poste")
                        : stations.size() == 1 ? QStringLiteral("sur le poste ") + stations.first()
                                               : QStringLiteral("sur les postes ") + stations.join(QStringLiteral(", "));
    AfficheMessage(QStringLiteral("!#Le dossier ") + dossier + QStringLiteral(" est ouvert ") + qui
                       + QStringLiteral(".@@Demandez aux autres utilisateurs de fermer ce dossier@avant de le ")
                       + action + QStringLiteral("."),
                   QStringLiteral("Dossier utilisé"));
}

bool folderIsFree(const QString& dossier, const QString& action, bool verifieBase)
{
    const QStringList stations = stationsHoldingFolder(dossier);
    // The database is tried only when the task file names nobody, so the message can name the
    // workstations whenever they are known.
    if (stations.isEmpty() && (!verifieBase || databaseIsFree(dossier)))
        return true;
    refuseFolderInUse(dossier, action, stations);
    return false;
}

bool deleteCompanyFolder(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty())
        return false;
    const QString ouvert = currentFolderName();
    const bool estOuvert = !ouvert.isEmpty() && ouvert.compare(dossier, Qt::CaseInsensitive) == 0;
    // Stays empty until another company is about to be closed for the deletion, so a refused check
    // or confirmation reopens nothing.
    QString precedent;
    bool supprime = false;

    TravailExclusifEnCours(kWorkList);
    // Set before the rights check so that it concerns the company to delete; it is set back to the
    // current folder further down, whatever happened.
    DefinitDossierTaches(dossier);
    if (VerifieDroitAcces(kWorkDelete)) {
        try {
            // This workstation's own opening is closed before the database check.
            if (folderIsFree(dossier, QStringLiteral("supprimer"), !estOuvert) && confirmDeletion(nom)) {
                bool pret = false;
                if (estOuvert) {
                    pret = closeOpenFolder();
                } else {
                    precedent = ouvert;
                    pret = prepareForDeletion(dossier);
                }
                // Another workstation may have opened it while the user read.
                if (pret && folderIsFree(dossier, QStringLiteral("supprimer"), true)) {
                    showHourglass();
                    supprime = SupprimeRepertoire(company::companyFolderPath(dossier));
                    restorePointer();
                    // Done even when the removal failed, because a partly emptied folder must not
                    // pass for the open company.
                    company::forgetCurrentFolder();
                }
            }
        } catch (const runtime::RuntimeError& e) {
            // The error may come with the hourglass still showing. It is not thrown on, so the
            // steps below still run and the previous company is reopened.
            restorePointer();
            GereErreur(QStringLiteral("Suppression dossier"), e);
        }
        TravailExclusifEnCours(kWorkDelete);
    }

    // The company to delete never stays open in place of the previous one.
    if (!estOuvert && currentFolderName().compare(dossier, Qt::CaseInsensitive) == 0) {
        // Reached, for example, when the password was refused after prepareForDeletion() had
        // opened the company.
        FermeSociete();
        company::forgetCurrentFolder();
    }
    DefinitDossierTaches(currentFolderName());
    // With "A" open and "B" deleted, precedent is "A" and no folder is current until "A" is opened
    // again here. If that fails, none stays current.
    if (!precedent.isEmpty() && !reopenFolder(precedent))
        company::forgetCurrentFolder();
    AjouteTravail(kWorkList);
    return supprime;
}
