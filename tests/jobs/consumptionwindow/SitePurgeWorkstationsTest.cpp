/*
 * Two processes share one company folder here: the test process purges job sites while a child
 * copy of the binary keeps site CH1 open in its consumption window. The child finds the folder in
 * an environment variable, opens the database itself and reports its progress as single words on
 * standard output. The parent answers through the child's standard input. The order of the
 * exchange carries the proof: "shown" must arrive before the first purge, and "closed" before the
 * second. Both sides join the same task file under the same company name.
 */
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"
#include "support/WorkstationReports.h"
#include "utilities/purges/PurgeRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <iostream>
#include <string>

// A job site shown in the consumption window of one workstation while
// another purges the sites: the site is kept and named in the purge's
// report, and goes at the next purge once the window has let it go.
namespace {

// Carries the shared folder to the child. In an ordinary run it is unset, so the job test skips
// itself instead of blocking on standard input.
const char* const kSiteJob = "SITE_PURGE_JOB";

void report(const QString& what)
{
    // endl flushes: without it the word could stay in this process's buffer while the parent waits
    // for it.
    std::cout << "@@" << what.toStdString() << std::endl;
}

// Workstation letters and the company in the task file of `folder`.
void joinTaskFile(TaskFileContext& context, const QString& folder)
{
    context.directory = folder + QLatin1Char('/');
}

class SitePurgeWorkstationsTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* table : {"Client", "Fournisseur", "SuiviMOHisto"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(table)));
        // 1 March 2025 lies before the 31/12/2025 limit of purgeSites, so CH1 is due. "CH1*" gets
        // no date and is expected to stay.
        base->Execute(QStringLiteral("UPDATE Suivi SET DateMaj = #03/01/2025# WHERE Code = 'CH1'"));
        joinTaskFile(here, dir.path());
        // A failed ASSERT in SetUp keeps the test body from running without a workstation letter.
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("Soc1"));
    }
    void TearDown() override
    {
        FermeFichierTaches();
        ConsumptionTest::TearDown();
    }
    utilities::BilanPurge purgeSites()
    {
        utilities::DemandePurge d;
        d.limite = QDate(2025, 12, 31);
        d.genres[static_cast<std::size_t>(utilities::GenrePurge::Suivis)].coche = true;
        return utilities::LancePurges(*base, d);
    }

    // Takes a whole SELECT and hides the fixture's count, which adds "SELECT Count(*) FROM "
    // itself.
    int count(const QString& sql) { return value(sql).toInt(); }

    // Declared before `use`, which binds to it: members are built in this order and destroyed in
    // the reverse one.
    TaskFileContext here;
    ScopedTaskContext use{here};
};

} // namespace

// Played by a copy of this binary: the window shows the site until the
// test's word on standard input.
TEST(SitePurgeWorkstationsJobTest, Run)
{
    const QString folder = qEnvironmentVariable(kSiteJob);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    TaskFileContext there;
    joinTaskFile(there, folder);
    ScopedTaskContext use(there);
    try {
        if (!InscritUtilisateur(26))
            return report(QStringLiteral("no workstation letter"));
        DefinitDossierTaches(QStringLiteral("Soc1"));
        auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
        setCompanyDatabase(db);
        setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
        ChargeParametresSociete();
        MessageRecorder messages;
        // QPointer turns null if closing destroys the form, so the later test and delete never
        // touch a dead window.
        QPointer<frmSuiviConso> form = frmSuiviConso::CodeAGerer(nullptr, 1, QStringLiteral("CH1"));
        report(form && form->Saisie[frmSuiviConso::kCode]->Text() == QLatin1String("CH1")
                   ? QStringLiteral("shown")
                   : QStringLiteral("not shown ") + messages.texts.join(QLatin1Char(' ')));
        std::string go;
        // Blocks with the form still open, which keeps the site in use during the parent's first
        // purge. End of input also releases it.
        std::getline(std::cin, go);
        if (form)
            form->close();
        QCoreApplication::processEvents();
        delete form.data();
        report(QStringLiteral("closed"));
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(db);
        FermeFichierTaches();
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("error %1 %2").arg(e.number()).arg(e.description()));
    }
}

TEST_F(SitePurgeWorkstationsTest, ASiteShownOnAnotherWorkstationIsKeptAndNamedThenPurgedOnceLetGo)
{
    InteractiveWorkstation station(kSiteJob, dir.path(), QStringLiteral("SitePurgeWorkstationsJobTest.Run"));
    // An ASSERT, since a purge run before the window holds the site would prove nothing.
    ASSERT_EQ(station.nextReport().toStdString(), "shown");

    const utilities::BilanPurge held = purgeSites();
    EXPECT_EQ(held.purges[static_cast<std::size_t>(utilities::GenrePurge::Suivis)], 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Suivi WHERE Code = 'CH1'"), 1);
    // The two tranches of the fixture, "Gros oeuvre" and "Mur": a refused site keeps its dependent
    // rows as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SuiviTranche WHERE CodeSuivi = 'CH1'"), 2);
    ASSERT_EQ(held.restes.size(), 1);
    EXPECT_TRUE(held.restes.at(0).startsWith(QStringLiteral("i#Impossible de supprimer le suivi 'CH1'.@")))
        << held.restes.at(0).toStdString();

    station.tell("go");
    EXPECT_EQ(station.nextReport().toStdString(), "closed");
    station.finish();

    const utilities::BilanPurge free = purgeSites();
    EXPECT_EQ(free.purges[static_cast<std::size_t>(utilities::GenrePurge::Suivis)], 1);
    EXPECT_TRUE(free.restes.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Suivi WHERE Code = 'CH1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Suivi"), 1) << "the site not due stays";
}
