/*
 * Finds the wholesale group's tariff database at start and works out which group company this
 * installation belongs to. initialise goes through it in order: the database folder, the user's
 * consent, the workgroup file of the consultation software, then the key beside that file, which
 * is matched against the database. A step that fails ends it with false. The results gather in one
 * shared record that valeursGrossiste exposes read-only, and the engine is left set up with the
 * workgroup, user and password for the tariff import.
 */
#include "catalogues/wholesalers/CatalogueCdrom.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "core/system/Drives.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Engine.h"
#include "platform/files/Paths.h"
#include "platform/profile/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace wholesalers {

namespace {

const QString kTitre = QStringLiteral("Tarif SONEPAR Sud-Est");
const QString kSection = QStringLiteral("Grossistes");
const QString kForce = QStringLiteral("SONEPAR.ForceRepertoire");
const QString kSystemDb = QStringLiteral("SONEPAR.SystemDB");
const QString kBase = QStringLiteral("CDROM.MDB");
const QString kWorkgroup = QStringLiteral("System.Mda");
const QString kProgram = QStringLiteral("Tarif.Exe");
constexpr int kCdrom = 5;
// The fixed user of the consultation software's workgroup.
const QString kUser = QStringLiteral("adminCDROM");
const QString kPassword = QStringLiteral("qn8tw");

ValeursGrossiste& values()
{
    static ValeursGrossiste v;
    return v;
}

bool exists(const QString& path)
{
    try {
        return FichierExiste(path);
    } catch (...) {
        // An unreadable drive holds nothing.
        return false;
    }
}

// QDir matches name filters whatever the case, so "TARIF.EXE" is found for "Tarif.Exe"; a folder
// that does not exist lists nothing and gives false.
bool hasFile(const QString& folder, const QString& name)
{
    return !QDir(folder).entryList({name}, QDir::Files).isEmpty();
}

// The folder of the tariff database, or empty (after the warning when the
// forced folder lacks it). `force` tells which way it was looked for.
QString locateDatabase(bool& force)
{
    // A forced folder settles the matter: when it is set the drives are not searched, even if it
    // lacks the database.
    const QString forced = LitParametre(kSection, kForce);
    force = !forced.isEmpty();
    if (force) {
        const QString folder = files::folderText(forced);
        if (exists(folder + kBase))
            return folder;
        AfficheMessage(QStringLiteral("?#Le répertoire précisé dans le fichier Pradel.ini@ne contient pas de base de "
                                      "données de tarif SONEPAR.@@L'initialisation de Velmarot à échouée.@@"
                                      "L'utilisation de l'import du tarif SONEPAR ne sera@pas possible pendant cette "
                                      "cession de Velmarot."),
                       kTitre);
        return QString();
    }
    // The first CD-ROM drive with the database in its BASE folder wins. None gives an empty folder
    // without a message, so a start with no disc goes on unremarked.
    for (const QChar letter : ListeLecteurs(kCdrom)) {
        const QString folder = files::folderText(QString(letter) + QStringLiteral(":\\BASE"));
        if (exists(folder + kBase))
            return folder;
    }
    return QString();
}

void abandon()
{
    AfficheMessage(QStringLiteral("!#L'utilisation de l'import du tarif SONEPAR ne sera@pas possible pendant cette "
                                  "cession de Velmarot."),
                   QStringLiteral("Abandon"));
}

// Asks the user where the consultation software is; empty on abandon.
QString askForWorkgroup()
{
    if (AfficheMessage(QStringLiteral("!#Velmarot n'a pas pu localiser le logiciel de consultation@du tarif SONEPAR. "
                                      "Une fenêtre va maintenant vous@inviter à indiquer l'emplacement de ce logiciel.@@"
                                      "Choisissez 'Annuler' si vous n'avez pas installé ce logiciel."),
                       kTitre, QStringLiteral("+&Continuer;-&Annuler"))
        == 2)
        return QString();
    // Asks again only when the chosen folder has no files or lacks the program and the user does
    // not give up; a cancelled dialog, the second button or a missing workgroup file leaves with
    // an empty path.
    for (;;) {
        OpenFileRequest request;
        request.title = QStringLiteral("Recherche du logiciel de consultation du tarif SONEPAR Sud-Est");
        request.filter = QStringLiteral("Logiciel de consultation|Tarif.Exe");
        request.initialFile = files::nativePath(QStringLiteral("C:\\")) + kProgram;
        const auto chosen = modal::Seam<OpenFileRequest>::ask(request);
        // Nothing chosen.
        if (!chosen || chosen->isEmpty())
            return QString();
        // The folder of the chosen file is what counts, not the file's own name: the checks below
        // look for Tarif.Exe in it.
        const QString folder = files::folderText(QFileInfo(*chosen).absolutePath());
        QString problem;
        if (QDir(folder).entryList(QDir::Files).isEmpty())
            problem = QStringLiteral("!#Le répertoire précisé est innexistant.");
        else if (!hasFile(folder, kProgram))
            problem = QStringLiteral("!#Le répertoire précisé ne contient pas@le logiciel recherché.");
        if (!problem.isEmpty()) {
            if (AfficheMessage(problem, QStringLiteral("ERREUR"), QStringLiteral("+&Recommencer;-&Annuler")) == 2)
                return QString();
            continue;
        }
        if (!hasFile(folder, kWorkgroup)) {
            AfficheMessage(QStringLiteral("!#Le logiciel de consultation est incomplet.@Veuillez le réinstaller et "
                                          "réessayer."),
                           QStringLiteral("ERREUR"));
            return QString();
        }
        return folder + kWorkgroup;
    }
}

// The row of "SOCIETES" whose key matches, whatever the case.
bool identify(const QString& base, const QString& key)
{
    bool found = false;
    std::unique_ptr<accessdb::Reader> reader = accessdb::open(base);
    reader->forEachRow(QStringLiteral("SOCIETES"), [&](const QVariantMap& row) {
        // True moves on to the next row and false stops at the first match. A row with a blank
        // PassWd cannot match, as the caller never passes an empty key.
        if (row.value(QStringLiteral("PassWd")).toString().toUpper() != key.toUpper())
            return true;
        ValeursGrossiste& v = values();
        v.nomSociete = row.value(QStringLiteral("Societe")).toString();
        v.abrege = row.value(QStringLiteral("Abrege")).toString();
        v.logo = v.abrege + QStringLiteral("-logo.bmp");
        v.idSociete = row.value(QStringLiteral("Id_Societe")).toInt();
        found = true;
        return false;
    });
    return found;
}

} // namespace

const ValeursGrossiste& valeursGrossiste()
{
    return values();
}

} // namespace wholesalers

namespace {

bool initialise()
{
    using namespace wholesalers;
    values() = ValeursGrossiste();
    bool force = false;
    const QString folder = locateDatabase(force);
    if (folder.isEmpty())
        return false;
    const QString found = force ? QStringLiteral("?#Le répertoire précisé dans le fichier Pradel.ini@contient une base "
                                                 "de données de tarif SONEPAR.")
                                : QStringLiteral("?#Votre lecteur de CD-ROM contient un CD@du groupe SONEPAR Sud-Est.");
    if (AfficheMessage(found + QStringLiteral("@@Souhaitez-vous réaliser un import de données@durant cette cession de "
                                              "Velmarot ?"),
                       kTitre, QStringLiteral("&Oui;+-&Non"))
        == 2)
        return false;

    dao::SetSystemDB(QString());
    // The saved path is taken first, and C:\Tarif\System.Mda only when none is saved. A saved path
    // whose file is gone is cleared, which leads to asking the user rather than trying that usual
    // place.
    QString workgroup = LitParametre(kSection, kSystemDb);
    if (workgroup.isEmpty() && exists(files::nativePath(QStringLiteral("C:\\Tarif\\System.Mda"))))
        workgroup = QStringLiteral("C:\\Tarif\\System.Mda");
    if (!workgroup.isEmpty() && !QFileInfo(files::nativePath(workgroup)).isFile())
        workgroup.clear();
    if (workgroup.isEmpty()) {
        workgroup = askForWorkgroup();
        if (workgroup.isEmpty()) {
            abandon();
            return false;
        }
    }
    // Saved even when it came from the settings; the next start then finds it without asking, as
    // long as the file is still there.
    EcritParametre(kSection, kSystemDb, workgroup);
    // The reader needs no workgroup; the engine keeps it for the tariff import.
    dao::SetSystemDB(workgroup);
    dao::SetDefaultUser(kUser);
    dao::SetDefaultPassword(kPassword);
    // Filled before the company is known and left so if the identification fails: the returned
    // value, not this folder, tells whether a company was found.
    values().repertoireBase = folder;

    // Cle.Ini is looked for in the workgroup file's own folder, so the key is that of the
    // consultation software installed there, not of the disc.
    const QString key = profile::readString(
        QFileInfo(files::nativePath(workgroup)).absoluteDir().filePath(QStringLiteral("Cle.Ini")), QStringLiteral("Divers"),
        QStringLiteral("Passwd"));
    bool identified = false;
    // An empty key is not looked up: it would equal the PassWd of a row that has none and identify
    // the wrong company.
    if (!key.isEmpty()) {
        try {
            identified = identify(folder + kBase, key);
        } catch (...) {
            // An unreadable database identifies nobody: told below.
        }
    }
    if (!identified) {
        AfficheMessage(QStringLiteral("!#Le logiciel de consultation des tarifs SONEPAR@qui est installé sur cet "
                                      "ordinateur ne correspond@pas à une société reconnue par Velmarot.@@L'utilisation "
                                      "de l'import du tarif SONEPAR ne sera@pas possible pendant cette cession de "
                                      "Velmarot."),
                       QStringLiteral("SONEPAR Sud-Est"));
        return false;
    }
    AfficheMessage(QStringLiteral("i#Velmarot a été correctement initialisé pour @le tarif ") + values().nomSociete
                       + QLatin1Char('.'),
                   kTitre);
    return true;
}

} // namespace

// Whatever initialise throws becomes false, the same answer as for a refusal by the user, no
// database or an unknown company.
bool InitialiseCatalogueCdrom()
{
    try {
        return initialise();
    } catch (...) {
        // The start goes on without the tariff import.
        return false;
    }
}
