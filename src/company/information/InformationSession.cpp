/*
 * Moves a company's identity between its definition tables and the information window, and renames
 * its folder. open() comes first: fill(), fieldWidth() and save() use the recordsets without
 * testing them. fill() also makes sure that the row save() later edits exists. renameFolder() has
 * to let go of the tables and of the company itself before the folder can change its name, then
 * opens both again. The current folder and company names belong to the whole program, so they
 * change only once the disk or the database has accepted the new value.
 */
#include "company/information/InformationSession.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/lifecycle/CompanyFolderDeletion.h"
#include "company/services/CompanyServices.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"

#include <QDir>

namespace company {

namespace {

const QString kSociete = QStringLiteral("Société");
const QString kInvalidName = QStringLiteral("!#Ce nom de dossier n'est pas correct !@@Vérifier la syntaxe utilisée.");

std::unique_ptr<dao::Recordset> openTable(const QString& name)
{
    auto rs = OuvreTable(companyDatabase().get(), {name, dao::dbOpenTable});
    // With LockEdits off, DAO locks only while a change is being written, so a window left open
    // does not block other workstations.
    rs->SetLockEdits(false);
    return rs;
}

void ensureOneRow(dao::Recordset* rs)
{
    if (VerifieTableVide(rs)) {
        rs->AddNew();
        EnregistreModif(rs);
    }
    // In DAO a row just added does not become the current one, so this move is needed after AddNew
    // as well.
    LitPremier(rs);
}

QString text(dao::Recordset* rs, const char* field)
{
    return LitChamp(rs, QString::fromLatin1(field)).toString();
}

QString backupDate()
{
    const QString info = LitInfoSauvegarde();
    // The test comes first because CDate fails on a text that is no date. In Qt formats "MM" is
    // the month and "mm" the minutes.
    return runtime::IsDate(info) ? runtime::CDate(info).date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool nameTaken(const QString& nouveau)
{
    // Plain files and hidden entries count too, since any of them would make the rename fail. The
    // company's own folder is in the list, so changing only the case of its name is refused as
    // taken.
    const QStringList entries = QDir(RepertoireDonnees()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(nouveau, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::function<QString()>& backupInfoReader()
{
    // The reader is handed out by reference so that it can be replaced. What is installed must be
    // callable: LitInfoSauvegarde() calls it untested, and an empty std::function throws.
    static std::function<QString()> reader = [] { return QString(); };
    return reader;
}

QString LitInfoSauvegarde()
{
    return backupInfoReader()();
}

InformationSession::InformationSession() = default;

InformationSession::~InformationSession()
{
    close();
}

void InformationSession::open()
{
    defSte_ = openTable(QStringLiteral("DefSte"));
    compta_ = openTable(QStringLiteral("DefSteCompta"));
    paye_ = openTable(QStringLiteral("DefStePaye"));
}

void InformationSession::close()
{
    // Also runs from the destructor, possibly after renameFolder() has closed the tables or when
    // open() was never called, so closed or null recordsets are to be expected here.
    FermeRecordset(defSte_);
    FermeRecordset(compta_);
    FermeRecordset(paye_);
}

CompanyIdentity InformationSession::fill(bool nouveau, const QDate& today)
{
    // Comes before any Edit or read, both of which need a current row.
    for (dao::Recordset* rs : {defSte_.get(), compta_.get(), paye_.get()})
        ensureOneRow(rs);
    dao::Recordset* rs = defSte_.get();
    if (nouveau && EstPeriodeEuro(today)) {
        rs->Edit();
        rs->Fields(QStringLiteral("DossierEuro")).SetValue(true);
        EnregistreModif(rs);
    }
    CompanyIdentity id;
    for (size_t i = 0; i < kIdentityFields.size(); ++i)
        id.fields[i] = text(rs, kIdentityFields[i]);
    // With the link off these three stay empty, so save() must then be called with distributeur
    // false or it would blank the stored account.
    if (distributorLinkOn()) {
        id.numCptCSO = text(rs, "NumCptCSO");
        id.categorieCSO = text(rs, "categorieCSO");
        id.motPasseCSO = text(rs, "MotPasseCSO");
    }
    id.note = text(rs, "note");
    // The logo is always the company folder's file, wherever it was chosen.
    if (!text(rs, "Logo").isEmpty())
        id.logo = logoFileOf(companyFolderPath(currentFolderName()));
    id.lastBackup = backupDate();
    return id;
}

int InformationSession::fieldWidth(const QString& field) const
{
    return defSte_->Fields(field).Size();
}

int InformationSession::save(CompanyIdentity& id, bool distributeur, bool logoChanged)
{
    dao::Recordset* rs = defSte_.get();
    const QString folder = companyFolderPath(currentFolderName());
    // The name is also line 1 of `Ste.dat`: a pasted line break stays out.
    id.fields[0] = identityLine(id.fields[0]);
    LitPremier(rs);
    rs->Edit();
    for (size_t i = 0; i < kIdentityFields.size(); ++i)
        rs->Fields(QString::fromLatin1(kIdentityFields[i])).SetValue(id.fields[i]);
    rs->Fields(QStringLiteral("note")).SetValue(id.note);
    if (distributeur) {
        rs->Fields(QStringLiteral("numcptcso")).SetValue(id.numCptCSO);
        rs->Fields(QStringLiteral("CategorieCSO")).SetValue(id.categorieCSO);
        rs->Fields(QStringLiteral("motpassecso")).SetValue(id.motPasseCSO);
    }
    if (logoChanged) {
        // An empty path clears only the field. The file stays in the folder, but fill() goes by
        // the field and shows no logo.
        if (id.logo.isEmpty()) {
            rs->Fields(QStringLiteral("Logo")).SetValue(QString());
        } else {
            const QString installed = installLogo(id.logo, folder);
            // A logo that could not be copied leaves the stored one as it was.
            if (!installed.isEmpty()) {
                id.logo = installed;
                // Only the file name is stored; fill() rebuilds the full path from the current
                // folder, so renaming the folder does not break it.
                rs->Fields(QStringLiteral("Logo")).SetValue(QString::fromLatin1(kLogoFile));
            }
        }
    }
    // The name is given to the program, the caption and the identity file only after this
    // succeeds, so they do not show a name the database refused.
    if (EnregistreModif(rs) != 0)
        return 1;
    setCurrentCompanyName(text(rs, "RS"));
    showLegend(companyLegend());
    writeCompanyNameLine(folder, currentCompanyName());
    return 0;
}

bool InformationSession::renameFolder(const QString& nouveau)
{
    const QString ancien = currentFolderName();
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous le changement@du nom du dossier ?"),
                       QStringLiteral("Confirmation"), QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return false;
    if (!validFolderName(nouveau)) {
        AfficheMessage(kInvalidName, kSociete);
        return false;
    }
    if (nameTaken(nouveau)) {
        AfficheMessage(QStringLiteral("!#Une société ou un répertoire s'intitule@déjà ") + nouveau
                           + QStringLiteral(" !@@Vous ne pouvez pas attribuer ce nom."),
                       kSociete);
        return false;
    }
    // Another workstation working in the folder would lose it under its feet.
    if (!folderIsFree(ancien, QStringLiteral("renommer"), false))
        return false;

    windowhooks::busyPointer(true);
    AfficheEtat(QStringLiteral("Changement de dossier en cours ..."));
    // The recordsets go before the database they belong to, and Windows does not rename a folder
    // while files in it are open.
    close();
    TravailExclusifEnCours(kInformationWork);
    FermeSociete();
    const bool renamed = QDir(RepertoireDonnees()).rename(ancien, nouveau);
    if (renamed)
        setCurrentFolderName(nouveau);
    // Opens whatever folder name is current: the new one after a rename, the old one after a
    // failure, so both outcomes share this path.
    OuvreSociete();
    AjouteTravail(kInformationWork, QStringLiteral("{"));
    // If the reopening failed there is no database to open the tables from, and they stay closed.
    if (companyDatabase())
        open();
    AfficheEtat(QString());
    windowhooks::busyPointer(false);
    if (!renamed)
        AfficheMessage(kInvalidName, kSociete);
    return renamed;
}

} // namespace company
