#include "company/lifecycle/OuvreSociete.h"

#include "core/errors/CompanyJournal.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/profile/Profile.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"

#include <QFile>

class OpeningTest : public ShellTest {
protected:
    int open(const QString& dossier, bool financier = true, bool compta = true)
    {
        setCurrentFolderName(dossier);
        return OuvreSociete(financier, compta);
    }
    // Nothing of a failed opening may stay behind.
    void expectNothingOpen()
    {
        EXPECT_EQ(companyDatabase(), nullptr);
        EXPECT_EQ(baseEditions(), nullptr);
        EXPECT_TRUE(currentFolderName().isEmpty());
        EXPECT_TRUE(tables::openDatabases().isEmpty());
        EXPECT_EQ(company::readLastCompany(), "-");
        EXPECT_EQ(company::lastLegend(), company::programTitle());
    }
};

TEST_F(OpeningTest, OpensWithNameCaptionDerSocAndSettings)
{
    const QString dossier = createCompany("Plâtrerie Dupuis");
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 18); });
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(companyOpenState(), 0);
    ASSERT_NE(companyDatabase(), nullptr);
    ASSERT_NE(baseEditions(), nullptr);
    EXPECT_EQ(currentCompanyName(), "Plâtrerie Dupuis");
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Plâtrerie Dupuis]");
    EXPECT_EQ(company::readLastCompany(), "-" + dossier);
    EXPECT_EQ(companySettingsPath(), folder(dossier) + "Ste.ini");
    EXPECT_EQ(errors::companyFolder(), folder(dossier));
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 18);

    FermeSociete();
    EXPECT_EQ(companyDatabase(), nullptr);
    EXPECT_EQ(baseEditions(), nullptr);
    EXPECT_EQ(currentFolderName(), dossier) << "closing keeps the folder name";
    EXPECT_EQ(company::lastLegend(), company::programTitle());
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
}

TEST_F(OpeningTest, EmptySettingsRowAndFrancCopy)
{
    const QString dossier = createCompany();
    {
        auto db = dao::OpenDatabase(folder(dossier) + "Pradel.mdb");
        db->Execute("DELETE * FROM DefSte");
        db->Close();
    }
    profile::writeString(folder(dossier) + "ConvEuro.txt", "Dossier Euro", "Nom", QStringLiteral("Soc07"));
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Dossier à définir] - (Francs)");
}

TEST_F(OpeningTest, LinksAreLeftAloneWhenAskedSo)
{
    const QString dossier = createCompany("Liens");
    QList<QPair<bool, bool>> calls;
    companyServices().initialiseLiens = [&](bool f, bool c) { calls << qMakePair(f, c); };
    ASSERT_EQ(open(dossier, false, false), 0);
    FermeSociete();
    ASSERT_EQ(open(dossier), 0);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], qMakePair(false, false));
    EXPECT_EQ(calls[1], qMakePair(true, true));
}

TEST_F(OpeningTest, OlderDataOpensWithoutSettingsEvenWhenDistributorFieldsSucceed)
{
    const QString dossier = createCompany("Ancienne");
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 25); });
    setDataVersion(dossier, "7.4.0");
    EcritParametre("INTERNET", "CSO", " OUI ");
    int fields = 0;
    companyServices().creeChampsCso = [&] {
        ++fields;
        return true;
    };
    bool linked = false;
    companyServices().initialiseLiens = [&](bool, bool) { linked = true; };
    Messages m;
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(fields, 1);
    EXPECT_FALSE(linked);
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
    EXPECT_NE(companyDatabase(), nullptr) << "open with its databases only";
    EXPECT_TRUE(m.texts.isEmpty()) << "the opening itself asks nothing";
}

TEST_F(OpeningTest, DistributorFieldsFailureLeavesSettingsUnloaded)
{
    const QString dossier = createCompany("Distributeur");
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 25); });
    EcritParametre("INTERNET", "CSO", "OUI");
    companyServices().creeChampsCso = [] { return false; };
    ASSERT_EQ(open(dossier), 0);
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
}

TEST_F(OpeningTest, DatabaseHeldExclusivelyElsewhere)
{
    const QString dossier = createCompany("Occupée");
    auto other = dao::OpenDatabase(folder(dossier) + "Pradel.mdb", true);
    Messages m;
    int splashClosed = 0;
    companyServices().fermeEcranAccueil = [&] { ++splashClosed; };
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "L'un des fichiers de données du dossier " + dossier
                              + " ne peut pas\nêtre ouvert car il est en lecture seule ou est déjà ouvert en\n"
                                "accès exclusif par un autre poste.\n\n"
                                "Vérifier la propriété 'Lecture seule' des fichiers du dossier\n"
                                "ou demander aux autres utilisateurs de fermer le dossier.");
    EXPECT_EQ(m.titles[0], "Attention");
    EXPECT_EQ(splashClosed, 1);
    expectNothingOpen();
    other->Close();
}

TEST_F(OpeningTest, LayoutDatabaseHeldElsewhereClosesTheCompanyDatabaseToo)
{
    const QString dossier = createCompany("Editions");
    auto other = dao::OpenDatabase(folder(dossier) + "PrmEdt.mdb", true);
    Messages m;
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
    // Nothing of ours holds the company database: another may take it whole.
    auto exclusive = dao::OpenDatabase(folder(dossier) + "Pradel.mdb", true);
    exclusive->Close();
    other->Close();
}

TEST_F(OpeningTest, UnexpectedErrorOffersTheReorganisation)
{
    const QString dossier = createCompany("Abîmée");
    {
        auto db = dao::OpenDatabase(folder(dossier) + "Pradel.mdb");
        db->Execute("DROP TABLE DefStePaye");
        db->Close();
    }
    {
        Messages m(1); // Poursuivre
        EXPECT_EQ(open(dossier), 2);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3078) est survenue à l'ouverture de\nle dossier [" + dossier + "]."))
            << m.texts[0].toStdString();
        EXPECT_EQ(currentFolderName(), dossier);
        EXPECT_EQ(companyOpenState(), 2);
        EXPECT_EQ(company::readLastCompany(), "-" + dossier);
    }
    FermeSociete();
    Messages m(2); // Abandonner
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
}

TEST_F(OpeningTest, RefusedWorkLeavesTheCompanyClosed)
{
    const QString dossier = createCompany("Refusée");
    companyServices().ajouteTravail = [](int, const QString&) { return false; };
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
}

TEST_F(OpeningTest, MissingDatabaseFileIsAnUnexpectedError)
{
    const QString dossier = createCompany("Sans base");
    QFile::remove(folder(dossier) + "PrmEdt.mdb");
    Messages m(2);
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3024)")) << m.texts[0].toStdString();
    expectNothingOpen();
}
