/*
 * Builds the surroundings that company tests run in: a temporary data directory with its own
 * templates, identity file and empty settings file, made current through global paths. Templates
 * are written once per program and copied for each test. Helpers create a company and alter its
 * files while it is closed. TearDown closes the open company and then clears the global paths and
 * services.
 */
#include "CompanyFixture.h"

#include "core/errors/CompanyJournal.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "schema/writer/TemplateWriter.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"

#include <QDir>
#include <QFile>

Messages::Messages(int answer)
    : defaultAnswer(answer),
      responder_([this](const messages::MessageRequest& r) {
          // The lambda holds a pointer to this object. responder_ is declared last, so it is built
          // after the lists it fills and destroyed before them.
          texts << r.text();
          titles << r.title;
          // Queued answers are used up from the front. With answers {2, 3} and a default of 1,
          // four messages get 2, 3, 1, 1.
          return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
      })
{
}

bool Messages::any(const QString& part) const
{
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

QString templatesFolder()
{
    // Removed when the test program ends, so that runs do not pile up copies.
    static const QTemporaryDir templates;
    // Being static, this runs on the first call alone, after the directory above exists. The comma
    // expression makes a value out of the call, whose own result is not looked at.
    static const bool written = (schema::writeTemplates(templates.path()), true);
    Q_UNUSED(written);
    return templates.path() + QLatin1Char('/');
}

void ShellTest::SetUpTestSuite()
{
    templatesFolder();
}

void ShellTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Each test works on its own copies, so what it changes does not reach the templates used by
    // the next one.
    for (const QString& name : QDir(templatesFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(templatesFolder() + name, data() + name));
    ASSERT_TRUE(company::writeReferenceIdentity(data() + QStringLiteral("Pradel.Dat"), QStringLiteral("Dossier à définir")));
    QFile ini(data() + QStringLiteral("Pradel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Opening for writing and closing at once leaves an empty settings file, so every option
    // starts out missing.
    ini.close();
    company::useDataDirectory(data());
    setSharedSettingsPath(data() + QStringLiteral("Pradel.ini"));
    taskContext().directory = data();
    resetCompanyServices();
    resetCompanyParameters();
    setCurrentFolderName(QString());
}

void ShellTest::TearDown()
{
    // The company is closed first, while the paths it was opened under are still set. The
    // directory itself goes later, when the fixture object is destroyed.
    FermeSociete();
    company::forgetCurrentFolder();
    taskContext().own.closeHandle();
    taskContext().directory.clear();
    setSharedSettingsPath(QString());
    company::useDataDirectory(QString());
    resetCompanyServices();
}

QString ShellTest::data() const
{
    return dir.path() + QLatin1Char('/');
}

QString ShellTest::folder(const QString& dossier) const
{
    return data() + dossier + QLatin1Char('/');
}

QString ShellTest::createCompany(const QString& name)
{
    const QString dossier = createCompanyFolder();
    EXPECT_FALSE(dossier.isEmpty());
    if (!name.isEmpty()) {
        // The name lives in two places, the RS field and the first line of Ste.dat, and both must
        // agree.
        writeDefSte(dossier, [&](DefSteRow& r) { r.set(QStringLiteral("RS"), name); });
        QStringList lines = company::identityLines(folder(dossier) + QStringLiteral("Ste.dat"));
        lines[0] = name;
        company::writeIdentityLines(folder(dossier) + QStringLiteral("Ste.dat"), lines);
    }
    company::forgetCurrentFolder();
    return dossier;
}

void ShellTest::setDataVersion(const QString& dossier, const QString& version)
{
    const QString path = folder(dossier) + QStringLiteral("Ste.dat");
    QStringList lines = company::identityLines(path);
    // The second line holds the version, so the file must already have two lines, as a created
    // company's does.
    lines[1] = version;
    ASSERT_TRUE(company::writeIdentityLines(path, lines));
}

void ShellTest::writeDefSte(const QString& dossier, const std::function<void(DefSteRow&)>& edit)
{
    // The edits are gathered before the database is opened and applied in order, so the last value
    // set for a field wins.
    DefSteRow row;
    edit(row);
    auto db = dao::OpenDatabase(folder(dossier) + QStringLiteral("Pradel.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    // An empty table gets its row and an existing row is changed, so DefSte never grows past one
    // through this helper.
    if (rs->Eof())
        rs->AddNew();
    else
        rs->Edit();
    for (const auto& [field, value] : row.values)
        rs->Fields(field).SetValue(value);
    rs->Update();
    rs->Close();
    db->Close();
}
