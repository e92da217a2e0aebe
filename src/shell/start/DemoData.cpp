#include "shell/start/DemoData.h"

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
#include "company/vat/ListeTva.h"
#include "company/vat/StartingVatCodes.h"
#include "shell/debugtools/MaintenanceCommands.h"
#include "shell/start/DemoJobSite.h"
#include "shell/start/DemoPayroll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kTemplates[] = {"Pradel.mdb", "PrmEdt.mdb", "Date.mdb"};
const auto kExample = "RefExemple/Pradel.mdb";
// Present from the first file of a demonstration folder to its company.
const auto kUnfinishedMark = "demo-unfinished";

bool copyTemplates(const QString& templates, const QString& folder)
{
    for (const char* name : kTemplates) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(company::fileIn(templates, file), folder + file))
            return false;
    }
    // The installation data the demonstration company is filled from; a
    // build without it gives an empty company.
    const QString example = templates + QString::fromLatin1(kExample);
    if (QFileInfo::exists(example)
        && (!QDir(folder).mkpath(QStringLiteral("RefExemple")) || !QFile::copy(example, folder + QString::fromLatin1(kExample))))
        return false;
    // Spelt as every reader asks for it: over a network a name found only
    // by listing the folder costs a listing at every look-up.
    return company::writeReferenceIdentity(folder + QString::fromLatin1(company::kReferenceIdentityFile),
                                         QString::fromUtf8(company::kDefaultCompanyName));
}

bool writeSharedSettings(const QString& folder)
{
    QFile ini(folder + QStringLiteral("Pradel.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // The demonstration shows the postcode completion: the delivered
    // postcode file holds every French town.
    ini.write(QStringLiteral("[Confirmation]\r\nQuitter=Non\r\n[Général]\r\nCodes postaux=OUI\r\n").toUtf8());
    return true;
}

void nameCompany(const QString& dossier, const QString& nom)
{
    auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
    if (rs->Eof())
        rs->AddNew();
    else
        rs->Edit();
    rs->Fields(QStringLiteral("RS")).SetValue(nom);
    if (EnregistreModif(rs.get()) != 0)
        throw runtime::RuntimeError(3022, nom);
    const QString ste = company::companyFolderPath(dossier) + QStringLiteral("Ste.dat");
    QStringList lignes = company::identityLines(ste);
    lignes[0] = nom;
    company::writeIdentityLines(ste, lignes);
}

} // namespace

namespace shell {

bool createDemoCompany()
{
    const QString dossier = createCompanyFolder();
    if (dossier.isEmpty())
        return false;
    bool ok = OuvreSociete(false, false) == 0;
    if (ok) {
        try {
            debugtools::CopieDonneesExemple(*companyDatabase(),
                                            company::RepertoireDonnees() + QString::fromLatin1(kExample));
            nameCompany(dossier, QString::fromUtf8(kDemoCompanyName));
            // Articles created or imported take the standard rate.
            EcritTvaDefaut(company::kStartingDefaultVatCode);
            // The company is usable without it.
            createDemoPayroll(company::RepertoireDonnees());
        } catch (const runtime::RuntimeError&) {
            // The company still opens, under its folder name; false says so.
            ok = false;
        }
    }
    if (ok) {
        // Opened again, its settings are the example's: the job site is
        // priced and dated as the program will show it.
        FermeSociete();
        ok = OuvreSociete(false, false) == 0;
        try {
            // The company is usable without it.
            if (ok)
                createDemoJobSite();
        } catch (const runtime::RuntimeError&) {
            // What was made of it stays; the company opens.
        }
    }
    FermeSociete();
    // Made, even with a part missing, the company is the user's from now on:
    // never made again over what they type in it.
    finishDemoData(company::RepertoireDonnees());
    company::writeLastCompany(QLatin1Char('-') + dossier);
    company::forgetCurrentFolder();
    return ok;
}

QString templatesFolder()
{
    QDir dir(company::programFolder());
    for (int up = 0; up < 4; ++up) {
        if (company::fileExistsIn(dir.filePath(QStringLiteral("templates")), QStringLiteral("Pradel.mdb")))
            return files::folderText(dir.filePath(QStringLiteral("templates")));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

bool prepareDemoData(const QString& folder, const QString& templates)
{
    const QString data = files::folderText(folder);
    QDir dir(data);
    if (!dir.exists() || !dir.isEmpty() || templates.isEmpty())
        return false;
    // Written first: a start stopped from here on is known at the next one.
    QFile mark(data + QString::fromLatin1(kUnfinishedMark));
    if (mark.open(QIODevice::WriteOnly) && mark.flush() && writeSharedSettings(data) && copyTemplates(templates, data))
        return true;
    // Nothing half-made: the folder is left empty as it was.
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return false;
}

bool demoDataUnfinished(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo::exists(files::folderText(folder) + QString::fromLatin1(kUnfinishedMark));
}

bool restartDemoData(const QString& folder)
{
    if (!demoDataUnfinished(folder))
        return false;
    const QString data = files::folderText(folder);
    const QString mark = data + QString::fromLatin1(kUnfinishedMark);
    // The mark goes last: a folder left half-emptied is still known.
    for (const QFileInfo& entry :
         QDir(data).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.absoluteFilePath() == QFileInfo(mark).absoluteFilePath())
            continue;
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                  : QFile::remove(entry.filePath());
        if (!removed)
            return false;
    }
    return QFile::remove(mark);
}

void finishDemoData(const QString& folder)
{
    if (!folder.isEmpty())
        QFile::remove(files::folderText(folder) + QString::fromLatin1(kUnfinishedMark));
}

} // namespace shell
