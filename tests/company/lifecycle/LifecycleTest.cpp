/*
 * Takes companies through creation, opening, closing and deletion, with the user's answers
 * scripted by Messages. createCompanyFolder builds a numbered folder from the templates in the
 * data directory and makes it current; OuvreSociete then opens whichever folder is current, and
 * deleteCompanyFolder refuses or asks twice before removing one. Current folder, open database,
 * company parameters and task context are held globally, so the steps of a test depend on their
 * order. A failed creation must leave neither a folder nor a current company.
 */
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/templates/Templates.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/lifecycle/CompanyFolderDeletion.h"
#include "company/files/CompanyFolders.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QFile>

class LifecycleTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
    }
    void TearDown() override
    {
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    // OuvreSociete takes no folder, so the current one is set first; 0 means opened.
    int open(const QString& dossier)
    {
        setCurrentFolderName(dossier);
        return OuvreSociete();
    }
};

TEST_F(LifecycleTest, CreateOpenCloseReopenFromDerSocDelete)
{
    Messages m(1);
    const QString dossier = createCompanyFolder();
    ASSERT_EQ(dossier, "Soc01");
    EXPECT_EQ(currentFolderName(), "Soc01");
    EXPECT_EQ(currentCompanyName(), "Dossier à définir");
    for (const char* file : {"Pradel.mdb", "PrmEdt.mdb", "Ste.dat", "Date.mdb"})
        EXPECT_TRUE(QFile::exists(folder(dossier) + file)) << file;

    ASSERT_EQ(OuvreSociete(), 0);
    // A euro company from the start, before its identity is ever saved.
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT DossierEuro FROM DefSte"),
                                                   dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        EXPECT_TRUE(rs->Fields(0).Value().toBool());
    }
    // Every declared table of every template a company receives is there.
    for (const schema::DatabaseDecl& decl : schema::templateDatabases()) {
        const bool companyFile = std::any_of(std::begin(company::kTemplateFiles), std::end(company::kTemplateFiles),
                                             [&](const company::TemplateFile& t) { return decl.fileName == t.target; });
        if (!companyFile)
            continue;
        // Pradel.mdb is already open as the company database and is looked at through it; the
        // others are opened from the folder.
        auto db = decl.fileName == "Pradel.mdb" ? companyDatabase()
                                                 : OuvreBase({folder(dossier) + decl.fileName});
        for (const QString& table : decl.tableNames())
            EXPECT_TRUE(db->TableDefs().Contains(table)) << decl.fileName.toStdString() << " " << table.toStdString();
    }
    FermeSociete();
    // With the current folder forgotten, Soc01 can only come from what was recorded as the last
    // company.
    company::forgetCurrentFolder();

    const QString last = company::lastCompanyFolder(company::readLastCompany());
    ASSERT_EQ(last, "Soc01");
    ASSERT_EQ(open(last), 0);
    EXPECT_EQ(currentFolderName(), "Soc01");

    m.texts.clear();
    EXPECT_TRUE(deleteCompanyFolder("Soc01", "Dossier à définir"));
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_TRUE(m.texts[0].startsWith("La suppression d'un dossier est irréversible !"));
    EXPECT_EQ(m.texts[1], "Confirmez-vous la suppression du dossier \n\"Dossier à définir\" ?");
    EXPECT_FALSE(QDir(folder("Soc01")).exists());
    EXPECT_TRUE(currentFolderName().isEmpty());
    EXPECT_EQ(companyDatabase(), nullptr);
}

// A company created from nothing prices, taxes and states its first estimate
// as every company starts: 2,43 x 3 is 7,29, not 2 x 3; code 2 taxes at 10 %;
// state 0 is "En cours". The template it comes from has an empty settings
// row and no VAT rate.
TEST_F(LifecycleTest, ANewCompanyStartsWithTheSettingsAndRatesOfEveryCompany)
{
    {
        // With no DefSte row in the template, the row read below can only come from the creation.
        auto db = dao::OpenDatabase(data() + "Pradel.mdb");
        auto rs = db->OpenRecordset("SELECT Count(*) FROM DefSte", dao::dbOpenSnapshot);
        ASSERT_EQ(rs->Fields(0).Value().toInt(), 0) << "the delivered template is empty";
    }
    const QString dossier = createCompanyFolder();
    ASSERT_FALSE(dossier.isEmpty());
    ASSERT_EQ(OuvreSociete(), 0);
    {
        auto rs = companyDatabase()->OpenRecordset(
            "SELECT DecQte, DecPU, DecPTot, FgF, FgMO, FgMat, Ben, NHJ, ModeCalcPVOuv, TvaEnc, EtatDevis0, EtatDevis5,"
            " EtatDevis6, RG FROM DefSte",
            dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        // Twelve values for columns 0 to 11; EtatDevis6 and RG, columns 12 and 13, are null and
        // checked apart. Comparing as text lets 12.0 match whatever numeric type the column has.
        const QVariantList expected{2, 2, 2, 12.0, 35.0, 10.0, 12.0, 7.0, "S", true, "En cours", "Facturé"};
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(rs->Fields(i).Value().toString(), expected[i].toString()) << rs->Fields(i).Name().toStdString();
        EXPECT_TRUE(rs->Fields(12).Value().isNull()) << "six states";
        EXPECT_TRUE(rs->Fields(13).Value().isNull()) << "no retention held back by default";
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof()) << "one settings row";
    }
    {
        auto rs = companyDatabase()->OpenRecordset("SELECT Code, Taux, CompteTvaCol, CompteTvaEncDed FROM Tva ORDER BY Code",
                                                   dao::dbOpenSnapshot);
        QStringList rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toDouble())
                        .arg(rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString());
        // Code 0 has no accounts: two empty texts leave its row ending in two spaces. The other
        // accounts end in the code.
        EXPECT_EQ(rows, QStringList({"0 0  ", "1 5.5 445700001 445600001", "2 10 445700002 445600002",
                                     "3 20 445700003 445600003"}));
    }
    // From here the same values are asked of the settings functions and companyParameters(), so
    // opening the company must have made them available.
    EXPECT_EQ(NombreDecimales("Q"), 2);
    EXPECT_EQ(NombreDecimales("P"), 2);
    EXPECT_EQ(NombreDecimales("T"), 2);
    EXPECT_DOUBLE_EQ(TauxTva(2), 10);
    EXPECT_DOUBLE_EQ(TauxTva(3), 20);
    EXPECT_EQ(companyParameters().ListeChoixEtatsDevis,
              "&0 - En cours;&1 - Envoyé;&2 - Relancé;&3 - Accepté;&4 - Refusé;&5 - Facturé;#F");
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 12);
    EXPECT_DOUBLE_EQ(companyParameters().Ben, 12);
}

TEST_F(LifecycleTest, CreationNeverReusesAnExistingFolder)
{
    // A folder that is no company and carries no unfinished mark still uses up its number, so the
    // creation moves on to Soc02 and leaves its content alone.
    QDir(data()).mkdir("Soc01");
    QFile keep(folder("Soc01") + "garder.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_EQ(createCompanyFolder(), "Soc02");
    EXPECT_TRUE(QFile::exists(folder("Soc01") + "garder.txt"));
    EXPECT_FALSE(QFile::exists(folder("Soc01") + "Pradel.mdb"));
}

TEST_F(LifecycleTest, CreationWithoutTemplatesLeavesNoFolder)
{
    // One missing template is enough to fail the creation; whatever was already made for Soc01 has
    // to go, and no folder stays current.
    QFile::remove(data() + "PrmEdt.mdb");
    Messages m;
    EXPECT_TRUE(createCompanyFolder().isEmpty());
    EXPECT_FALSE(QDir(folder("Soc01")).exists());
    EXPECT_TRUE(currentFolderName().isEmpty());
    EXPECT_EQ(m.texts.size(), 1) << "the error is reported";
}

class LifecycleFullDiskTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        // Skipping returns before the base SetUp, yet TearDown still runs, so closing the task
        // file must work with none opened.
        if (!disk.ready())
            GTEST_SKIP() << "no right to mount a small file system";
        LifecycleTest::SetUp();
    }
    // What a file takes on the disk, in whole pages.
    static qint64 pages(const QString& path) { return (QFileInfo(path).size() + 4095) / 4096 * 4096; }
    // dir belongs to the base, so it exists before disk is set up on it and outlives it. Being a
    // member, disk is in place before any SetUp runs.
    SmallDisk disk{16384, dir.path()};
};

// The disk fills up on each file of the creation in turn, then on the
// settings: each time the user reads that the disk is full, and nothing is
// left behind.
TEST_F(LifecycleFullDiskTest, ACreationOnAFullDiskSaysSoAndLeavesNothing)
{
    qint64 spare = 2048; // less than a page: the next file cannot start
    // Must follow the order in which the creation writes, since spare grows by one file a round.
    // DefSte is no file: that last round has room for the three databases but not for the
    // settings.
    for (const char* fullOn : {"Pradel.mdb", "PrmEdt.mdb", "Date.mdb", "DefSte"}) {
        SCOPED_TRACE(fullOn);
        disk.fill(spare);
        Messages m;
        EXPECT_TRUE(createCompanyFolder().isEmpty());
        disk.empty();
        ASSERT_EQ(m.texts.size(), 1) << m.texts.join('|').toStdString();
        EXPECT_TRUE(m.texts[0].contains("Votre disque ou votre répertoire est saturé.")) << m.texts[0].toStdString();
        EXPECT_FALSE(m.texts[0].contains("config.sys"));
        EXPECT_EQ(QDir(data()).entryList({"Soc*"}, QDir::Dirs), QStringList());
        EXPECT_TRUE(currentFolderName().isEmpty());
        // A file of 5000 bytes adds (5000 + 4095) / 4096 = 2 pages, 8192 bytes, so the next round
        // lets it through and stops at the one after.
        if (QFile::exists(data() + fullOn))
            spare += pages(data() + fullOn);
    }
    Messages m;
    EXPECT_EQ(createCompanyFolder(), "Soc01");
    EXPECT_TRUE(m.texts.isEmpty());
}

TEST_F(LifecycleTest, EitherRefusalKeepsTheCompany)
{
    const QString dossier = createCompany("Gardée");
    // Answer 1 accepts and 2 refuses: no at the first question, then yes followed by no.
    for (QList<int> answers : {QList<int>{2}, QList<int>{1, 2}}) {
        Messages m;
        m.answers = answers;
        EXPECT_FALSE(deleteCompanyFolder(dossier, "Gardée"));
        EXPECT_TRUE(QFile::exists(folder(dossier) + "Pradel.mdb"));
    }
}

TEST_F(LifecycleTest, DeletingAnotherCompanyReopensTheOpenOne)
{
    const QString kept = createCompany("Ouverte");
    const QString gone = createCompany("Supprimée");
    ASSERT_EQ(open(kept), 0);
    Messages m(1);
    // The deleted company is not the open one, so the open one's folder, name and database must
    // all be there afterwards.
    EXPECT_TRUE(deleteCompanyFolder(gone, "Supprimée"));
    EXPECT_FALSE(QDir(folder(gone)).exists());
    EXPECT_EQ(currentFolderName(), kept);
    EXPECT_EQ(currentCompanyName(), "Ouverte");
    EXPECT_NE(companyDatabase(), nullptr);
}

TEST_F(LifecycleTest, DeletionIsRefusedWhileAnotherWorkstationHasTheCompanyOpen)
{
    const QString dossier = createCompany("Partagée");
    // A second workstation played in this process: its own context on the same directory, so both
    // see the same tasks.
    TaskFileContext other;
    other.directory = taskContext().directory;
    {
        ScopedTaskContext as(other);
        ASSERT_TRUE(InscritUtilisateur(60));
        // The folder is set before the task, since InscritTache is given none; an empty answer
        // means it was accepted.
        DefinitDossierTaches(dossier);
        ASSERT_TRUE(InscritTache("-1").isEmpty());
    }
    Messages m(1);
    EXPECT_FALSE(deleteCompanyFolder(dossier, "Partagée"));
    // One message only: the refusal comes before the confirmations, which would have been
    // accepted.
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Le dossier " + dossier + " est ouvert sur le poste B.")) << m.texts[0].toStdString();
    EXPECT_TRUE(QFile::exists(folder(dossier) + "Pradel.mdb"));

    {
        // Closing its task file takes the workstation off the company, and the same deletion then
        // goes through.
        ScopedTaskContext as(other);
        FermeFichierTaches();
    }
    m.texts.clear();
    EXPECT_TRUE(deleteCompanyFolder(dossier, "Partagée"));
}

TEST_F(LifecycleTest, DeletionIsRefusedWhileAnotherProcessHoldsTheDatabase)
{
    const QString dossier = createCompany("Tenue");
    // No task is registered this time; only the open database stands in the way.
    auto held = dao::OpenDatabase(folder(dossier) + "Pradel.mdb");
    Messages m(1);
    EXPECT_FALSE(deleteCompanyFolder(dossier, "Tenue"));
    EXPECT_TRUE(m.any("est ouvert par un autre poste"));
    EXPECT_TRUE(QFile::exists(folder(dossier) + "Pradel.mdb"));
    held->Close();
}

TEST_F(LifecycleTest, DeletionNeedsTheRight)
{
    const QString dossier = createCompany("Protégée");
    // Refuses action 3 alone. The deletion stops without a message or a question.
    companyServices().verifieDroitAcces = [](int travail, const QString&) { return travail != 3; };
    Messages m(1);
    EXPECT_FALSE(deleteCompanyFolder(dossier, "Protégée"));
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_TRUE(QFile::exists(folder(dossier) + "Pradel.mdb"));
}
