#include "utilities/backup/RestoreSwap.h"

#include "company/files/DataDirectory.h"
#include "company/lifecycle/CompanyFolderDeletion.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Journal.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/zip/ZipArchive.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/CompanySnapshot.h"
#include "utilities/backup/FolderSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

// The restored databases, each checked whole as an opening checks it: a
// damaged one would be found only once the company is in use again.
bool basesValides(const QString& travail, const QStringList& ecrits)
{
    // The working folder starts as a copy of the company: a backup without
    // its own company database would leave the current one in place.
    const bool sauvee = ecrits.contains(QStringLiteral("Pradel.mdb"), Qt::CaseInsensitive);
    const QString invalide = sauvee ? baseInvalide(travail, basesParmi(ecrits)) : QStringLiteral("Pradel.mdb");
    if (invalide.isEmpty())
        return true;
    AfficheMessage(QStringLiteral("!#La sauvegarde ne contient pas de base de données ") + invalide
                       + QStringLiteral(" valide.@La restauration est annulée."),
                   QStringLiteral("Restauration"));
    return false;
}

// The journal files that the folder had beside a database the backup
// replaces would be played over it at its next opening.
void retireJournaux(const QString& travail, const QStringList& ecrits)
{
    for (const QString& nom : ecrits)
        for (const char* suffixe : {"-wal", "-shm", "-journal"})
            if (!ecrits.contains(nom + QLatin1String(suffixe), Qt::CaseInsensitive))
                QFile::remove(company::fileIn(travail, nom + QLatin1String(suffixe)));
}

// The network mark is the target folder's, as it stands: one that an older
// backup brought back would keep a local folder on the rollback journal.
void keepTargetsNetworkMark(const QString& travail, const QString& cible)
{
    for (const QString& name : QDir(travail).entryList(QDir::Files | QDir::Hidden))
        if (dao::IsNetworkMark(name))
            QFile::remove(QDir(travail).filePath(name));
    const QString mark = company::fileIn(cible, QString::fromLatin1(dao::kNetworkMarkName));
    if (QFile::exists(mark))
        QFile::copy(mark, QDir(travail).filePath(QFileInfo(mark).fileName()));
}

void retireVerrous(const QString& travail)
{
    for (const QString& nom : QDir(travail).entryList(QDir::Files | QDir::Hidden))
        if (estFichierVerrou(nom))
            QFile::remove(QDir(travail).filePath(nom));
}

} // namespace

// Every database is held as the reorganisation opens them: exclusively.
ReservationDossier::ReservationDossier(const QString& cible)
{
    const QString dossier = QFileInfo(QDir::cleanPath(cible)).fileName();
    QStringList stations = stationsHoldingFolder(dossier);
    if (stations.isEmpty()) {
        try {
            // The company database always (every opening starts with it); the
            // others once opened here, so that no lock file is made for them.
            for (const QString& base : QDir(cible).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
                if (base.compare(QStringLiteral("Pradel.mdb"), Qt::CaseInsensitive) == 0
                    || company::fileExistsIn(cible, QFileInfo(base).completeBaseName() + QStringLiteral(".ldb")))
                    holds_.push_back(std::make_unique<dao::ExclusiveHold>(QDir(cible).filePath(base)));
            tenue_ = true;
            return;
        } catch (const runtime::RuntimeError&) {
            holds_.clear();
            // Opened since the task file was read, or without an entry there.
            stations = stationsHoldingFolder(dossier);
        }
    }
    refuseFolderInUse(dossier, QStringLiteral("restaurer"), stations);
}

ReservationDossier::~ReservationDossier() = default;

bool estFichierVerrou(const QString& nom)
{
    return nom.endsWith(QStringLiteral(".ldb"), Qt::CaseInsensitive);
}

int restaureDans(const QString& cible, const std::function<int(const QString& travail, QStringList& ecrits)>& remplit)
{
    CompanyClosed closed(false);
    const ReservationDossier reservation(cible);
    if (!reservation.tenue())
        return kRestaurationRefusee;
    // Files the backup lacks stay as they were.
    const QString travail = dossierVoisin(cible, QStringLiteral("restauration"));
    QStringList ecrits;
    int resultat = copieContenu(cible, travail) ? remplit(travail, ecrits) : int(platformzip::kWriteError);
    if (resultat == 0) {
        keepTargetsNetworkMark(travail, cible);
        retireJournaux(travail, ecrits);
        const bool valide = basesValides(travail, ecrits);
        retireVerrous(travail);
        if (!valide)
            resultat = kRestaurationRefusee;
        else if (!substitueDossier(travail, cible))
            resultat = platformzip::kWriteError;
    }
    QDir(travail).removeRecursively();
    return resultat;
}

} // namespace backup
