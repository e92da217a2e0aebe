/*
 * Hands out a project object by class name and uses it to open, rename, delete and label dossiers.
 * DossierOuvre fills the code, path and the due-date and payment objects through attach, and
 * DossierFerme drops them together. An empty Dossier means that none is open, which the methods
 * working on the current dossier test first.
 */
#include "platform/finance/FinanceProject.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/finance/FinanceDossierStore.h"

#include <QDir>
#include <QFile>

namespace finance {

// Gives null for an unknown class name or when the dossiers folder is unset or missing, so callers
// test the result. Case and outer spaces in the name do not matter.
std::unique_ptr<ClsProjet> ClsProjet::Cree(const QString& className)
{
    const QString name = className.trimmed().toUpper();
    if (name != QLatin1String("DAVIDOVE.CLSPROJET") && name != QLatin1String("ZURIRADA.CLSPROJET"))
        return nullptr;
    if (dossiersFolder().isEmpty() || !QDir(dossiersFolder()).exists())
        return nullptr;
    std::unique_ptr<ClsProjet> p(new ClsProjet);
    p->RepertExe = dossiersFolder();
    p->TitleExe = QStringLiteral("ZUVKYB Financier");
    return p;
}

// Keeps code, path and both objects on the same dossier. The former objects are destroyed, so
// pointers to them must not be kept across a call.
void ClsProjet::attach(const QString& dossier)
{
    Dossier = dossier.trimmed().toUpper();
    NomDb = dossierFile(Dossier);
    ech_ = std::make_unique<ClsEch>(Dossier);
    reg_ = std::make_unique<ClsReg>(Dossier);
}

bool ClsProjet::DossierOuvre(const QString& dossier)
{
    MesErreur.clear();
    if (dossier.trimmed().isEmpty()) {
        MesErreur = QStringLiteral("Le code du dossier financier n'est pas renseigné.");
        return false;
    }
    try {
        // openDossier creates what is missing, so an unknown code opens as a new dossier.
        auto db = openDossier(dossier);
        auto rs = db->OpenRecordset(QStringLiteral("Dossier"));
        if (rs->Eof()) {
            MesErreur = QStringLiteral("Le dossier financier %1 est endommagé.").arg(dossier);
            return false;
        }
        // The first application to open a dossier becomes its master; later ones only read the
        // name. DefinitMaitre is the way to change it.
        if ((*rs)["AppMaitre"].Value().toString().isEmpty()) {
            rs->Edit();
            (*rs)["AppMaitre"] = AppClient;
            rs->Update();
        }
        AppMaitre = (*rs)["AppMaitre"].Value().toString();
    } catch (const runtime::RuntimeError& e) {
        MesErreur = e.description();
        return false;
    }
    // Reached only on success, so a failed opening leaves an earlier dossier attached.
    attach(dossier);
    return true;
}

void ClsProjet::DossierFerme()
{
    Dossier.clear();
    NomDb.clear();
    AppMaitre.clear();
    ech_.reset();
    reg_.reset();
}

bool ClsProjet::DossierRenomme(const QString& nouveau)
{
    MesErreur.clear();
    if (Dossier.isEmpty() || nouveau.trimmed().isEmpty()) {
        MesErreur = QStringLiteral("Aucun dossier financier ouvert.");
        return false;
    }
    // Codes are compared through their file, so a new code differing only in case or outer spaces
    // counts as existing.
    if (dossierExists(nouveau)) {
        MesErreur = QStringLiteral("Le dossier financier %1 existe déjà.").arg(nouveau.trimmed().toUpper());
        return false;
    }
    const QString old = NomDb;
    ech_.reset();
    reg_.reset();
    if (!QFile::rename(old, dossierFile(nouveau))) {
        MesErreur = QStringLiteral("Le dossier financier ne peut être renommé.");
        // The file kept its name, so both objects are rebuilt on the old code and the dossier
        // stays open.
        attach(Dossier);
        return false;
    }
    auto db = openDossier(nouveau);
    // The code is held in the file name and in the Dossier row, and both have to change.
    db->Execute(QStringLiteral("UPDATE Dossier SET Code = %1").arg(sqlText(nouveau.trimmed().toUpper())));
    attach(nouveau);
    return true;
}

bool ClsProjet::DossierSupprime()
{
    MesErreur.clear();
    if (Dossier.isEmpty())
        return false;
    // Copied because DossierFerme clears NomDb. The dossier is closed even if the removal then
    // fails.
    const QString file = NomDb;
    DossierFerme();
    if (!QFile::remove(file)) {
        MesErreur = QStringLiteral("Le dossier financier ne peut être supprimé.");
        return false;
    }
    return true;
}

void ClsProjet::DossierLetRaisonSociale(const QString& raisonSociale)
{
    if (Dossier.isEmpty())
        return;
    openDossier(Dossier)->Execute(QStringLiteral("UPDATE Dossier SET RaisonSociale = %1").arg(sqlText(raisonSociale)));
}

bool ClsProjet::DefinitMaitre(const QString& application)
{
    if (Dossier.isEmpty())
        return false;
    openDossier(Dossier)->Execute(QStringLiteral("UPDATE Dossier SET AppMaitre = %1").arg(sqlText(application)));
    // Set after the update, so an engine error leaves the name in memory as it was.
    AppMaitre = application;
    return true;
}

QStringList ClsProjet::dossierliste() const { return dossierCodes(); }

} // namespace finance
