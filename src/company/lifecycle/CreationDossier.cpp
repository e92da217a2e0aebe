#include "company/lifecycle/CreationDossier.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Folders.h"
#include "core/taskfile/LockWait.h"
#include "platform/runtime/RuntimeError.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/settings/Monnaie.h"
#include "company/settings/NewCompanySettings.h"
#include "company/vat/StartingVatCodes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Error 75 (path/file access error) carries the file that failed.
constexpr int kFileAccessError = 75;

void copyTemplates(const QString& folder)
{
    const QString data = company::RepertoireDonnees();
    for (const company::TemplateFile& t : company::kTemplateFiles) {
        const QString name = QString::fromLatin1(t.source);
        if (!company::fileExistsIn(data, name)) {
            if (!t.required)
                continue;
            throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable : ") + name);
        }
        const QString target = folder + QString::fromLatin1(t.target);
        if (!QFile::copy(company::fileIn(data, name), target))
            throw runtime::RuntimeError(kFileAccessError,
                                        QStringLiteral("Erreur d'accès au chemin ou au fichier : ") + target);
        // A read-only template must not give a read-only company.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
}

// A new company computes, taxes and numbers from its first document: it
// starts with the settings and VAT rates every company starts with, whether
// or not a settings window is ever opened. One created after the franc
// period is a euro company from the start: without the flag its next
// opening would offer to convert it from francs.
void writeStartingSettings(const QString& folder)
{
    auto db = dao::OpenDatabase(folder + QString::fromLatin1(company::kCompanyDatabaseFile));
    dao::Transaction transaction(*db);
    company::completeSettings(*db);
    if (EstPeriodeEuro()) {
        auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
        rs->Edit();
        rs->Fields(QStringLiteral("DossierEuro")).SetValue(true);
        rs->Update();
    }
    company::writeStartingVatCodes(*db);
    transaction.Commit();
}

} // namespace

QString createCompanyFolder()
{
    const QString dossier = company::reserveNewFolder(company::RepertoireDonnees());
    if (dossier.isEmpty()) {
        restorePointer();
        AfficheMessage(QStringLiteral("!#Le nombre maximum de dossiers a été atteint."),
                       QStringLiteral("Erreur en création"));
        return QString();
    }
    FermeSociete();
    showHourglass();
    setCurrentFolderName(dossier);
    const QString folder = company::companyFolderPath(dossier);
    AfficheEtat(QStringLiteral("Création du dossier en cours ..."));
    try {
        copyTemplates(folder);
        writeStartingSettings(folder);
    } catch (const runtime::RuntimeError& e) {
        SupprimeRepertoire(folder);
        company::forgetCurrentFolder();
        AfficheEtat(QString());
        restorePointer();
        GereErreur(QStringLiteral("Création Dossier"), e);
        return QString();
    }
    setCurrentCompanyName(QString::fromUtf8(company::kDefaultCompanyName));
    AfficheEtat(QString());
    restorePointer();
    return dossier;
}
