/*
 * Tests the accounting settings row of a company and the shared link state built from it. A
 * database test usually writes one DefSteCompta row with setRow, calls ChargeParametresCompta,
 * then checks what accounting::lienCompta() holds or what CheminCompta, TypeLienCompta and
 * DecimalesCompta derive from it. That state is shared by the whole process, so it has to be
 * reloaded after each change of the row and is emptied in TearDown. The last test needs no company
 * and checks only the format strings of journal fields.
 */
#include "links/accounting/AccountingFieldFormats.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/ParametresCompta.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/settings/DecimalSettings.h"
#include "company/support/CompanyFixture.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDir>
#include <QFile>

namespace {

class AccountingSettingsTest : public ShellTest {
protected:
    // The folder name is set before OuvreSociete, which takes no argument and relies on it. A
    // failed opening is fatal here, so the test body does not run without a company.
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    void TearDown() override
    {
        // The link state outlives a test, so it is emptied while the company is still open. This
        // also drops an accounting database that an aborted test left in it.
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    // Reads the column straight from the table, so the check does not depend on the session code
    // under test. The table must already hold a row, as Eof is not tested.
    static QString stored(const char* field)
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT ") + QLatin1String(field)
                                                       + QStringLiteral(" FROM DefSteCompta"),
                                                   dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toString();
    }
    // Leaves exactly one row in the table. The assignments are placed as they stand after SET, so
    // the caller quotes its own text values, as in "Soc = 'Soc05', NumSoc = '05'".
    static void setRow(const QString& assignments)
    {
        execute(QStringLiteral("DELETE * FROM DefSteCompta"));
        execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans) VALUES ('')"));
        // An UPDATE with nothing after SET would be invalid SQL. Without assignments the row keeps
        // its empty TypeFicTrans.
        if (!assignments.isEmpty())
            execute(QStringLiteral("UPDATE DefSteCompta SET ") + assignments);
    }

    QString dossier;
};

TEST_F(AccountingSettingsTest, TheDossierNumberIsSavedFromTheFolderAndTheFolderRebuiltFromTheNumber)
{
    accounting::SessionCompta session;
    session.open();
    accounting::ParametresCompta p = session.read();
    EXPECT_EQ(p.typeFicTrans, "F") << "an empty table gets its row, read as a transfer file only";
    // Only the folder is set. The number 07 found in the table afterwards is taken from the end of
    // "Soc07" by the save.
    p.soc = QStringLiteral("Soc07");
    ASSERT_TRUE(session.save(p));
    session.close();
    EXPECT_EQ(stored("NumSoc"), "07");
    EXPECT_EQ(stored("Soc"), "Soc07");

    // With an empty folder, a numeric NumSoc is padded to two digits and put after "Soc": 3 gives
    // 03 and Soc03. "AB" is no number and leaves both empty, while a folder such as "Compta" is
    // kept without a number.
    const struct {
        const char* soc;
        const char* numSoc;
        const char* expectedSoc;
        const char* expectedNumber;
    } cases[] = {
        {"", "3", "Soc03", "03"},
        {"", "12", "Soc12", "12"},
        {"", "", "", ""},
        {"", "AB", "", ""},
        {"Soc05", "05", "Soc05", "05"},
        {"Compta", "", "Compta", ""},
    };
    for (const auto& c : cases) {
        setRow(QStringLiteral("Soc = '%1', NumSoc = '%2'").arg(QLatin1String(c.soc), QLatin1String(c.numSoc)));
        EXPECT_EQ(accounting::litParametresCompta().soc, QLatin1String(c.expectedSoc)) << c.soc << "/" << c.numSoc;
        // The same row goes through the second way of reading it, which must give the same folder.
        // The corrected number is checked on this side only.
        ChargeParametresCompta();
        EXPECT_EQ(accounting::lienCompta().socCompta, QLatin1String(c.expectedSoc));
        EXPECT_EQ(accounting::lienCompta().numSoc, QLatin1String(c.expectedNumber));
    }
}

TEST_F(AccountingSettingsTest, TheLoadedStateFollowsTheProgramAndTheLinkStaysInactiveUntilChecked)
{
    // Only A, P and E bring a product name. An empty type loads as F, the plain transfer file.
    const struct {
        const char* type;
        const char* expectedType;
        const char* product;
    } cases[] = {
        {"A", "A", "COMPTA"}, {"P", "P", "RURUVEVI"}, {"E", "E", "ZUROZIZU"},
        {"S", "S", ""},       {"F", "F", ""},         {"", "F", ""},
    };
    for (const auto& c : cases) {
        setRow(QStringLiteral("TypeFicTrans = '%1', Rep = 'C:\\ZuvKyb\\Compta'").arg(QLatin1String(c.type)));
        // Set beforehand so that the check on actif below proves that loading clears it, and not
        // merely that it was never set.
        accounting::lienCompta().actif = true;
        ChargeParametresCompta();
        const accounting::LienCompta& l = accounting::lienCompta();
        EXPECT_EQ(l.typeFicTrans, QLatin1String(c.expectedType)) << c.type;
        EXPECT_EQ(l.produit, QLatin1String(c.product)) << c.type;
        EXPECT_FALSE(l.actif);
        // The row gives the folder with backslashes and no final separator. Code that appends file
        // names to repCompta relies on this closing slash.
        EXPECT_TRUE(l.repCompta.endsWith('/')) << l.repCompta.toStdString();
    }
}

TEST_F(AccountingSettingsTest, TheAccountingFolderIsLookedAt)
{
    bool base = false;
    bool repertoire = false;
    bool societe = false;
    setRow(QString());
    ChargeParametresCompta();
    CheminCompta(base, repertoire, societe);
    EXPECT_TRUE(repertoire) << "no folder given counts as found";
    EXPECT_FALSE(base);
    EXPECT_FALSE(societe);

    const QString compta = data() + "Compta/";
    // Only the folders exist at this point, so the folder is found but neither the database nor
    // the company file is.
    ASSERT_TRUE(QDir().mkpath(compta + "Soc02"));
    setRow(QStringLiteral("TypeFicTrans = 'A', Rep = '%1', Soc = 'Soc02', NumSoc = '02'").arg(compta));
    ChargeParametresCompta();
    CheminCompta(base, repertoire, societe);
    EXPECT_TRUE(repertoire);
    EXPECT_FALSE(base);
    EXPECT_FALSE(societe);

    // The temporary QFile creates an empty file and closes it at the end of the statement. Empty
    // files are enough, since CheminCompta finds them without any content. It is called again
    // without a reload, which shows that it looks at the disk on each call.
    QFile(compta + "Compta.mdb").open(QIODevice::WriteOnly);
    QFile(compta + "Soc02/STE02.DAT").open(QIODevice::WriteOnly);
    CheminCompta(base, repertoire, societe);
    EXPECT_TRUE(base) << "found whatever the case of the name";
    EXPECT_TRUE(societe);

    setRow(QStringLiteral("TypeFicTrans = 'A', Rep = '%1Absent'").arg(compta));
    ChargeParametresCompta();
    CheminCompta(base, repertoire, societe);
    EXPECT_FALSE(repertoire);
}

// A first-version accounting company whose journal codes and analytic
// posts have the given types, with its amount decimals.
std::shared_ptr<dao::Database> firstVersion(const QString& path, const char* journalCode, const char* postCode,
                                            int decimals)
{
    // The column types are parameters because TypeLienCompta tells the versions apart by them. The
    // database is returned open and the caller closes it.
    std::shared_ptr<dao::Database> db = dao::CreateDatabase(path);
    db->Execute(QStringLiteral("CREATE TABLE Journaux (Code %1, Nom TEXT(30), Type TEXT(1))").arg(QLatin1String(journalCode)));
    db->Execute(QStringLiteral("CREATE TABLE Posteana (Code %1)").arg(QLatin1String(postCode)));
    db->Execute(QStringLiteral("CREATE TABLE Defste (NbreDec SHORT)"));
    db->Execute(QStringLiteral("INSERT INTO Defste (NbreDec) VALUES (%1)").arg(decimals));
    return db;
}

TEST_F(AccountingSettingsTest, TheTransferTargetAndDecimalsFollowTheLink)
{
    // The company works with 2 decimals, so a result of 3 or 0 can only come from the Defste table
    // of the accounting database.
    setDecimalSettings(2, 2, 2);
    // An active A link is judged by its columns: a text journal code gives 3, a LONG one gives 1
    // with TEXT(2) posts and 2 with TEXT(4). An active E gives 6. Without an active link, F and S
    // give 3 and 4 when the euro setting says no, in either case of letters, and 5 otherwise.
    const struct {
        const char* type;
        bool active;
        const char* journalCode; // a first-version database when given
        const char* postCode;
        const char* versionEuro; // nullptr: missing
        int target;
        int decimals;
    } cases[] = {
        {"F", false, nullptr, nullptr, nullptr, 5, 2},
        {"F", false, nullptr, nullptr, "Oui", 5, 2},
        {"F", false, nullptr, nullptr, "non", 3, 2},
        {"S", false, nullptr, nullptr, "NON", 4, 2},
        {"P", true, nullptr, nullptr, "NON", 5, 2},
        {"E", true, nullptr, nullptr, nullptr, 6, 2},
        {"E", false, nullptr, nullptr, nullptr, 5, 2},
        {"A", true, "TEXT(5)", "TEXT(2)", nullptr, 3, 3},
        {"A", true, "LONG", "TEXT(2)", nullptr, 1, 0},
        {"A", true, "LONG", "TEXT(4)", nullptr, 2, 3},
        {"A", false, "LONG", "TEXT(2)", nullptr, 5, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        // A case without the setting makes the program write "Oui", so the value is erased before
        // each case or it would leak into the next.
        EffaceParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Version Euro"));
        if (c.versionEuro)
            EcritParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Version Euro"),
                                  QLatin1String(c.versionEuro));
        setRow(QStringLiteral("TypeFicTrans = '%1'").arg(QLatin1String(c.type)));
        ChargeParametresCompta();
        accounting::LienCompta& l = accounting::lienCompta();
        // Has to come after ChargeParametresCompta, which resets the flag to false.
        l.actif = c.active;
        if (c.journalCode)
            l.baseCompta = firstVersion(data() + QStringLiteral("COMPTA%1.Mdb").arg(n), c.journalCode, c.postCode,
                                        c.decimals);
        EXPECT_EQ(TypeLienCompta(), c.target);
        EXPECT_EQ(DecimalesCompta(), c.decimals);
        // The default is expected only where the setting was consulted: it was missing and no
        // active link of a type other than F decided the target.
        if (!c.versionEuro && !(c.active && QLatin1String(c.type) != QLatin1String("F"))) {
            EXPECT_EQ(LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Version Euro")), "Oui")
                << "a missing setting is written";
        }
        if (l.baseCompta)
            l.baseCompta->Close();
        // The next case must start without a database, since most of them give none of their own.
        l.baseCompta.reset();
        ++n;
    }
}

TEST(AccountingSettingsFieldFormatsTest, JournalFieldsAndSearchMarks)
{
    EXPECT_EQ(accounting::formatJournal(true), "5;M;R;S");
    EXPECT_EQ(accounting::formatJournal(false), "5;M;S");
    EXPECT_EQ(accounting::ecartLibelleJournal(false), 50);
    EXPECT_EQ(accounting::ecartLibelleJournal(true), 150);
    EXPECT_EQ(accounting::kLargeurJournal, 750);

    // The mark R is one item of a list separated by semicolons. Turning it on adds it once,
    // without doubling a final separator ("9;" gives "9;R"), and turning it off removes it
    // wherever it stands and in either case ("7;r;F" gives "7;F").
    const struct {
        const char* format;
        bool active;
        const char* expected;
    } cases[] = {
        {"7;F", true, "7;F;R"},   {"7;F;R", true, "7;F;R"}, {"7;F;R", false, "7;F"},
        {"7;r;F", false, "7;F"},  {"9;", true, "9;R"},      {"", true, "R"},
        {"6;F", false, "6;F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounting::avecMarqueRecherche(QLatin1String(c.format), c.active), QLatin1String(c.expected))
            << c.format << " " << c.active;
}

} // namespace
