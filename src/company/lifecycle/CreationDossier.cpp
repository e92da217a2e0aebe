#include "company/lifecycle/CreationDossier.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/taskfile/LockWait.h"
#include "platform/runtime/RuntimeError.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/NewCompanyFolder.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/settings/Monnaie.h"
#include "company/settings/NewCompanySettings.h"
#include "company/vat/StartingVatCodes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/WholeFile.h"

#include <QFile>

namespace {

constexpr int kFileNotFound = 53;
constexpr int kAccessDenied = 70;

// Why a file of the new company could not be written, in the numbers whose
// texts say so: a full disk is a full disk.
runtime::RuntimeError writeFailure(files::WriteError error, const QString& path)
{
    switch (error) {
    case files::WriteError::DiskFull:
        return runtime::RuntimeError(dao::err::DiskFull, QStringLiteral("Espace disque insuffisant : ") + path);
    case files::WriteError::Refused:
        return runtime::RuntimeError(kAccessDenied, QStringLiteral("Accès refusé : ") + path);
    case files::WriteError::Io:
    case files::WriteError::None:
        break;
    }
    return runtime::RuntimeError(dao::err::DiskIo, QStringLiteral("Erreur d'écriture : ") + path);
}

// Each file is written whole under its name (a copy beside it renamed),
// so a template is never half in place under its final name.
void copyTemplate(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(kFileNotFound, QStringLiteral("Fichier introuvable : ") + source);
    const QByteArray content = from.readAll();
    if (from.error() != QFileDevice::NoError)
        throw runtime::RuntimeError(dao::err::DiskIo, QStringLiteral("Erreur de lecture : ") + source);
    const files::WriteError error = files::replaceWholeFile(target, content);
    if (error != files::WriteError::None)
        throw writeFailure(error, target);
}

// The identity file is left out when `identity` is false, and alone copied
// when it is true: the company is listed from the moment it is there.
void copyTemplates(const QString& folder, bool identity)
{
    const QString data = company::RepertoireDonnees();
    for (const company::TemplateFile& t : company::kTemplateFiles) {
        const QString target = QString::fromLatin1(t.target);
        if ((target == QLatin1String(company::kIdentityFile)) != identity)
            continue;
        const QString name = QString::fromLatin1(t.source);
        if (!company::fileExistsIn(data, name)) {
            if (!t.required)
                continue;
            throw runtime::RuntimeError(kFileNotFound, QStringLiteral("Fichier introuvable : ") + name);
        }
        copyTemplate(company::fileIn(data, name), folder + target);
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
    company::NewCompanyFolder nouveau(company::RepertoireDonnees());
    const QString dossier = nouveau.name();
    if (dossier.isEmpty()) {
        restorePointer();
        if (nouveau.error() != files::WriteError::None) {
            GereErreur(QStringLiteral("Création Dossier"),
                       writeFailure(nouveau.error(), company::companyFolderPath(QString())));
            return QString();
        }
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
        copyTemplates(folder, false);
        writeStartingSettings(folder);
        copyTemplates(folder, true);
        nouveau.finish();
    } catch (const runtime::RuntimeError& e) {
        nouveau.abandon();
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
