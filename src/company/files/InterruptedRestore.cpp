/*
 * Settles restores that stopped in the middle of their folder swap and tells the user how each
 * ended. One entry point handles a single company, the other each folder that the recovery reports
 * in the data directory; both hand the result to the same message. The second then deletes
 * leftover working copies, passing over companies that are held exclusively or still carry a swap
 * marker.
 */
#include "company/files/InterruptedRestore.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Engine.h"
#include "platform/files/FolderReplace.h"

#include <QDir>
#include <QFileInfo>

namespace company {

namespace {

// Any result other than Finished or Undone shows nothing.
void tell(const QString& dossier, files::Recovery recovery)
{
    const QString debut = QStringLiteral("i#La restauration du dossier ") + dossier + QStringLiteral(" a été interrompue.");
    if (recovery == files::Recovery::Finished)
        AfficheMessage(debut + QStringLiteral("@Elle vient d'être achevée : le dossier contient les données restaurées."),
                       QStringLiteral("Restauration"));
    else if (recovery == files::Recovery::Undone)
        AfficheMessage(debut + QStringLiteral("@Le dossier est resté tel qu'il était avant la restauration."),
                       QStringLiteral("Restauration"));
}

} // namespace

void finishInterruptedRestore(const QString& nomDossier)
{
    // An empty name would make companyFolderPath() give the data directory itself.
    if (!nomDossier.isEmpty())
        tell(nomDossier, files::recoverReplacement(companyFolderPath(nomDossier)));
}

void finishInterruptedRestores()
{
    for (const files::Recovered& r : files::recoverReplacementsIn(RepertoireDonnees()))
        tell(r.folder, r.recovery);
    // Comes after the recoveries, since the cleanup skips a folder whose swap marker is still
    // there.
    removeAbandonedRestoreCopies();
}

void removeAbandonedRestoreCopies()
{
    const QString data = RepertoireDonnees();
    static const QString suffix = QStringLiteral(".restauration");
    for (const QString& name : QDir(data).entryList({QStringLiteral(".*") + suffix}, QDir::Dirs | QDir::Hidden)) {
        // Drops the leading dot and the suffix: ".Soc01.restauration" has 19 characters, so 19 - 1
        // - 13 = 5 are kept, "Soc01". "..restauration" gives an empty name, skipped below.
        const QString folder = name.mid(1, name.size() - 1 - suffix.size());
        // A restore running elsewhere holds the company alone; a folder
        // swap still to finish keeps its marker.
        if (folder.isEmpty() || QFileInfo::exists(QDir(data).filePath(QStringLiteral(".") + folder + QStringLiteral(".remplacement")))
            || dao::HeldExclusively(QDir(QDir(data).filePath(folder)).filePath(QStringLiteral("Pradel.mdb"))))
            continue;
        QDir(QDir(data).filePath(name)).removeRecursively();
    }
}

} // namespace company
