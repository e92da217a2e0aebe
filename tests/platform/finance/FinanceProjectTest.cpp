/*
 * Runs project objects, made by class name, against dossiers in a temporary folder, and separately
 * launches the finance program. A project is given its application name before it opens a dossier,
 * and its due dates and payments are then reached through it. Records are read by key into public
 * fields, changed there and written back, so a write depends on the read before it. The dossiers
 * folder is a process-wide setting that the fixture sets and clears around each test.
 */
#include "platform/finance/FinanceDossierStore.h"
#include "platform/finance/FinanceProgramLauncher.h"
#include "platform/finance/FinanceProject.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using finance::ClsProjet;

namespace {

class FinanceProjectStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        finance::setDossiersFolder(dir.path());
    }
    void TearDown() override { finance::setDossiersFolder({}); }

    // AppClient goes in before the dossier is opened, since the first application to open it
    // becomes its master. ASSERT cannot be used in a function that returns a value, so a refusal
    // is recorded and the project is still returned.
    std::unique_ptr<ClsProjet> opened(const QString& app, const QString& dossier)
    {
        auto p = ClsProjet::Cree(QStringLiteral("DAVIDOVE.ClsProjet"));
        p->AppClient = app;
        EXPECT_TRUE(p->DossierOuvre(dossier)) << p->MesErreur.toStdString();
        return p;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FinanceProjectStandInTest, AnswersOnlyToItsClassNamesOnceInstalled)
{
    EXPECT_NE(ClsProjet::Cree(QStringLiteral("DAVIDOVE.ClsProjet")), nullptr);
    EXPECT_NE(ClsProjet::Cree(QStringLiteral("ZURIRADA.ClsProjet")), nullptr);
    EXPECT_EQ(ClsProjet::Cree(QStringLiteral("AUTRE.ClsProjet")), nullptr);
    // A folder that does not exist counts as not installed, and even a known class name then gives
    // null.
    finance::setDossiersFolder(dir.filePath(QStringLiteral("absent")));
    EXPECT_EQ(ClsProjet::Cree(QStringLiteral("DAVIDOVE.ClsProjet")), nullptr);
}

TEST_F(FinanceProjectStandInTest, FirstApplicationIsMasterAndDossiersAreListedRenamedAndDeleted)
{
    auto a = opened(QStringLiteral("Bâtiment"), QStringLiteral("fin1"));
    // Dossier names ignore case: this opens the one made as fin1, so the master stays the first
    // application and the list shows a single FIN1.
    auto b = opened(QStringLiteral("Paie"), QStringLiteral("FIN1"));
    // The returned project is dropped at once; the dossier itself remains, as the list below
    // shows.
    opened(QStringLiteral("Paie"), QStringLiteral("FIN2"));
    EXPECT_EQ(b->AppMaitre, QStringLiteral("Bâtiment"));
    EXPECT_EQ(a->dossierliste(), (QStringList{QStringLiteral("FIN1"), QStringLiteral("FIN2")}));
    // FIN2 is already taken. FIN3 is free, and the open project then carries the new name.
    EXPECT_FALSE(a->DossierRenomme(QStringLiteral("FIN2")));
    EXPECT_TRUE(a->DossierRenomme(QStringLiteral("FIN3")));
    EXPECT_EQ(a->Dossier, QStringLiteral("FIN3"));
    EXPECT_TRUE(a->DossierSupprime());
    EXPECT_EQ(a->dossierliste(), QStringList{QStringLiteral("FIN2")});
    // Once its dossier is deleted, the project has no due dates to hand out.
    EXPECT_EQ(a->Cls_Ech(), nullptr);
}

TEST_F(FinanceProjectStandInTest, DueDatesAreWrittenReadBackAndBoundByAMatchedPayment)
{
    auto p = opened(QStringLiteral("Bâtiment"), QStringLiteral("FIN1"));
    finance::ClsEch& ech = *p->Cls_Ech();
    const QString app = QStringLiteral("Bâtiment");
    // Lit finds nothing yet but still sets the key that Ecrit writes under, so the fields are
    // filled between the two. Number 1 gets 30 January and 50.5, number 2 gets 29 January and 101.
    for (long n = 1; n <= 2; ++n) {
        EXPECT_FALSE(ech.Lit(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001"), n));
        ech.vDateE = QDate(2026, 1, 31 - int(n));
        ech.VMtDev = 50.5 * double(n);
        ech.vCode = QStringLiteral("DUPONT");
        ASSERT_TRUE(ech.Ecrit()) << ech.MesErreur.toStdString();
    }
    ASSERT_TRUE(ech.Lit(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001"), 2));
    EXPECT_DOUBLE_EQ(ech.VMtDev, 101.0);
    EXPECT_EQ(ech.vDateE, QDate(2026, 1, 29));
    EXPECT_TRUE(ech.IsEcheancesModifiables(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001")));

    finance::ClsReg& reg = *p->Cls_Reg();
    // Number 0 begins a new payment; Ecrit then gives it its number, 1 for the first in the
    // dossier.
    reg.Lit(0);
    reg.vApplication = app;
    reg.vProvfic = QStringLiteral("F");
    reg.VTypeTiers = QStringLiteral("C");
    reg.vCode = QStringLiteral("DUPONT");
    reg.vNumGest = QStringLiteral("FC0001");
    reg.VMtDev = 50.5;
    ASSERT_TRUE(reg.Ecrit());
    EXPECT_EQ(reg.vNumRgl, 1);
    // A payment that merely exists does not bind the due dates. Matching an amount with Pointe
    // does, and for this invoice only: FC0002 stays free.
    EXPECT_TRUE(ech.IsEcheancesModifiables(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001")));
    ASSERT_TRUE(reg.Pointe(1, 50.5));
    EXPECT_FALSE(ech.IsEcheancesModifiables(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001")));
    EXPECT_TRUE(ech.IsEcheancesModifiables(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0002")));

    // Reads the payment back by third party, which shows that the matched amount was stored. It is
    // the only one for DUPONT, so nothing follows number 1.
    ASSERT_TRUE(reg.LitFirst(app, QStringLiteral("C"), QStringLiteral("DUPONT")));
    EXPECT_DOUBLE_EQ(reg.VMtPointe, 50.5);
    EXPECT_FALSE(reg.litsuivant(app, QStringLiteral("C"), QStringLiteral("DUPONT"), 1));
    EXPECT_TRUE(reg.Supprime(1));
    EXPECT_FALSE(reg.Supprime(1));
    EXPECT_TRUE(ech.EcheancesSuppr(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001")));
    EXPECT_FALSE(ech.Lit(app, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("FC0001"), 1));
}

TEST_F(FinanceProjectStandInTest, QuotesInKeysStayData)
{
    auto p = opened(QStringLiteral("L'appli"), QStringLiteral("FIN1"));
    finance::ClsEch& ech = *p->Cls_Ech();
    // Pasted into an SQL condition, this key would be true for every row. Kept as data it matches
    // only itself, and the look-up for B finds nothing.
    ech.Lit(QStringLiteral("L'appli"), QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("A' OR ''='"), 1);
    ASSERT_TRUE(ech.Ecrit());
    EXPECT_TRUE(ech.Lit(QStringLiteral("L'appli"), QStringLiteral("F"), QStringLiteral("C"),
                        QStringLiteral("A' OR ''='"), 1));
    EXPECT_FALSE(ech.Lit(QStringLiteral("L'appli"), QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("B"), 1));
}

TEST(FinanceProjectProgramTest, TakesThePasswordOnItsInputNotItsCommandLine)
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.txt"));
    // Set before the launch so that the started program inherits it.
    qputenv("ZUVFINANCIER_JOURNAL", journal.toUtf8());
    finance::setProgramPath(qEnvironmentVariable("FINANCE_PROGRAM"));
    ASSERT_TRUE(finance::lanceProgramme({QStringLiteral("/Uti:POSTE1"), QStringLiteral("/DerSoc:FIN1")},
                                        QStringLiteral("s3cret")));
    // The journal may be absent or half written until the program has ended.
    ASSERT_TRUE(finance::attendFinProgramme(10000));
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The journal holds the arguments as received, then only the fact that a password arrived.
    EXPECT_EQ(text, QStringLiteral("/Uti:POSTE1 /DerSoc:FIN1\nmot de passe reçu\n"));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    qunsetenv("ZUVFINANCIER_JOURNAL");
}
