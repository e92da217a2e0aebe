/*
 * Opens and closes the company whose folder name was set beforehand. openCompany points the
 * journal, the settings and the task file at that folder, registers the opening, then lets
 * openFolder check the databases, publish them through shared setters and load the settings.
 * Runtime errors raised by openFolder come back to openCompany, where reportOpeningError turns
 * them into status 1 or 2. Status 1 goes on to closeCompany and forgetCurrentFolder, in that
 * order; status 2 returns before either. A backup uses the same two paths with the task-file
 * entries kept.
 */
#include "company/lifecycle/OuvreSociete.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/Damage.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/profile/Profile.h"
#include "platform/runtime/RuntimeError.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/InterruptedRestore.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "company/settings/GeneralOptions.h"
#include "company/settings/ParametresSociete.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kLastCompanyKey = QStringLiteral("DerSoc");
// Set in the company's ini when one of its files was found damaged; the
// reorganisation clears it.
const QString kMaintenanceSection = QStringLiteral("Maintenance");
const QString kReorganiseKey = QStringLiteral("Reorganisation");


QString stationSection()
{
    return QStringLiteral("Poste : ") + currentStationNumber();
}

// The company database is checked whole, before the opening writes to it:
// damage anywhere refuses the company and offers the reorganisation.
std::shared_ptr<dao::Database> openCompanyDatabase(const QString& folder, const QString& name, bool wholeFile)
{
    // A null database is raised as FileNotFound, one of the errors reorganisationMends accepts, so
    // the user is offered the reorganisation rather than a plain refusal.
    auto db = OuvreBase({company::fileIn(folder, name)});
    if (!db)
        dao::raise(dao::err::FileNotFound, name);
    try {
        if (wholeFile)
            dao::CheckWholeFile(*db);
        else
            dao::CheckTables(*db, {});
    } catch (const runtime::RuntimeError&) {
        // The caller never receives this handle when a check fails, so closeCompany could not find
        // it: it is closed here before the error goes on.
        FermeBase(db);
        throw;
    }
    return db;
}

// Plain concatenation: the folder must already end with its separator, or the name would run into
// that of the folder.
QString settingsFileOf(const QString& folder)
{
    return folder + QStringLiteral("Ste.ini");
}

// A file found damaged in an earlier session keeps its company closed to
// work until it is reorganised.
void refuseMarkedCompany(const QString& dossier)
{
    if (company::isMarkedDamaged(dossier))
        dao::raise(dao::err::DatabaseCorrupt, QString::fromLatin1(company::kCompanyDatabaseFile));
}

// The damage listener that openCompany registers. It marks the current company alone, and does
// nothing once forgetCurrentFolder has cleared the folder name.
void markCompanyDamaged(const QString& file)
{
    const QString folder = company::companyFolderPath(currentFolderName());
    // canonicalPath of the file leaves its name out and resolves links, so two spellings of one
    // folder compare equal. A file in a subfolder does not match and leaves no mark.
    if (currentFolderName().isEmpty() || QFileInfo(file).canonicalPath() != QDir(folder).canonicalPath())
        return;
    profile::writeString(settingsFileOf(folder), kMaintenanceSection, kReorganiseKey, QStringLiteral("OUI"));
}

// Both settings tables must exist; the name comes from the first row.
void readCompanyName(dao::Database& db)
{
    auto ste = db.OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable, 0, dao::dbOptimistic);
    // Nothing is read from DefStePaye: opening it is the test, and a failure here leaves the
    // company name unset.
    auto paye = db.OpenRecordset(QStringLiteral("DefStePaye"), dao::dbOpenTable, 0, dao::dbOptimistic);
    QString name = QString::fromUtf8(company::kDefaultCompanyName);
    if (!ste->Eof())
        name = LitValeurChamp(ste.get(), QStringLiteral("RS")).toString();
    setCurrentCompanyName(name);
    ste->Close();
    paye->Close();
}

// openFolder passes on the result even when it is empty, which replaces the suffix of a company
// opened before.
QString readCurrencySuffix(const QString& folder)
{
    try {
        // Its case looked up by the reading, once: most companies have none.
        const QString file = company::spelledFileIn(folder, QStringLiteral("ConvEuro.txt"));
        // Any name at all is enough; its text is not used.
        if (!profile::readString(file, QStringLiteral("Dossier Euro"), QStringLiteral("Nom")).isEmpty())
            return QStringLiteral(" - (Francs)");
    } catch (const runtime::RuntimeError&) {
        // An unreadable conversion file marks no currency.
    }
    return QString();
}

// Only the structure result counts for the opening; the other two answers of the check are
// dropped.
bool versionIsCurrent(const QString& dossier)
{
    bool okStructure = false, okEditions = false, reorganiser = false;
    VerifieVersionDossier(dossier, okStructure, okEditions, false, reorganiser);
    return okStructure;
}

// The comparison is exact once blanks are trimmed: "OUI " counts as active, "oui" does not.
bool distributorActive()
{
    return LitParametre(QStringLiteral("INTERNET"), QStringLiteral("CSO")).trimmed() == QLatin1String("OUI");
}

// The opening steps that may raise; the caller maps the errors.
void openFolder(const QString& dossier, bool financier, bool compta)
{
    const QString folder = company::companyFolderPath(dossier);
    // Written ahead of the steps that can fail: for folder ABC the station holds "-ABC" while they
    // run. Status 1 later replaces it with a lone "-"; status 2 leaves it.
    company::writeLastCompany(QLatin1Char('-') + dossier);
    // Comes before any database is opened, so a marked company is refused with its databases
    // untouched by openFolder.
    refuseMarkedCompany(dossier);

    const auto db = openCompanyDatabase(folder, QStringLiteral("Pradel.mdb"), true);
    // Published at once, before the layouts are opened, so that closeCompany finds the database
    // and closes it if a later step raises.
    setCompanyDatabase(db);
    setBaseEditions(openCompanyDatabase(folder, QStringLiteral("PrmEdt.mdb"), false));

    readCompanyName(*db);
    setCurrencySuffix(readCurrencySuffix(folder));
    company::showLegend(company::companyLegend());

    companyServices().openCalendar();
    companyServices().initialiseFax();

    bool versionOk = versionIsCurrent(dossier);
    if (distributorActive()) {
        // A failed version check stays failed whatever the fields give.
        const bool champsOk = companyServices().creeChampsCso();
        versionOk = versionOk && champsOk;
    }
    // A failed version check raises nothing: the company still opens with status 0, but
    // InitialiseLiens is skipped, and with it the loading of settings, links and lists.
    if (versionOk)
        InitialiseLiens(financier, compta);
}

// Errors a reorganisation can mend: damage, a missing file, table, field
// or index.
bool reorganisationMends(int numero)
{
    // A number added here changes its message into the question with two answers, and so makes
    // status 2 possible for it.
    for (int n : {dao::err::DatabaseCorrupt, dao::err::TableNotFound, dao::err::FileNotFound,
                  dao::err::ObjectNotFound, dao::err::ItemNotFound, dao::err::IndexNotFound})
        if (n == numero)
            return true;
    return false;
}

// An empty text means no advice, and the caller then adds nothing to the message.
QString adviceFor(int numero)
{
    switch (numero) {
    case dao::err::DiskFull:
        return QStringLiteral("Le disque du dossier est plein. Libérez de la place sur ce disque,"
                              "@puis ouvrez le dossier à nouveau.");
    case dao::err::ReadOnly:
        return QStringLiteral("Le dossier ou ses fichiers sont en lecture seule. Vérifiez les droits"
                              "@d'écriture sur le dossier, puis ouvrez-le à nouveau.");
    case dao::err::DiskIo:
        return QStringLiteral("Le disque ou le réseau a refusé la lecture ou l'écriture. Vérifiez le disque"
                              "@ou la connexion au réseau, puis ouvrez le dossier à nouveau.");
    case dao::err::FileInUse:
        return QStringLiteral("Un autre programme utilise ce fichier. Fermez-le, puis ouvrez le dossier"
                              "@à nouveau.");
    default:
        return QString();
    }
}

// Whatever the user is told, the journal keeps the whole report, and the
// developer reads SQLite's words below the message.
void reportOpeningError(const runtime::RuntimeError& e, const QString& dossier, int& etat)
{
    const int numero = e.number();
    const QString attention = QStringLiteral("Attention");
    // Journalled before any message, so the report is kept whichever branch follows and whatever
    // the user answers. Every branch below sets etat.
    errors::journalError(QStringLiteral("Ouverture du dossier (OS)"), e);
    const QString words = errors::developerWords(e);
    // The password and lock errors have their own texts and leave at once; they must stay ahead of
    // the general message, which would otherwise take them.
    if (numero == dao::err::NotValidPassword) {
        AfficheMessage(QStringLiteral("!#L'un des fichiers de données du dossier ") + dossier
                           + QStringLiteral(" ne peut@pas être ouvert car il est protégé par un mot de passe."
                                            "@@Le logiciel ne peut accéder à ce dossier.")
                           + words,
                       attention);
        etat = 1;
        return;
    }
    if (numero == dao::err::CannotOpenLocked) {
        AfficheMessage(QStringLiteral("!#L'un des fichiers de données du dossier ") + dossier
                           + QStringLiteral(" ne peut pas@être ouvert car il est en lecture seule ou est déjà ouvert en"
                                            "@accès exclusif par un autre poste."
                                            "@@Vérifier la propriété 'Lecture seule' des fichiers du dossier"
                                            "@ou demander aux autres utilisateurs de fermer le dossier.")
                           + words,
                       attention);
        etat = 1;
        return;
    }
    if (!reorganisationMends(numero)) {
        // The engine's own number and text; a reorganisation could not help.
        QString texte = QStringLiteral("!#Le dossier [%1] ne peut pas être ouvert.@@%2 (réf. %3)")
                            .arg(dossier, e.description())
                            .arg(numero);
        const QString conseil = adviceFor(numero);
        if (!conseil.isEmpty())
            texte += QStringLiteral("@@") + conseil;
        AfficheMessage(texte + words, attention);
        etat = 1;
        return;
    }
    const int choix = AfficheMessage(QStringLiteral("!#Une erreur (réf. %1) est survenue à l'ouverture de"
                                                    "@le dossier [%2]."
                                                    "@@Choisissez 'Poursuivre' pour réorganiser les fichiers,"
                                                    "@ou 'Abandonner' pour accéder à un autre dossier.")
                                         .arg(numero)
                                         .arg(dossier)
                                         + words,
                                     attention, QStringLiteral("&Poursuivre;+-&Abandonner"));
    // Only answer 1, the first button, asks for the reorganisation; anything else counts as giving
    // up.
    etat = choix == 1 ? 2 : 1;
}

void closeQuietly()
{
    try {
        FermeSociete();
    } catch (...) {
        // Called where the failure in hand is already being reported.
    }
}

// With registerOpen false the task-file entry is taken as already held. The status is returned and
// also stored with setCompanyOpenState, so both exits must set it.
int openCompany(bool financier, bool compta, bool registerOpen)
{
    const QString dossier = currentFolderName();
    int etat = 0;
    // No company keeps another's values, whatever happens below.
    resetCompanyParameters();

    // Done ahead of openFolder, so that the databases are checked after the restore has been dealt
    // with.
    company::finishInterruptedRestore(dossier);
    const QString folder = company::companyFolderPath(dossier);
    // Set before the opening steps, so that an error they raise is journalled with this company's
    // folder in place.
    errors::setCompanyFolder(folder);
    setCompanySettingsPath(settingsFileOf(folder));
    // Registered before openFolder, so that damage found by the opening checks can already mark
    // the company.
    dao::SetDamageListener(markCompanyDamaged);
    DefinitDossierTaches(dossier);

    // The tests run left to right: an empty name never reaches AjouteTravail, and a held reopening
    // skips it. A refused registration gives status 1 with no message from here.
    if (!dossier.isEmpty() && (!registerOpen || AjouteTravail(-1))) {
        try {
            openFolder(dossier, financier, compta);
            setCompanyOpenState(0);
            return 0;
        } catch (const runtime::RuntimeError& e) {
            companyServices().fermeEcranAccueil();
            reportOpeningError(e, dossier, etat);
        }
    } else {
        etat = 1;
    }
    setCompanyOpenState(etat);
    // Status 2 leaves the folder name, the task-file entries and any database already published as
    // they are.
    if (etat == 2)
        return 2;

    // Closing comes before forgetting: EffaceTachesPoste has to run while the task file still
    // names this company, and forgetCurrentFolder clears that name.
    closeQuietly();
    company::forgetCurrentFolder();
    company::writeLastCompany(QStringLiteral("-"));
    return 1;
}

void closeCompany(bool keepWorks)
{
    // Undone by restorePointer at the end; a return added in between would leave the hourglass
    // showing.
    showHourglass();
    try {
        companyServices().closeLinks();
    } catch (const runtime::RuntimeError&) {
        // Closing goes on whatever the links to the other programs do.
    }
    try {
        // The handle is copied, then the shared one cleared, then the file closed, so nobody can
        // fetch a database that is being closed. The layouts follow the same order.
        auto db = companyDatabase();
        setCompanyDatabase(nullptr);
        FermeBase(db);
        auto layouts = baseEditions();
        setBaseEditions(nullptr);
        FermeBase(layouts);
    } catch (const runtime::RuntimeError&) {
        // Closing goes on: each file left open is closed with the program.
    }
    // Skipped for closeKeepingHold, whose entries must outlive the closing.
    if (!keepWorks)
        EffaceTachesPoste();
    companyServices().closeCalendar();
    companyServices().closePostcodes();
    resetCompanyParameters();
    company::showLegend(company::programTitle());
    restorePointer();
}

} // namespace

int OuvreSociete(bool financier, bool compta)
{
    return openCompany(financier, compta, true);
}

// openFolder gets here only after a passed version check, with both databases already published.
// The settings are loaded ahead of the links and lists.
void InitialiseLiens(bool financier, bool compta)
{
    ChargeParametresSociete();
    companyServices().initialiseLiens(financier, compta);
    ListeCodesTva();
    ListeCivilites();
}

void FermeSociete()
{
    closeCompany(false);
}

namespace company {

// The value comes back as stored, so a caller must expect the leading "-" that openFolder writes.
QString readLastCompany()
{
    return LitParametre(stationSection(), kLastCompanyKey);
}

void writeLastCompany(const QString& valeur)
{
    EcritParametre(stationSection(), kLastCompanyKey, valeur);
}

// Works from the folder name given, not the current one, so it can be asked about a company that
// is not open.
bool isMarkedDamaged(const QString& dossier)
{
    const QString ini = settingsFileOf(companyFolderPath(dossier));
    return settingIsTrue(profile::readString(ini, kMaintenanceSection, kReorganiseKey));
}

void clearDamageMark(const QString& dossier)
{
    profile::writeString(settingsFileOf(companyFolderPath(dossier)), kMaintenanceSection, kReorganiseKey, std::nullopt);
}

// Clears what openCompany set up for the folder, and the name itself. It closes nothing, so the
// databases must be closed first. A further module pointed at the folder in openCompany needs its
// reset here.
void forgetCurrentFolder()
{
    setCurrentFolderName(QString());
    errors::setCompanyFolder(QString());
    setCompanySettingsPath(QString());
    DefinitDossierTaches(QString());
}

// The folder name stays set, and reopenHeld depends on it to find the company again.
void closeKeepingHold()
{
    closeCompany(true);
}

// Call it after closeKeepingHold with the folder name unchanged. If it ends with status 1, the
// closing goes through FermeSociete and the kept entries are dropped too.
int reopenHeld()
{
    // The entries kept hold the company: registering them again would meet
    // this workstation's own exclusive work.
    return openCompany(true, true, false);
}

} // namespace company
