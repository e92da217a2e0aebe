/*
 * Checks how a payroll folder is searched, how a dossier in it is opened and how rubric codes are
 * checked against its catalogue. The data flows in that order: the search gives a base name and a
 * dossier number, these lead to the file, and the open dossier supplies the catalogue. Small
 * payroll folders are built on disk by helpers, so the searches work on real files. One test needs
 * a second process to hold a dossier, for which this program contains a helper test.
 */
#include "links/payroll/ChercheBasePaye.h"
#include "links/payroll/PayrollDossier.h"
#include "links/payroll/VariablesPaye.h"
#include "links/payroll/VerifieRubriquePaye.h"
#include "support/MessageRecorder.h"
#include "support/PayrollTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A new temporary folder serves each test. The Paye folder inside it is named here but not
// created, so a test can also start from a missing one.
class PayrollLinkTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/Paye"); }
};

} // namespace

// This is the body of the other process: the test that needs a dossier in use passes this name as
// text to PayrollProgram. Renaming the test here means changing that text as well. In an ordinary
// run holdWhenAsked() returns false and the test is skipped.
TEST(PayrollLinkProgramHelperTest, Hold)
{
    if (!payrolltree::holdWhenAsked())
        GTEST_SKIP() << "runs only as the payroll program";
}

// With PAYEPRA.MDB beside the files of makeFolder, the name PAYE still wins. The dossier number
// comes from the marker file: STE07.DAT gives 07, while ste.dat proves the dossier without giving
// a number.
TEST_F(PayrollLinkTest, FindsTheFirstMarkerAndTheDossierNumber)
{
    payrolltree::makeFolder(folder());
    payrolltree::touch(folder() + QStringLiteral("/PAYEPRA.MDB"), {});
    QDir().mkpath(folder() + QStringLiteral("/SOC07"));
    payrolltree::touch(folder() + QStringLiteral("/SOC07/STE07.DAT"));
    QDir().mkpath(folder() + QStringLiteral("/soc08"));
    payrolltree::touch(folder() + QStringLiteral("/soc08/ste.dat"));

    PayrollLocation found = ChercheBasePaye(folder(), QStringLiteral("SOC07"));
    EXPECT_EQ(found.baseName, QStringLiteral("PAYE"));
    EXPECT_TRUE(found.folderExists && found.databaseFound && found.dossierFound);
    EXPECT_EQ(found.dossierNumber, QStringLiteral("07"));
    // The path is put together from its parts with backslashes after the given folder: base name
    // PAYE and number 07 become PAYE07.mdb under SOC07.
    EXPECT_EQ(payrollDossierFile(folder(), QStringLiteral("SOC07"), found.baseName, found.dossierNumber),
              folder() + QStringLiteral("\\SOC07\\PAYE07.mdb"));

    // A slash at the end of the folder, and a dossier written in another letter case than on disk,
    // must not prevent the match.
    found = ChercheBasePaye(folder() + QLatin1Char('/'), QStringLiteral("SOC08"));
    EXPECT_TRUE(found.dossierFound);
    EXPECT_EQ(found.dossierNumber, QString());

    EXPECT_FALSE(ChercheBasePaye(folder(), QStringLiteral("SOC09")).dossierFound);
}

// Three states are walked through in the same place: no folder, an empty folder, then a folder
// with a payroll file. A caller can thus tell a wrong path from a folder without payroll.
TEST_F(PayrollLinkTest, TellsAMissingFolderFromOneWithoutPayroll)
{
    PayrollLocation found = ChercheBasePaye(folder(), QStringLiteral("SOC01"));
    EXPECT_FALSE(found.folderExists);
    QDir().mkpath(folder());
    found = ChercheBasePaye(folder(), QStringLiteral("SOC01"));
    EXPECT_TRUE(found.folderExists);
    EXPECT_FALSE(found.databaseFound);
    EXPECT_EQ(found.baseName, QString());
    payrolltree::touch(folder() + QStringLiteral("/payesol.mdb"), {});
    // The base name is returned in capitals even though the file is in small letters, and it is
    // found without a dossier code.
    EXPECT_EQ(ChercheBasePaye(folder(), {}).baseName, QStringLiteral("PAYESOL"));
}

// The size, both ends and the group at position 15 pin the order, so inserting or moving a
// variable shows up here. A label is found whatever the letter case, and an unknown code gives an
// empty one.
TEST(PayrollLinkVariablesTest, KeepTheirOrderAndAnswerInAnyCase)
{
    const QList<PayrollVariable> variables = VariablesPaye();
    ASSERT_EQ(variables.size(), 58);
    EXPECT_EQ(variables.first().code, QStringLiteral("ANNEE"));
    EXPECT_EQ(variables.last().code, QStringLiteral("SOMRET"));
    EXPECT_EQ(variables.at(15).group, QStringLiteral("Profil société"));
    EXPECT_EQ(LibelleVariablePaye(QStringLiteral("smic")), QStringLiteral("Valeur du SMIC horaire"));
    EXPECT_EQ(LibelleVariablePaye(QStringLiteral("ABC")), QString());
}

TEST_F(PayrollLinkTest, ChecksCodesAgainstTheOlderCatalogueWithExtensions)
{
    payrolltree::makeFolder(folder());
    payrolltree::makeDossier(folder(), QStringLiteral("01"),
                             {{"ABC", "Cotisation ABC", "CO"}, {"VIX", "Valeur X", "VI"}, {"GAIN", "Prime", "GA"}},
                             true);
    PayrollDossier dossier;
    ASSERT_EQ(dossier.open(folder(), QStringLiteral("SOC01"), QStringLiteral("PAYE"), QStringLiteral("01")),
              PayrollDossier::Outcome::Opened);
    ASSERT_TRUE(dossier.withExtensions());

    struct Case {
        const char* code;
        const char* label;
        const char* rewritten;
    };
    // A bare ABC gets .BASE added, while smic is a variable and stays as typed. Spaces around the
    // dot are removed but letter case is kept. The rubric's type decides which extensions are
    // valid: TAUXSAL suits ABC (CO) but not GAIN (GA). A refused extension leaves the code
    // unchanged, whereas an unknown rubric with .BASE empties it.
    const Case cases[] = {
        {"ABC", "Cotisation ABC", "ABC.BASE"},     {"ABC.TAUXSAL", "Cotisation ABC", "ABC.TAUXSAL"},
        {"ABC.TAUX", "", "ABC.TAUX"},              {"abc.tauxsal", "Cotisation ABC", "abc.tauxsal"},
        {"VIX . tauxpat", "Valeur X", "VIX.tauxpat"}, {"GAIN.RESULTAT", "Prime", "GAIN.RESULTAT"},
        {"GAIN.TAUXSAL", "", "GAIN.TAUXSAL"},     {"smic", "Valeur du SMIC horaire", "smic"},
        {".BASE", "", ""},                         {"NONE.BASE", "", ""},
    };
    for (const Case& c : cases) {
        // The function rewrites its argument, so it gets a fresh copy and the copy is checked
        // afterwards.
        QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(VerifieRubriquePaye(dossier.catalogue(), code, true), QString::fromUtf8(c.label)) << c.code;
        EXPECT_EQ(code, QString::fromUtf8(c.rewritten)) << c.code;
    }

    MessageRecorder recorder;
    QString refused = QStringLiteral("ABC.TAUX");
    // With the last argument true the refusals are also told to the user: a wrong extension and an
    // unknown rubric have different titles.
    VerifieRubriquePaye(dossier.catalogue(), refused, true, true);
    QString unknown = QStringLiteral("XYZ");
    VerifieRubriquePaye(dossier.catalogue(), unknown, true, true);
    ASSERT_EQ(recorder.titles, (QStringList{QStringLiteral("Erreur"), QStringLiteral("Rubrique inconnue")}));
    EXPECT_TRUE(recorder.texts.first().startsWith(QStringLiteral("Une rubrique ne peut avoir que les extensions :")));
}

// In this catalogue a dot is part of the code, so H.NORM is found whole. PRIME.BASE is not split
// to find PRIME and comes back unchanged, and the variable SMIC is not accepted either.
TEST_F(PayrollLinkTest, SearchesCodesOfTheCurrentCatalogueAsTheyStand)
{
    payrolltree::makeFolder(folder());
    payrolltree::makeDossier(folder(), QStringLiteral("02"), {{"H.NORM", "Heures normales", {}}, {"PRIME", "Prime", {}}});
    PayrollDossier dossier;
    ASSERT_EQ(dossier.open(folder(), QStringLiteral("SOC02"), QStringLiteral("PAYE"), QStringLiteral("02")),
              PayrollDossier::Outcome::Opened);
    EXPECT_FALSE(dossier.withExtensions());
    QString code = QStringLiteral("H.NORM");
    EXPECT_EQ(VerifieRubriquePaye(dossier.catalogue(), code, false), QStringLiteral("Heures normales"));
    code = QStringLiteral("PRIME.BASE");
    EXPECT_EQ(VerifieRubriquePaye(dossier.catalogue(), code, false), QString());
    EXPECT_EQ(code, QStringLiteral("PRIME.BASE"));
    code = QStringLiteral("SMIC");
    EXPECT_EQ(VerifieRubriquePaye(dossier.catalogue(), code, false), QString());
}

// One PayrollDossier object goes through the four failures in turn, so a failed opening must leave
// it fit for another try.
TEST_F(PayrollLinkTest, ReportsADossierInUseMissingOrWithoutCatalogue)
{
    payrolltree::makeFolder(folder());
    const QString file = payrolltree::makeDossier(folder(), QStringLiteral("03"), {});
    PayrollDossier dossier;
    EXPECT_EQ(dossier.open(folder(), {}, QStringLiteral("PAYE"), {}), PayrollDossier::Outcome::NotChosen);
    EXPECT_EQ(dossier.open(folder(), QStringLiteral("SOC04"), QStringLiteral("PAYE"), QStringLiteral("04")),
              PayrollDossier::Outcome::CannotOpen);
    {
        // The other process holds the file until the end of this block. It has to be gone before
        // the table is dropped below.
        payrolltree::PayrollProgram program(file, QStringLiteral("PayrollLinkProgramHelperTest.Hold"));
        EXPECT_EQ(dossier.open(folder(), QStringLiteral("SOC03"), QStringLiteral("PAYE"), QStringLiteral("03")),
                  PayrollDossier::Outcome::InUse);
        // In use is not the same as absent: the dossier was reached, but it is not open.
        EXPECT_TRUE(dossier.reached());
        EXPECT_FALSE(dossier.isOpen());
    }
    {
        auto db = dao::OpenDatabase(file);
        // Without its RubJournal table the file still opens as a database but has no catalogue to
        // offer. It is closed again before the dossier tries it.
        db->Execute(QStringLiteral("DROP TABLE RubJournal"));
        db->Close();
    }
    EXPECT_EQ(dossier.open(folder(), QStringLiteral("SOC03"), QStringLiteral("PAYE"), QStringLiteral("03")),
              PayrollDossier::Outcome::NoCatalogue);
}
