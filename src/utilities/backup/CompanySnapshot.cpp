/*
 * Copies a company folder for a backup and checks the databases of such a copy. takeSnapshot walks
 * the folder recursively, sending databases through the database layer and copying other files
 * plainly, and stops at the first failure with a text for the user. basesParmi and baseInvalide
 * work as a pair, the first choosing the databases and the second opening them; both the check of
 * a new archive and a restore use them.
 */
#include "utilities/backup/CompanySnapshot.h"

#include "company/files/DataDirectory.h"
#include "core/errors/ErrorReport.h"
#include "platform/dao/Damage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Journal.h"
#include "platform/files/WholeFile.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/backup/RestoreSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

const QString kBaseSociete = QStringLiteral("Pradel.mdb");

bool estBase(const QString& nom)
{
    return nom.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

// The wording completes the sentence built by echec, which adds the final full stop; in the lock
// case "il" is the file named there.
QString raisonEchec(const runtime::RuntimeError& e)
{
    switch (e.number()) {
    case dao::err::DatabaseCorrupt:
        return QStringLiteral("la base de données est endommagée");
    case dao::err::FileInUse:
    case dao::err::CannotOpenLocked:
        return QStringLiteral("il est bloqué par un autre poste");
    case dao::err::DiskFull:
        return QStringLiteral("le disque est plein");
    default:
        return e.description();
    }
}

QString echec(const QString& nom, const QString& raison)
{
    return QStringLiteral("!#Le fichier ") + nom + QStringLiteral(" n'a pu être sauvegardé :@ ") + raison + QLatin1Char('.');
}

} // namespace

// The company database comes first and is not repeated: "a.txt", "PRADEL.MDB" and "Clients.mdb"
// give "Pradel.mdb" and "Clients.mdb".
QStringList basesParmi(const QStringList& noms)
{
    QStringList bases{kBaseSociete};
    for (const QString& nom : noms)
        if (estBase(nom) && !bases.contains(nom, Qt::CaseInsensitive))
            bases << nom;
    return bases;
}

// A failure leaves `vers` partly filled; the caller has to discard it.
QString takeSnapshot(const QString& societe, const QString& vers)
{
    if (!QDir().mkpath(vers))
        return echec(QFileInfo(societe).fileName(), QStringLiteral("le dossier de travail ne peut être créé"));
    const QFileInfoList entrees = QDir(societe).entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entrees) {
        const QString nom = info.fileName();
        const QString cible = QDir(vers).filePath(nom);
        if (info.isDir()) {
            // Subfolders follow the same exclusions, and their failure text goes up unchanged.
            const QString texte = takeSnapshot(info.filePath(), cible);
            if (!texte.isEmpty())
                return texte;
            continue;
        }
        // The empty files that settings writers lock between workstations
        // hold nothing to restore, nor the new content another workstation
        // is writing before it takes the file's place.
        if (estFichierVerrou(nom) || dao::IsJournalFile(nom) || nom.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive)
            || files::isReplacementUnderWay(nom))
            continue;
        // The folder's, not the company's: a company restored elsewhere
        // must not follow a network it is not on.
        if (dao::IsNetworkMark(nom))
            continue;
        // A plain copy could catch a database halfway through another workstation's write, hence
        // the snapshot.
        if (estBase(nom)) {
            try {
                dao::SnapshotDatabase(info.filePath(), cible);
            } catch (const runtime::RuntimeError& e) {
                // A database deleted since the listing is no failure: the company no longer has
                // it.
                if (!QFileInfo::exists(info.filePath()))
                    continue;
                errors::journalError(QStringLiteral("Sauvegarde"), e);
                return echec(nom, raisonEchec(e)) + errors::developerWords(e);
            }
        } else if (!QFile::copy(info.filePath(), cible)) {
            // Deleted or renamed elsewhere since the folder was listed: the
            // company no longer has it.
            if (!QFileInfo::exists(info.filePath())) {
                // The copy may have left a partial file, which must not enter the archive.
                QFile::remove(cible);
                continue;
            }
            return echec(nom, QStringLiteral("il ne peut être lu"));
        }
    }
    return {};
}

QString baseInvalide(const QString& dossier, const QStringList& bases)
{
    for (const QString& nom : bases) {
        const QString file = company::fileIn(dossier, nom);
        // Becomes true only after the opening, the check and the closing have all gone through; a
        // missing file or a RuntimeError leaves it false, and the caller gets just the name.
        bool valide = false;
        try {
            if (QFileInfo(file).isFile()) {
                auto db = dao::OpenDatabase(file, true);
                dao::CheckWholeFile(*db);
                db->Close();
                valide = true;
            }
        } catch (const runtime::RuntimeError&) {
        }
        if (!valide)
            return nom;
    }
    return {};
}

} // namespace backup
