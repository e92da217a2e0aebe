/*
 * Checks that labels of unreferenced supplies survive several workstations typing and validating
 * at once on one site. The parent test starts this same program once per workstation, with a
 * filter that selects the job test and an environment variable that carries its parameters. Each
 * child opens the shared database by itself, runs typeAndValidate and prints marked lines on its
 * standard output. The parent collects them and compares each validated code and label with the
 * stored row. A last test checks the same cleanup rule in a single process.
 */
#include "ConsumptionFixture.h"

#include "core/tables/LockedWrite.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>

#include <iostream>
#include <vector>

// Workstations typing consumption lines without reference on one site and
// validating them, while the others validate theirs: this test binary
// started again as each of them, with its own connection.
namespace {

const char* const kSuppliesJob = "UNREFERENCED_SUPPLIES_JOB";
const QString kSuppliesSite = QStringLiteral("CH1");
const QString kSuppliesCaption = QStringLiteral("Suivi des consommations (BC)");

struct SuppliesStationRun {
    QStringList lines;   // "code=label" of each line validated
    QStringList messages;
};

// Plays one workstation from opening the database to closing it. The database and settings path
// set here are global to the process, which is why each workstation needs a process of its own.
SuppliesStationRun typeAndValidate(const QString& folder, int worker, int rounds)
{
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    ChargeParametresSociete();
    tables::setRetryPause(0.005);
    SuppliesStationRun run;
    MessageRecorder m;
    // A line typed in one round is validated in the next: meanwhile the
    // others validate theirs.
    QString typed;
    QString label;
    for (int i = 0; i <= rounds; ++i) {
        if (!typed.isEmpty()) {
            // The quantity 2.5 is assigned to the typed code, so its label is in use when the
            // validation removes unused ones. The last field of the validation lists the codes
            // typed on this workstation.
            followup::PendingEntries pending;
            pending.AffecteTabRepart(1, 0, 0, typed, 2.5, 0);
            followup::ConsumptionValidation v{QStringLiteral("CH1"), QStringLiteral("Chantier"), QString(),
                                              QDate(2026, 12, 14), {typed}};
            if (followup::valideConsommation(*db, v, pending, kSuppliesCaption))
                run.lines << typed + QLatin1Char('=') + label;
        }
        if (i == rounds)
            break;
        label = QStringLiteral("Poste %1 ligne %2").arg(worker).arg(i);
        typed = followup::newUnreferencedSupply(*db, QStringLiteral("CH1"), label, QStringLiteral("m2"), 2.5);
    }
    run.messages << m.texts;
    setCompanySettingsPath(QString());
    // The global pointer is cleared before the base is closed, so that it does not outlive the
    // connection.
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return run;
}

class UnreferencedSuppliesWorkstationsTest : public ConsumptionTest {
protected:
    SuppliesStationRun runWorkstations(int workers, int rounds)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        // The processes are started in a loop of their own. Waiting inside it would run the
        // workstations one after another, and their validations would never overlap.
        for (int w = 1; w <= workers; ++w) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The folder goes last because it may contain spaces; the job test takes everything
            // after the second space as the path.
            env.insert(QString::fromLatin1(kSuppliesJob), QStringLiteral("%1 %2 %3").arg(rounds).arg(w).arg(dir.path()));
            env.remove(QStringLiteral("GTEST_SHUFFLE"));
            p->setProcessEnvironment(env);
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments({QStringLiteral("--gtest_filter=UnreferencedSuppliesWorkstationsJobTest.Run")});
            p->start();
            processes.push_back(std::move(p));
        }
        SuppliesStationRun total;
        for (auto& p : processes) {
            // The limit is in milliseconds, four minutes for each wait. A child that has not
            // finished by then has no end mark to read and is counted as giving no result.
            p->waitForFinished(240000);
            bool reported = false;
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                if (line.startsWith("@@L"))
                    total.lines << QString::fromUtf8(line.mid(3));
                else if (line.startsWith("@@M"))
                    total.messages << QString::fromUtf8(line.mid(3));
                else if (line.startsWith("@@end"))
                    reported = true;
            }
            // A child that crashed or found no test to run prints no end mark. The added message
            // makes the parent's check for an empty list fail.
            if (!reported)
                total.messages << QStringLiteral("no result");
        }
        return total;
    }
};

} // namespace

TEST(UnreferencedSuppliesWorkstationsJobTest, Run)
{
    // In an ordinary run of the test program the variable is not set, and the job is skipped.
    const QString text = qEnvironmentVariable(kSuppliesJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    SuppliesStationRun run;
    // An error thrown half way loses the lines collected so far, since run is assigned only on
    // return. The parent then sees the error message and a line count that is too low.
    try {
        run = typeAndValidate(text.section(QLatin1Char(' '), 2), text.section(QLatin1Char(' '), 1, 1).toInt(),
                              text.section(QLatin1Char(' '), 0, 0).toInt());
    } catch (const runtime::RuntimeError& e) {
        run.messages << QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    for (const QString& l : run.lines)
        std::cout << "@@L" << l.toStdString() << std::endl;
    // The parent reads line by line, so a line break inside a message would cut off its end.
    for (const QString& m : run.messages)
        std::cout << "@@M" << QString(m).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
    std::cout << "@@end" << std::endl;
}

// Every line validated keeps its own label under a code of its own, however
// the workstations' typing and validations interleave.
TEST_F(UnreferencedSuppliesWorkstationsTest, LinesTypedOnFourWorkstationsKeepTheirOwnLabels)
{
    const SuppliesStationRun run = runWorkstations(4, 40);
    EXPECT_EQ(run.messages.join(QLatin1Char('\n')).toStdString(), "");
    QHash<QString, QString> labels;
    int lost = 0;
    int shared = 0;
    for (const QString& l : run.lines) {
        const QString code = l.section(QLatin1Char('='), 0, 0);
        const QString label = l.section(QLatin1Char('='), 1);
        // Looked up before the insertion below, otherwise each code would find itself and count as
        // given twice.
        shared += labels.contains(code);
        labels.insert(code, label);
        const QString stored =
            value(QStringLiteral("SELECT Libelle FROM SuiviConsoLib WHERE CodeSuivi = 'CH1' AND CodeElem = '%1'").arg(code))
                .toString();
        lost += stored != label;
    }
    std::cout << "lines validated " << run.lines.size() << ", label lost or another's " << lost
              << ", code given twice " << shared << std::endl;
    // Messages and missing labels alone would not reveal a validation that failed silently, so the
    // number of lines is checked too.
    EXPECT_EQ(run.lines.size(), 4 * 40);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(shared, 0);
}

// A label typed on another workstation and not yet validated is not taken
// away by this one's validation; this one's unused label is.
using UnreferencedSuppliesWorkstationsConsumptionTest = ConsumptionTest;

TEST_F(UnreferencedSuppliesWorkstationsConsumptionTest, AValidationRemovesOnlyTheUnusedLabelsTypedOnItsOwnWorkstation)
{
    MessageRecorder messages;
    // All three labels are typed through the same connection. This one counts as another
    // workstation's because its code is left out of the list given to the validation below.
    const QString theirs = followup::newUnreferencedSupply(*base, kSuppliesSite, QStringLiteral("Sable"), QStringLiteral("t"), 20);
    const QString mine = followup::newUnreferencedSupply(*base, kSuppliesSite, QStringLiteral("Gravier"), QStringLiteral("t"), 9);
    const QString dropped = followup::newUnreferencedSupply(*base, kSuppliesSite, QStringLiteral("Oublié"), QStringLiteral("u"), 1);
    // Only this code gets a quantity. The other listed code, "dropped", remains unused, which is
    // what lets the validation delete its label.
    pending.AffecteTabRepart(2, 0, 0, mine, 9, 0);
    const followup::ConsumptionValidation v{kSuppliesSite, QStringLiteral("Chantier"), QString(), QDate(2026, 12, 14),
                                            {mine, dropped}};
    ASSERT_TRUE(followup::valideConsommation(*base, v, pending, kSuppliesCaption));
    EXPECT_EQ(count(QStringLiteral("SuiviConsoLib WHERE CodeElem = '%1' AND Libelle = 'Sable'").arg(theirs)), 1);
    EXPECT_EQ(count(QStringLiteral("SuiviConsoLib WHERE CodeElem = '%1' AND Libelle = 'Gravier'").arg(mine)), 1);
    EXPECT_EQ(count(QStringLiteral("SuiviConsoLib WHERE CodeElem = '%1'").arg(dropped)), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}
