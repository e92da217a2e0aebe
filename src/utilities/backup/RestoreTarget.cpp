/*
 * Settles which folder a restore will write to, by asking the user. When the backup bears the
 * current company's name a confirmation is enough; otherwise the user overwrites the current
 * company or names a new folder, which creeNouveauDossier checks and creates. An empty result
 * means stop.
 */
#include "utilities/backup/RestoreTarget.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

std::optional<QString> creeNouveauDossier(const QString& nom)
{
    const QString titre = QStringLiteral("Création de dossier");
    const QString n = nom.trimmed();
    static const QRegularExpression valide(QStringLiteral("^[A-Za-z0-9_\\-]+$"));
    // An empty name would designate the data directory itself, which exists; skipping it here lets
    // the pattern below refuse it as invalid.
    if (!n.isEmpty() && QFileInfo::exists(files::nativePath(company::RepertoireDonnees() + n))) {
        AfficheMessage(QStringLiteral("!#Ce dossier existe déjà !"), titre);
        return std::nullopt;
    }
    if (n.size() > 8) {
        AfficheMessage(QStringLiteral("!#La taille du dossier ne doit pas dépasser 8 caractères !"), titre);
        return std::nullopt;
    }
    // The pattern admits no separator or dot, so the folder lies directly under its parent; mkpath
    // runs only for a name that matches. restaureDans can then copy the folder, empty as it is.
    if (!valide.match(n).hasMatch() || !QDir().mkpath(company::companyFolderPath(n))) {
        AfficheMessage(QStringLiteral("!#Nom de dossier invalide"), titre);
        return std::nullopt;
    }
    return company::companyFolderPath(n);
}

std::optional<QString> cibleRestauration(const QString& sauve, const QString& date, const QString& heure,
                                         const QString& boutonsAutre)
{
    const QString courant = currentFolderName();
    const QString titre = QStringLiteral("Restauration");
    if (sauve.compare(courant, Qt::CaseInsensitive) == 0) {
        if (AfficheMessage(QStringLiteral("?#Voulez-vous restaurer le dossier ") + sauve + QStringLiteral(", ")
                               + QStringLiteral("@sauvegardé le ") + date + QStringLiteral(" à ") + heure,
                           titre, QStringLiteral("+&Oui;-&Non"))
            != 1)
            return std::nullopt;
        return company::companyFolderPath(courant);
    }
    const int choix = AfficheMessage(QStringLiteral("!#Le dossier sauvegardé (") + sauve
                                         + QStringLiteral(") est différent du dossier en cours (") + courant
                                         + QStringLiteral(") .@Vous pouvez écraser le dossier en cours, ou restaurer la société"
                                                          "@dans un nouveau dossier ."),
                                     titre, boutonsAutre);
    // The answer is the button's position, so `boutonsAutre` must list overwriting first and the
    // new folder second; another answer gives up.
    if (choix == 1)
        return company::companyFolderPath(courant);
    if (choix != 2 || !backupHooks().saisieDossier)
        return std::nullopt;
    const std::optional<QString> nom = backupHooks().saisieDossier();
    if (!nom)
        return std::nullopt;
    return creeNouveauDossier(*nom);
}

} // namespace backup
