/*
 * Creates the folder of a new company from the template files and makes it the current one. A
 * folder is reserved first, then the open company is closed and the templates are copied in. If a
 * copy raises a RuntimeError, the folder is deleted and the current folder forgotten. The caller
 * gets the folder's name, or an empty string on failure.
 */
#include "shell/company/CreationDossier.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Dossiers.h"
#include "core/taskfile/LockWait.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/company/OuvreSociete.h"
#include "shell/files/CompanyFolders.h"
#include "shell/files/DataDirectory.h"
#include "shell/files/Societe.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Error 75 (path/file access error) carries the file that failed.
constexpr int kFileAccessError = 75;

void copieModeles(const QString& folder)
{
    const QString data = shell::RepertoireDonnees();
    for (const shell::TemplateFile& t : shell::kTemplateFiles) {
        const QString name = QString::fromLatin1(t.source);
        if (!shell::fichierExisteDans(data, name)) {
            // A missing optional template is skipped; a missing required one abandons the whole
            // creation.
            if (!t.required)
                continue;
            throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable : ") + name);
        }
        // The two parts are joined as they are, so the separator must come from one of them.
        const QString target = folder + QString::fromLatin1(t.target);
        // QFile::copy does not overwrite, so a target that already exists counts as a failure too.
        if (!QFile::copy(shell::fichierDans(data, name), target))
            throw runtime::RuntimeError(kFileAccessError,
                                        QStringLiteral("Erreur d'accès au chemin ou au fichier : ") + target);
        // A read-only template must not give a read-only company.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

} // namespace

QString creeDossierSociete()
{
    const QString dossier = shell::reserveNouveauDossier(shell::RepertoireDonnees());
    if (dossier.isEmpty()) {
        restorePointer();
        AfficheMessage(QStringLiteral("!#Le nombre maximum de dossiers a été atteint."),
                       QStringLiteral("Erreur en création"));
        return QString();
    }
    // Closed only once a folder is reserved: when the maximum is reached, the user keeps the
    // company that was open.
    FermeSociete();
    showHourglass();
    DefinitNomDossierCourant(dossier);
    const QString folder = shell::CheminDossier(dossier);
    AfficheEtat(QStringLiteral("Création du dossier en cours ..."));
    try {
        copieModeles(folder);
    } catch (const runtime::RuntimeError& e) {
        // Removes what was already copied, so no half-filled folder remains. The company closed
        // above is not reopened.
        SupprimeRepertoire(folder);
        shell::oublieDossierCourant();
        AfficheEtat(QString());
        restorePointer();
        GereErreur(QStringLiteral("Création Dossier"), e);
        return QString();
    }
    DefinitNomSocieteCourante(QString::fromUtf8(shell::kNomSocieteParDefaut));
    AfficheEtat(QString());
    restorePointer();
    return dossier;
}
