#include "utilities/backup/BackupCopy.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupIndex.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/CompanySnapshot.h"
#include "utilities/backup/DriveKind.h"
#include "utilities/backup/RestoreSwap.h"
#include "utilities/backup/RestoreTarget.h"
#include "utilities/backup/StandardMethod.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace backup {

namespace {

const QString kSauvegarde = QStringLiteral("Sauvegarde");
const QString kRestauration = QStringLiteral("Restauration");

QString sansSeparateurFinal(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString indexName(const QString& dossier)
{
    return dossier + QStringLiteral(".svg");
}

// The backup already in `dir`: its folder name, date and time.
struct Existante {
    QString dossier, date, heure;
};

Existante sauvegardeExistante(const QString& dir, const QString& dossier, bool compresse)
{
    if (compresse) {
        const QFileInfo archive(company::fileIn(dir, dossier + QStringLiteral(".zip")));
        if (!archive.isFile())
            return {};
        return {dossier, archive.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
                archive.lastModified().toString(QStringLiteral("hh:mm"))};
    }
    const QString sub = company::fileIn(dir, dossier);
    const IndexSauvegarde index = litIndex(company::fileIn(sub, indexName(dossier)));
    return {index.dossier, index.date, index.heure};
}

// Copies `noms` from `source` into `cible`, one progress step each.
enum class Copie { Faite, Interrompue, Echec };
Copie copieFichiers(const QString& source, const QString& cible, const QStringList& noms, const QString& suffixe = {})
{
    Progression progression(static_cast<int>(noms.size()));
    for (int i = 0; i < noms.size(); ++i) {
        if (!progression.pas(QStringLiteral("Fichier : ") + noms[i], i))
            return Copie::Interrompue;
        const QString vers = QDir(cible).filePath(noms[i] + suffixe);
        QFile::remove(vers);
        if (!QFile::copy(QDir(source).filePath(noms[i]), vers))
            return Copie::Echec;
    }
    return Copie::Faite;
}

QString texteEchec(Copie copie)
{
    return copie == Copie::Interrompue ? texteResultatZip(190) : texteResultatZip(300);
}

qint64 placeNecessaire(const QString& societe, const QStringList& noms)
{
    qint64 total = 0;
    for (const QString& n : noms)
        total += QFileInfo(QDir(societe).filePath(n)).size() + QDir(societe).filePath(n).size();
    return total;
}

// The folder a run copies its files into, inside the backup folder, made
// under a name of its own for each run: no file of the user's can stand in
// its way or be taken for it. Its files take their names once all are there.
const QString kDossierTravail = QStringLiteral(".svgtmp-");

// Temporary files of earlier versions, which copied beside the final names.
const QString kAncienTemporaire = QStringLiteral(".svgtmp");

// The folders of runs whose files could not all be put in place: each
// holds the index that names, as that backup's, the files already moved.
QStringList dossiersTravailRestes(const QString& cible)
{
    QStringList restes;
    for (const QString& n : QDir(cible).entryList({kDossierTravail + QStringLiteral("*")},
                                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        restes << QDir(cible).filePath(n);
    return restes;
}

// The files of a backup folder that earlier backups wrote: those of its
// index, and of the indexes left by backups cut short while they put their
// files in place. No other file there is ever overwritten or deleted.
QStringList fichiersPropres(const QString& cible, const QString& dossier)
{
    QStringList propres;
    QStringList index{company::fileIn(cible, indexName(dossier))};
    for (const QString& reste : dossiersTravailRestes(cible))
        index << QDir(reste).filePath(indexName(dossier));
    for (const QString& chemin : std::as_const(index)) {
        const IndexSauvegarde lu = litIndex(chemin);
        if (!lu.dossier.isEmpty())
            propres << lu.fichiers << indexName(dossier);
    }
    return propres;
}

// The first of `noms` already in `cible` that no backup wrote.
QString fichierEtranger(const QString& cible, const QStringList& noms, const QStringList& propres)
{
    for (const QString& n : noms)
        if (company::fileExistsIn(cible, n) && !propres.contains(n, Qt::CaseInsensitive))
            return n;
    return {};
}

// What the runs cut short left, once a backup is in place: the files their
// index names and the index, then the folder if nothing else is in it.
void retireRestes(const QStringList& restes, const QString& dossier)
{
    for (const QString& reste : restes) {
        const QString index = QDir(reste).filePath(indexName(dossier));
        for (const QString& n : litIndex(index).fichiers)
            QFile::remove(QDir(reste).filePath(n));
        QFile::remove(index);
        QDir().rmdir(reste);
    }
}

// Why the copied databases would not restore: each copied out of the
// backup folder, so that opening it leaves nothing there, and opened as the
// restore opens it. Empty when they would.
QString copiesInvalides(const QString& copies, const QStringList& noms, const QString& controle)
{
    QDir().mkpath(controle);
    const QStringList bases = basesParmi(noms);
    for (const QString& n : bases)
        if (noms.contains(n, Qt::CaseInsensitive))
            QFile::copy(QDir(copies).filePath(n), QDir(controle).filePath(n));
    const QString invalide = baseInvalide(controle, bases);
    if (invalide.isEmpty())
        return {};
    return QStringLiteral("!#La copie ne contient pas de base de données ") + invalide + QStringLiteral(" valide.");
}

// The copied files take their names, the index last: until then the
// folder holds no index and is not taken for a backup. Files of the old
// backup that the new one lacks go.
bool metEnPlace(const QString& cible, const QString& copies, const QStringList& noms, const QString& index,
                const QStringList& propres)
{
    QFile::remove(company::fileIn(cible, index));
    for (const QString& n : noms) {
        if (n == index)
            continue;
        const QString vers = company::fileIn(cible, n);
        if (std::rename(QFile::encodeName(QDir(copies).filePath(n)).constData(), QFile::encodeName(vers).constData())
            != 0)
            return false;
    }
    for (const QString& p : propres)
        if (!noms.contains(p, Qt::CaseInsensitive))
            QFile::remove(company::fileIn(cible, p));
    return std::rename(QFile::encodeName(QDir(copies).filePath(index)).constData(),
                       QFile::encodeName(QDir(cible).filePath(index)).constData())
           == 0;
}

// A backup folder holding the marker of another program.
bool marqueeAilleurs(const QString& dossier)
{
    const QString programme = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    for (const QString& marker : QDir(dossier).entryList({QStringLiteral("*.sgf")}, QDir::Files))
        if (QFileInfo(marker).completeBaseName().compare(programme, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

} // namespace

bool SauveDossier(const QString& repertoire, bool compresse)
{
    const QString dossier = currentFolderName();
    if (dossier.isEmpty())
        return false;
    const QString texte = remplaceDossier(repertoire, dossier);
    const Emplacement e = emplacement(texte, false);
    if (e.unite == Unite::Amovible)
        return SauveDisk(e.lecteur);
    if (e.unite == Unite::Autre) {
        AfficheMessage(QStringLiteral("!#Impossible de sauvegarder le dossier sur cette unité ."), kSauvegarde);
        return false;
    }
    const QString dir = sansSeparateurFinal(files::nativePath(texte));
    if (QDir(dir).exists()) {
        const Existante old = sauvegardeExistante(dir, dossier, compresse);
        if (!old.dossier.isEmpty()
            && AfficheMessage(QStringLiteral("!#Une sauvegarde est déjà présente à cet emplacement :") + QStringLiteral("@ Dossier ")
                                  + old.dossier + QStringLiteral(" sauvegardé le ") + old.date + QStringLiteral(" à ") + old.heure
                                  + QStringLiteral(" .") + QStringLiteral("@ Si vous continuez, cette sauvegarde va être écrasée .")
                                  + QStringLiteral("@                         Voulez-vous continuer ?"),
                              kSauvegarde, QStringLiteral("+&Oui;-&Non"))
                   != 1)
            return false;
    } else if (!QDir().mkpath(dir)) {
        AfficheMessage(texteResultatZip(310) + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    const QString societe = company::companyFolderPath(dossier);
    if (compresse)
        return SetZip(societe, dir + QLatin1Char('/') + dossier + QStringLiteral(".zip")) == 0;

    // The company as it stands at one moment, while others keep working.
    Copie copie = Copie::Echec;
    QString echec;
    {
        CompanyClosed closed(true);
        QTemporaryDir travail(QDir(QDir::tempPath()).filePath(QStringLiteral("Sauvegarde-XXXXXX")));
        const QString instantane = QDir(travail.path()).filePath(QStringLiteral("instantane"));
        echec = travail.isValid() ? takeSnapshot(societe, instantane) : texteResultatZip(300);
        if (!echec.isEmpty()) {
            AfficheMessage(echec + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
            return false;
        }
        QStringList noms = QDir(instantane).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        noms.removeIf([&dossier](const QString& n) { return n.compare(indexName(dossier), Qt::CaseInsensitive) == 0; });
        const QString cible = dir + QLatin1Char('/') + dossier;
        const QStringList propres = fichiersPropres(cible, dossier);
        const QString etranger = fichierEtranger(cible, noms + QStringList{indexName(dossier)}, propres);
        if (!etranger.isEmpty()) {
            AfficheMessage(QStringLiteral("!#Le fichier ") + etranger + QStringLiteral(" présent à cet emplacement")
                               + QStringLiteral("@ n'a pas été créé par une sauvegarde : il ne sera pas écrasé .")
                               + QStringLiteral("@ La sauvegarde est annulée. "),
                           kSauvegarde);
            return false;
        }
        ecritIndex(QDir(instantane).filePath(indexName(dossier)), dossier, QDateTime::currentDateTime(), noms);
        noms << indexName(dossier);
        const qint64 necessaire = placeNecessaire(instantane, noms);
        const qint64 disponible = QStorageInfo(dir).bytesAvailable();
        if (disponible < necessaire) {
            AfficheMessage(QStringLiteral("!#Vous ne pouvez pas sauvegarder sur cette unité : ") + QStringLiteral("@ Taille disponible : ")
                               + QString::number(disponible) + QStringLiteral(" octets.") + QStringLiteral("@ Taille nécessaire : ")
                               + QString::number(necessaire) + QStringLiteral(" octets."),
                           kSauvegarde);
            return false;
        }
        QDir().mkpath(cible);
        const QStringList restes = dossiersTravailRestes(cible);
        QTemporaryDir copies(QDir(cible).filePath(kDossierTravail + QStringLiteral("XXXXXX")));
        copie = copies.isValid() ? copieFichiers(instantane, copies.path(), noms) : Copie::Echec;
        if (copie == Copie::Faite)
            echec = copiesInvalides(copies.path(), noms, QDir(travail.path()).filePath(QStringLiteral("controle")));
        // A copy cut short, or one that would not restore, leaves the old
        // backup whole and goes with its folder; a failure while putting the
        // files in place keeps that folder, whose index names them as this
        // backup's for the next one.
        if (copie == Copie::Faite && echec.isEmpty()) {
            if (metEnPlace(cible, copies.path(), noms, indexName(dossier), propres))
                retireRestes(restes, dossier);
            else {
                copies.setAutoRemove(false);
                copie = Copie::Echec;
            }
        }
    }
    if (!echec.isEmpty()) {
        AfficheMessage(echec + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    if (copie != Copie::Faite) {
        AfficheMessage(texteEchec(copie) + QStringLiteral("@ La sauvegarde est annulée. "), kSauvegarde);
        return false;
    }
    ecritInfoSauvegarde(societe);
    AfficheMessage(QStringLiteral("i#La sauvegarde est terminée"), kSauvegarde);
    return true;
}

bool RestaureDossier(const QString& repertoire, bool compresse)
{
    const QString dossier = currentFolderName();
    if (dossier.isEmpty())
        return false;
    const QString texte = remplaceDossier(repertoire, dossier);
    const Emplacement e = emplacement(texte, true);
    if (e.unite == Unite::Amovible)
        return RestaureDisk(e.lecteur);
    if (e.unite == Unite::Autre) {
        AfficheMessage(QStringLiteral("!#Impossible de restaurer le dossier à partir de cette unité ."), kRestauration);
        return false;
    }
    const QString dir = sansSeparateurFinal(files::nativePath(texte));
    if (!QDir(dir).exists()) {
        AfficheMessage(QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @(repertoire inexistant)."), kRestauration);
        return false;
    }
    const Existante sauvee = sauvegardeExistante(dir, dossier, compresse);
    if (sauvee.dossier.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @ (fichier manquant)."), kRestauration);
        return false;
    }
    const QString boutons = QStringLiteral("&Ecraser;&Nouveau dossier;+-&Annuler");
    if (compresse) {
        const std::optional<QString> cible = cibleRestauration(sauvee.dossier, sauvee.date, sauvee.heure, boutons);
        return cible && GetZip(company::fileIn(dir, dossier + QStringLiteral(".zip")), *cible) == 0;
    }
    const QString source = company::fileIn(dir, dossier);
    if (marqueeAilleurs(source)) {
        AfficheMessage(QStringLiteral("i#Cette sauvegarde n'a pas été créée @par ce logiciel. Restauration annulée."), kRestauration);
        return false;
    }
    const std::optional<QString> cible = cibleRestauration(sauvee.dossier, sauvee.date, sauvee.heure, boutons);
    if (!cible)
        return false;
    for (const QString& nom : litIndex(company::fileIn(source, indexName(dossier))).fichiers) {
        if (!company::fileExistsIn(source, nom)
            && AfficheMessage(QStringLiteral("!#Le fichier ") + nom + QStringLiteral(" présent lors de la sauvegarde")
                                  + QStringLiteral("@ n'a pu être trouvé. La restauration de ce dossier")
                                  + QStringLiteral("@ sera incomplète .") + QStringLiteral("@                         Voulez-vous continuer ?"),
                              kRestauration, QStringLiteral("+&Oui;-&Non"))
                   != 1)
            return false;
    }
    QStringList noms = QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    noms.removeIf([&dossier](const QString& n) {
        return n.compare(indexName(dossier), Qt::CaseInsensitive) == 0 || estFichierVerrou(n)
               || n.endsWith(kAncienTemporaire);
    });
    const int resultat = restaureDans(*cible, [&](const QString& travail, QStringList& ecrits) {
        ecrits = noms;
        const Copie copie = copieFichiers(source, travail, noms);
        return copie == Copie::Faite ? 0 : copie == Copie::Interrompue ? 190 : 300;
    });
    if (resultat == kRestaurationRefusee)
        return false;
    if (resultat != 0) {
        AfficheMessage(texteResultatZip(resultat) + QStringLiteral("@La restauration est annulée."), kRestauration);
        return false;
    }
    AfficheMessage(QStringLiteral("i#La restauration est terminée."), kRestauration);
    return true;
}

} // namespace backup
