/*
 * Prepares an empty data folder from the templates, and makes the demonstration company in the
 * data directory. The folder has to be ready before a company is made in it, but the two steps are
 * separate calls and share no state here. Each reports failure by its result.
 */
#include "shell/start/DonneesDemonstration.h"

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"

#include <QDir>
#include <QFile>

namespace {

const char* const kTemplates[] = {"Pradel.mdb", "PrmEdt.mdb", "Date.mdb"};

// folder must already end with a separator, because names are appended directly. QFile::copy does
// not overwrite, so a file of the same name makes the copy fail.
bool copieModeles(const QString& templates, const QString& folder)
{
    for (const char* name : kTemplates) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(company::fichierDans(templates, file), folder + file))
            return false;
    }
    return company::ecritIdentiteReference(folder + QStringLiteral("Pradel.Dat"),
                                         QString::fromUtf8(company::kNomSocieteParDefaut));
}

bool ecritParametresPartages(const QString& folder)
{
    QFile ini(folder + QStringLiteral("Pradel.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[Confirmation]\r\nQuitter=Non\r\n");
    return true;
}

// Writes the name in two places, the DefSte table and the first line of Ste.dat; the company must
// be open.
void nommeSociete(const QString& dossier, const QString& nom)
{
    auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
    if (rs->Eof())
        rs->AddNew();
    else
        rs->Edit();
    rs->Fields(QStringLiteral("RS")).SetValue(nom);
    // A refused save becomes an exception, so Ste.dat is not touched and
    // creeSocieteDemonstration() returns false.
    if (EnregistreModif(rs.get()) != 0)
        throw runtime::RuntimeError(3022, nom);
    const QString ste = company::CheminDossier(dossier) + QStringLiteral("Ste.dat");
    QStringList lignes = company::lignesIdentite(ste);
    lignes[0] = nom;
    company::ecritLignesIdentite(ste, lignes);
}

} // namespace

namespace shell {

bool creeSocieteDemonstration()
{
    const QString dossier = creeDossierSociete();
    if (dossier.isEmpty())
        return false;
    bool ok = OuvreSociete(false, false) == 0;
    if (ok) {
        try {
            nommeSociete(dossier, QString::fromUtf8(kNomDemonstration));
        } catch (const runtime::RuntimeError&) {
            // The company still opens, under its folder name; false says so.
            ok = false;
        }
    }
    // Closed whether or not the opening or the naming worked; the last-company entry is then
    // written in both cases.
    FermeSociete();
    company::ecritDerSoc(QLatin1Char('-') + dossier);
    company::oublieDossierCourant();
    return ok;
}

QString dossierModeles()
{
    QDir dir(company::programFolder());
    // Tries the program's folder and three parents: from C:/a/b/bin, the templates folder is
    // sought in bin, b, a, then C:/.
    for (int up = 0; up < 4; ++up) {
        if (company::fichierExisteDans(dir.filePath(QStringLiteral("templates")), QStringLiteral("Pradel.mdb")))
            return files::folderText(dir.filePath(QStringLiteral("templates")));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

bool prepareDonneesDemonstration(const QString& folder, const QString& templates)
{
    const QString data = files::folderText(folder);
    QDir dir(data);
    if (!dir.exists() || !dir.isEmpty() || templates.isEmpty())
        return false;
    // The templates are not copied if the settings file could not be written.
    if (ecritParametresPartages(data) && copieModeles(templates, data))
        return true;
    // Nothing half-made: the folder is left empty as it was.
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return false;
}

} // namespace shell
