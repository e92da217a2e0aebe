/*
 * One test here starts several copies of its own executable against a single database file and
 * lets them go together, so that their list openings overlap. The other test is what those copies
 * run: it opens the list once and prints one marked line saying whether the list is visible and
 * which messages came up. The parent then reads that line from each process and counts the
 * standard views left in the file. The processes share nothing but the database file, whose path
 * reaches them through an environment variable.
 */
#include "support/MessageRecorder.h"
#include "support/StartTogether.h"
#include "QtPrinters.h"
#include "company/services/CompanyServices.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

// Workstations opening the customers list at the same moment on a company
// that has never shown it: each must get its list, or be told why not.
namespace {

// Holds the database path for a child process. Its absence marks an ordinary run of the suite,
// where the child's test skips itself.
const char* const kJob = "FIRST_LIST_OPENING_JOB";
constexpr int kWorkstations = 6;

class NoOwner : public lists::ListOwner {
public:
    void FromZUVListe(lists::frmZUVListe*, const QString&, int) override {}
};

// A closed list can linger among the top-level widgets, so being there is not enough: it must also
// be loaded and visible.
bool listShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && !l->isUnloaded() && l->isVisible())
            return true;
    return false;
}

// A company file with a customer table and nothing of the list's own.
QString newCompany(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    auto created = dao::CreateDatabase(path);
    dao::TableDef td = created->CreateTableDef(QStringLiteral("Client"));
    td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
    for (const char* name : {"Nom", "Adr", "SuiteAdr", "CP", "Ville", "Tel", "Fax"})
        td.Fields().Append(td.CreateField(QString::fromLatin1(name), dao::dbText, 30));
    dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
    ix.SetPrimary(true);
    ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
    td.Indexes().Append(ix);
    // The table joins the database only here, once its fields and key are complete.
    created->TableDefs().Append(td);
    created->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C1', 'BERNARD')"));
    created->Close();
    return path;
}

TEST(FirstOpeningWorkstationsTest, Job)
{
    const QString path = qEnvironmentVariable(kJob);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    // GTEST_SKIP has already left the test when the path is empty, so from here on there is a file
    // to open.
    auto db = OuvreBase({path});
    setCompanyDatabase(db);
    resetCompanyServices();
    companyServices().ajouteTravail = [](int, const QString&) { return true; };
    MessageRecorder said;
    QWidget parent;
    parent.setObjectName(QStringLiteral("frmClient"));
    NoOwner owner;
    // Everything slow comes before this wait, so that after the signal the processes meet inside
    // OuvreListe and not in their own start-up.
    readyThenWaitForGo();
    lists::OuvreListe(&parent, QStringLiteral("CLIENT"), &owner, QStringLiteral("Fiche"));
    QCoreApplication::processEvents();
    // The line is "@@", the state, a bar, then the messages: "A\nB" and "C" give "@@shown|A B/C".
    // Line breaks must go because the parent reads line by line.
    std::cout << "@@" << (listShown() ? "shown" : "not shown") << '|'
              << said.texts.join(QLatin1Char('/')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
    // The lists are deleted while their database is still open. topLevelWidgets returns its own
    // copy of the list, so deleting does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<lists::frmZUVListe*>(w))
            delete w;
    setCompanyDatabase(nullptr);
    FermeBase(db);
}

// Each workstation's list opens, on a company without the views' tables as
// on one made from the template; the list type ends with one standard view.
TEST(FirstOpeningWorkstationsTest, SeveralWorkstationsAtOnceEachGetTheirList)
{
    for (int run = 0; run < 4; ++run) {
        QTemporaryDir dir;
        const QString path = newCompany(dir);
        // Runs 0 and 2 start without the views' tables, runs 1 and 3 with them. The file is closed
        // again before a process starts.
        if (run % 2 == 1) {
            auto db = OuvreBase({path});
            ASSERT_TRUE(lists::CreeTablesVues(db.get()));
            FermeBase(db);
        }
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int w = 0; w < kWorkstations; ++w) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kJob), path);
            env.remove(QStringLiteral("GTEST_SHUFFLE"));
            p->setProcessEnvironment(env);
            p->setProgram(QCoreApplication::applicationFilePath());
            // The filter keeps the child to the one job; without it the child would run this test
            // too and start children of its own.
            p->setArguments({QStringLiteral("--gtest_filter=FirstOpeningWorkstationsTest.Job")});
            p->start();
            processes.push_back(std::move(p));
        }
        releaseTogether(processes);
        for (auto& p : processes) {
            ASSERT_TRUE(p->waitForFinished(120000));
            // Stays as it is when a process ends without a marked line, so the failure says so.
            // The marker separates the report from the test framework's own output.
            QString report = QStringLiteral("no report");
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (line.startsWith("@@"))
                    report = QString::fromUtf8(line.mid(2));
            // Nothing may follow the bar: a list that opened but also showed a message text fails
            // too.
            EXPECT_EQ(report.toStdString(), "shown|") << "run " << run;
        }
        auto db = dao::OpenDatabase(path);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM SysVues WHERE TypeVue = 'CLIENT' AND Nom = ' '"),
                                    dao::dbOpenSnapshot);
        // The standard view's name is a single blank. Two processes both adding it would give 2
        // here, none adding it 0.
        EXPECT_EQ(rs->Fields(0).Value().toInt(), 1) << "run " << run;
        rs->Close();
        db->Close();
    }
}

} // namespace
