#include "parties/customerwindow/frmClient.h"

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "lists/views/SavedViews.h"

#include "support/FakeWait.h"
#include "support/RecordFormFixture.h"
#include "support/StartTogether.h"
#include "support/WorkstationReports.h"
#include "support/WriterWorkstation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <iostream>
#include <memory>
#include <vector>

// Workstations creating customers in their record forms at the same moment
// on one company: this test binary started again as each of them, each
// with its form open on a proposed code, all released at once.
namespace {

const char* const kJobVariable = "CUSTOMER_WORKSTATION_JOB";
// Another workstation that saves in a transaction held until it is told.
const char* const kHeldSaveVariable = "HELD_SAVE_JOB";

class CustomerWorkstationsTest : public RecordFormFixture<frmClient> {
protected:
    CustomerWorkstationsTest()
        : RecordFormFixture({"DefSte", "Client", "Facture", "FinancModeReg", "FinancModeRegLig", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DossierEuro", true}})
    {
    }
    // The company of the test that started this workstation, in place of
    // the fixture's own.
    void useCompanyOf(const QString& folder)
    {
        FermeBase(base);
        base = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
        setCompanyDatabase(base);
        setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
        ChargeParametresSociete();
    }
    // Saves `count` customers, each under the code proposed; gives each
    // customer's name and the code the user was told, or what went wrong.
    QString createCustomers(int worker, int count)
    {
        if (!openList() || !press(Qt::Key_Insert))
            return QStringLiteral("no form");
        readyThenWaitForGo();
        static const QRegularExpression given(QStringLiteral("sous le code '([^']*)'"));
        QStringList saved;
        // Longer runs by hand: CUSTOMER_WORKSTATIONS_SECONDS.
        const qint64 seconds = qEnvironmentVariableIntValue("CUSTOMER_WORKSTATIONS_SECONDS");
        QElapsedTimer clock;
        clock.start();
        // A code typed can be one that another workstation was given: the
        // user is asked whether to replace it, or told it was just taken,
        // and types another.
        answer = [](const QString& t) { return t.contains(QLatin1String("fiche existante")) ? 2 : 1; };
        for (int i = 1; seconds > 0 ? clock.elapsed() < seconds * 1000 : i <= count; ++i) {
            QString code = field(frmClient::kCode)->Text().trimmed();
            // A proposal can fail when "Dernier code" was written back by a
            // slower workstation: the user then types a code.
            const bool typed = code.isEmpty();
            if (typed) {
                code = QStringLiteral("P%1N%2").arg(worker).arg(i);
                type(frmClient::kCode, code);
            }
            const QString name = QStringLiteral("Poste %1 client %2").arg(worker).arg(i);
            type(frmClient::kNom, name);
            // A save refused as overtaken is counted (none is expected:
            // creating a customer overtakes nobody) and saved again.
            bool refused = true;
            for (int attempt = 0; refused && attempt < 3; ++attempt) {
                texts.clear();
                f2(frmClient::kNom);
                refused = false;
                for (const QString& t : std::as_const(texts)) {
                    const QRegularExpressionMatch m = given.match(t);
                    if (t.trimmed() == QStringLiteral("Les données ont été mises à jour par une autre tâche.")) {
                        refused = true;
                        ++refusals_;
                    } else if (typed && (t.contains(QLatin1String("fiche existante"))
                                         || t.contains(QStringLiteral("vient d'être attribué")))) {
                        refused = true;
                        ++typedTaken_;
                        // No code follows one that ends in a letter.
                        code += QLatin1Char('X');
                        type(frmClient::kCode, code);
                    } else if (!m.hasMatch()) {
                        return QStringLiteral("message: ") + t;
                    } else {
                        code = m.captured(1);
                    }
                }
            }
            if (refused)
                return QStringLiteral("refused three times: ") + name;
            saved << name + QLatin1Char('=') + code;
        }
        std::cout << "##" << refusals_ << ' ' << typedTaken_ << std::endl;
        return QStringLiteral("ok ") + saved.join(QLatin1Char('|'));
    }
    int refusals_ = 0;
    int typedTaken_ = 0;
};

// What the workstations counted: saves refused and told, codes typed that
// another workstation held.
struct Counts {
    int refusals = 0;
    int typedTaken = 0;
};

// Each workstation's result line, in the order they were started.
QStringList runWorkstations(const QString& folder, int workers, int count, Counts* counts = nullptr)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 1; w <= workers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kJobVariable), QStringLiteral("%1 %2 %3").arg(w).arg(count).arg(folder));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=CustomerWorkstationsTest.Job")});
        p->start();
        processes.push_back(std::move(p));
    }
    // Released together once every form is open, so that the saves meet.
    releaseTogether(processes);
    QStringList results;
    for (auto& p : processes) {
        p->waitForFinished(300000);
        QString result = QStringLiteral("no result");
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("@@")) {
                result = QString::fromUtf8(line.mid(2));
            } else if (line.startsWith("##") && counts) {
                const QList<QByteArray> n = line.mid(2).trimmed().split(' ');
                counts->refusals += n.value(0).toInt();
                counts->typedTaken += n.value(1).toInt();
            }
        results << result;
    }
    return results;
}

} // namespace

TEST_F(CustomerWorkstationsTest, Job)
{
    const QString text = qEnvironmentVariable(kJobVariable);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    useCompanyOf(text.section(QLatin1Char(' '), 2));
    const QString result =
        createCustomers(text.section(QLatin1Char(' '), 0, 0).toInt(), text.section(QLatin1Char(' '), 1, 1).toInt());
    std::cout << "@@" << result.toStdString() << std::endl;
}

WRITER_WORKSTATION_TEST()

TEST(CustomerWorkstationsHeldSaveWorkstationTest, Run)
{
    const QStringList job = qEnvironmentVariable(kHeldSaveVariable).split('\n');
    if (job.size() < 2)
        GTEST_SKIP() << "runs only as another workstation";
    auto db = OuvreBase({job.front()});
    db->BeginTrans();
    for (qsizetype i = 1; i < job.size(); ++i)
        db->Execute(job[i]);
    std::cout << "@@held" << std::endl;
    std::string word;
    std::getline(std::cin, word);
    db->CommitTrans();
    FermeBase(db);
    std::cout << "@@committed" << std::endl;
}

// A code typed, free when the save seeks it, that another workstation saves
// while this one waits for its lock: the user is told the code was just
// given on another workstation, as when the seek finds it, and types
// another; nothing of either customer is lost.
TEST_F(CustomerWorkstationsTest, ACodeTypedThatAnotherWorkstationSavesFirstIsToldTakenAndAnotherIsTyped)
{
    ASSERT_TRUE(openList() && press(Qt::Key_Insert));
    type(frmClient::kCode, QStringLiteral("DURAND"));
    type(frmClient::kNom, QStringLiteral("Durand et fils"));
    InteractiveWorkstation other(kHeldSaveVariable,
                                 dir.filePath(QStringLiteral("Pradel.mdb"))
                                     + QStringLiteral("\nINSERT INTO Client (Code, Nom) VALUES ('DURAND', 'Autre poste')"),
                                 QStringLiteral("CustomerWorkstationsHeldSaveWorkstationTest.Run"));
    ASSERT_EQ(other.nextReport(), "held");
    FakeWait wait;
    wait.onPause = [&](qint64) {
        if (wait.pauses == 1) {
            other.tell("commit");
            EXPECT_EQ(other.nextReport(), "committed");
        }
    };
    texts.clear();
    f2(frmClient::kNom);
    EXPECT_GE(wait.pauses, 1) << "the save met the other workstation's lock";
    EXPECT_EQ(texts, QStringList{decoded("!#Ce code vient d'être attribué à une autre fiche@sur un autre poste."
                                         "@Veuillez en choisir un autre.")});
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 1);
    EXPECT_TRUE(field(frmClient::kCode)->hasFocus());
    EXPECT_EQ(field(frmClient::kNom)->Text(), "Durand et fils");

    // Saved again as it stands, the code is still the other's.
    texts.clear();
    f2(frmClient::kNom);
    EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral("vient d'être attribué"))) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");

    type(frmClient::kCode, QStringLiteral("DURANDF"));
    texts.clear();
    f2(frmClient::kNom);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURANDF'"), "Durand et fils");
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 2);
}

// The user agrees to replace an existing customer while another workstation
// writes it: the answer covers the customer as the question found it, and
// what the other workstation wrote stays.
TEST_F(CustomerWorkstationsTest, AReplacementNeverWritesOverWhatAnotherWorkstationWroteWhileItWasAsked)
{
    ASSERT_TRUE(openList() && press(Qt::Key_Insert));
    const QString database = dir.filePath(QStringLiteral("Pradel.mdb"));
    const std::pair<const char*, QStringList> writes[] = {
        {"re-created",
         {QStringLiteral("DELETE FROM Client WHERE Code = 'DUPONT'"),
          QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('DUPONT', 'Autre poste')")}},
        {"renamed", {QStringLiteral("UPDATE Client SET Nom = 'Autre poste' WHERE Code = 'DUPONT'")}},
    };
    for (const auto& [how, statements] : writes) {
        SCOPED_TRACE(how);
        base->Execute(QStringLiteral("DELETE FROM Client"));
        add("Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}, {"Ville", "Lyon"}});
        type(frmClient::kCode, QStringLiteral("DUPONT"));
        type(frmClient::kNom, QStringLiteral("Zola"));
        bool written = false;
        answer = [&](const QString& t) {
            if (t.contains(QLatin1String("fiche existante")) && !written) {
                written = true;
                EXPECT_TRUE(writeAsAnotherWorkstation(database, statements));
            }
            return 1;
        };
        texts.clear();
        f2(frmClient::kNom);
        ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
        EXPECT_EQ(texts[1], decoded("!# Les données ont été mises à jour par une autre tâche."));
        EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DUPONT'"), "Autre poste");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 1);
        EXPECT_TRUE(field(frmClient::kCode)->hasFocus());
        // Asked again, the user now replaces what is there.
        texts.clear();
        f2(frmClient::kCode);
        EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();
        EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DUPONT'"), "Zola");
        EXPECT_EQ(text("SELECT Ville FROM Client WHERE Code = 'DUPONT'"), "");
    }
}

// A code the form saw free, left for another one and typed again once
// another workstation created it, is never offered for replacing.
TEST_F(CustomerWorkstationsTest, ACodeSeenFreeIsNeverOfferedForReplacingThoughOthersWereTypedSince)
{
    add("Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}});
    ASSERT_TRUE(openList() && press(Qt::Key_Insert));
    type(frmClient::kCode, QStringLiteral("DURAND"));
    type(frmClient::kCode, QStringLiteral("DUPONT"));
    ASSERT_TRUE(writeAsAnotherWorkstation(dir.filePath(QStringLiteral("Pradel.mdb")),
                                          {QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('DURAND', 'Autre poste')")}));
    type(frmClient::kCode, QStringLiteral("DURAND"));
    type(frmClient::kNom, QStringLiteral("Durand et fils"));
    texts.clear();
    f2(frmClient::kNom);
    EXPECT_EQ(texts, QStringList{decoded("!#Ce code vient d'être attribué à une autre fiche@sur un autre poste."
                                         "@Veuillez en choisir un autre.")});
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DUPONT'"), "Dupont");
}

// Four workstations saving customers under the codes their forms propose:
// every save is told, every code told holds its own customer, every
// customer is there once, and no save is refused as overtaken. The last
// code of the index is a name, which no code follows.
TEST_F(CustomerWorkstationsTest, EveryCustomerToldSavedIsThereUnderTheCodeTold)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 12;
    add("Client", {{"Code", "C0000011"}, {"Nom", "Martin"}});
    add("Client", {{"Code", "TESSIER"}, {"Nom", "Tessier"}});
    EcritParametreDossier(QStringLiteral("Client"), QStringLiteral("Dernier code"), QStringLiteral("C0000011"));
    Counts counts;
    const QStringList results = runWorkstations(dir.path(), kWorkers, kEach, &counts);
    int told = 0;
    for (const QString& result : results) {
        ASSERT_TRUE(result.startsWith(QLatin1String("ok "))) << result.toStdString();
        for (const QString& pair : result.mid(3).split(QLatin1Char('|'))) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString code = pair.section(QLatin1Char('='), 1);
            EXPECT_EQ(text(QStringLiteral("SELECT Nom FROM Client WHERE Code = '%1'").arg(code)), name)
                << code.toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client WHERE Nom = '%1'").arg(name)), 1)
                << name.toStdString();
            ++told;
        }
    }
    std::cout << "customers told saved " << told << ", in the file "
              << count(QStringLiteral("SELECT COUNT(*) FROM Client")) - 2 << ", refusals told " << counts.refusals
              << ", typed codes found taken " << counts.typedTaken << std::endl;
    if (qEnvironmentVariableIntValue("CUSTOMER_WORKSTATIONS_SECONDS") == 0) {
        EXPECT_EQ(told, kWorkers * kEach);
    }
    // A code typed that another workstation saves first is told taken.
    EXPECT_EQ(counts.refusals, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client")), told + 2);
}
