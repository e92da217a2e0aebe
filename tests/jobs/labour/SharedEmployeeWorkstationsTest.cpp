/*
 * Checks that labour sheets saved from several connections neither lose hours nor write over newer
 * ones. For the four-workstation run, the fixture passes a job text through an environment
 * variable to child processes, which save on the shared base and print one result line that the
 * parent adds up. The stored hours are then compared with the number of saves reported successful.
 * The remaining tests stay in one process and open a second sheet or connection on the same base,
 * changing or deleting rows between the moment a sheet is read and the moment it is saved. In them
 * a refused save must give its message and leave the sheet showing what is stored.
 */
#include "LabourFixture.h"

#include "core/tables/LockedWrite.h"
#include "jobs/labour/LabourSettings.h"
#include "jobs/labour/LabourSheet.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"
#include "support/WorkstationReports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <iostream>
#include <vector>

using namespace labour;

// Workstations adding an hour at a time to one employee on one site and
// week: this test binary started again as each of them, with its own
// connection and its own sheet.
namespace {

// Name of the environment variable that carries the job of a child process, as the text "rounds
// seconds folder". When it is empty the child's test skips itself.
const char* const kLabourJob = "LABOUR_HOURS_JOB";
// Index into a line's hours; the sums below find this column stored under the rubric '[HN]'.
constexpr int kNormalHours = 0;

struct LabourStationRun {
    int saved = 0;      // saves reported successful
    int refused = 0;    // refused as overtaken, the sheet read again
    // Whatever was not a success or an ordinary refusal. The parent test expects this to be empty,
    // so one entry is enough to fail it.
    QStringList messages;
};

// Body of one workstation: opens its own connection on the base in the folder, adds one hour per
// pass to employee 1, and closes the connection again. A positive number of seconds replaces the
// number of rounds.
LabourStationRun addHours(const QString& folder, int rounds, qint64 seconds)
{
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    // Two rest days leave five working days in the week that receives the hours.
    calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
    setDecimalSettings(2, 3, 2);
    tables::setRetryPause(0.005);
    LabourStationRun run;
    MessageRecorder m;
    // Compared whole with the recorded texts, leading blank included, so a refusal that comes with
    // a second message is not counted as an ordinary one.
    const QString overtaken = QStringLiteral(" Les données ont été mises à jour par une autre tâche.");
    LabourSheet sheet(*db, LabourView::Site, readLabourColumns(*db));
    sheet.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('S'), QDate(2026, 3, 4)));
    QElapsedTimer clock;
    clock.start();
    // With 30 rounds and 0 seconds there are 30 passes; with 10 seconds the clock alone decides. A
    // refused pass uses up its round and is not tried again, so the saves can be fewer than the
    // rounds.
    for (int i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < rounds; ++i) {
        int row = -1;
        // The line is looked for on every pass because a refused save reads the sheet again: the
        // employee's line may by then have been created by another workstation. Adding it without
        // looking would repeat the employee.
        for (int r = 0; r < sheet.lines().size(); ++r)
            if (sheet.lines()[r].employee == 1)
                row = r;
        if (row < 0) {
            row = sheet.addLine();
            sheet.setLineCode(row, QStringLiteral("1"));
        }
        // The new value is built on what this sheet last read. If two stations both read 7, both
        // save 8 and both are told it worked, one hour is lost; this is what the final count
        // detects.
        sheet.setHours(row, kNormalHours, sheet.lines()[row].hours[kNormalHours] + 1);
        m.texts.clear();
        if (sheet.save()) {
            ++run.saved;
        } else if (m.texts == QStringList{overtaken}) {
            ++run.refused;
            // After a refusal the sheet must hold stored values and nothing pending, or the next
            // pass would add its hour to a stale figure.
            if (sheet.hasChanges())
                run.messages << QStringLiteral("refused but not read again");
        } else {
            // Other failures are kept word for word, then the sheet is loaded afresh so that the
            // next pass starts from stored hours.
            run.messages << m.texts;
            sheet.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('S'), QDate(2026, 3, 4)));
        }
    }
    // The shared settings path and database are detached before the connection is closed, so
    // neither still refers to it afterwards.
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return run;
}

class SharedEmployeeWorkstationsTest : public LabourTest {
protected:
    // Runs the workers, which all get the same job text, and adds their reports into one result.
    LabourStationRun runWorkstations(int workers, int rounds, qint64 seconds)
    {
        LabourStationRun total;
        // With 30 rounds and no timed run the job reads "30 0 folder". The folder comes last
        // because it may contain blanks. The final argument grows with the run: 0 seconds gives
        // 240000, 60 seconds gives 300000.
        const auto reports = runWorkstationProcesses(
            workers, kLabourJob, [&](int) { return QStringLiteral("%1 %2 %3").arg(rounds).arg(seconds).arg(dir.path()); },
            QStringLiteral("SharedEmployeeWorkstationsLabourHoursJobTest.Run"), int(seconds * 1000 + 240000));
        for (const auto& own : reports) {
            // Field 0 is the number of saves, field 1 the refusals, and the rest are messages. A
            // missing number counts as 0.
            for (const QStringList& parts : own) {
                total.saved += parts.value(0).toInt();
                total.refused += parts.value(1).toInt();
                total.messages << parts.mid(2);
            }
            // A child that ended without a report would otherwise just lower the totals unnoticed;
            // the message makes the test fail.
            if (own.empty())
                total.messages << QStringLiteral("no result");
        }
        return total;
    }
};

} // namespace

// Entry point of a child process: reads its job from the environment, runs it and prints the
// result. In an ordinary run of the binary the variable is not set and the test is skipped.
TEST(SharedEmployeeWorkstationsLabourHoursJobTest, Run)
{
    const QString text = qEnvironmentVariable(kLabourJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    LabourStationRun run;
    try {
        // The folder is everything from the third field on, so blanks in its path survive the
        // split.
        run = addHours(text.section(QLatin1Char(' '), 2), text.section(QLatin1Char(' '), 0, 0).toInt(),
                       text.section(QLatin1Char(' '), 1, 1).toLongLong());
    } catch (const runtime::RuntimeError& e) {
        // The counts are still 0 here, because the result is assigned when addHours returns. The
        // message is what tells the parent of the failure.
        run.messages << QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    QStringList line{QString::number(run.saved), QString::number(run.refused)};
    line << run.messages;
    // The report has to stay on one line, so line breaks inside messages become blanks. Twelve
    // saves and eighteen refusals without a message print as "@@12|18".
    std::cout << "@@" << line.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
              << std::endl;
}

// The employee's hours of the week are exactly one per save reported
// successful; the others were refused with the optimistic-edit message.
// LABOUR_SECONDS makes it a timed run.
TEST_F(SharedEmployeeWorkstationsTest, HoursOfOneEmployeeSavedOnFourWorkstationsAreNeverLost)
{
    // An unset variable reads as 0, which selects the 30 rounds: at most 120 saves from the four
    // workstations.
    const LabourStationRun run = runWorkstations(4, 30, qEnvironmentVariableIntValue("LABOUR_SECONDS"));
    const double hours = sumOfRows(QStringLiteral("m.CodeSalarie = 1 AND h.CodeRub = '[HN]'"));
    std::cout << "saves reported " << run.saved << ", refused " << run.refused << ", hours stored " << hours
              << std::endl;
    // Comparing the joined texts rather than a count makes a failure print the messages
    // themselves.
    EXPECT_EQ(run.messages.join(QLatin1Char('\n')).toStdString(), "");
    // Without this, a run in which no save succeeded would pass the next check as 0 against 0.
    EXPECT_GT(run.saved, 0);
    // Fewer hours than saves means one save overwrote another; more means a save reported as
    // refused was written all the same. The tolerance allows for adding up fractions of hours.
    EXPECT_NEAR(hours, run.saved, 1e-6);
}

// One workstation saves over hours another saved after it read them: the
// save is refused with the message and the sheet shows the other's hours.
using SharedEmployeeWorkstationsLabourTest = LabourTest;

TEST_F(SharedEmployeeWorkstationsLabourTest, ASaveOverHoursChangedSinceTheyWereReadIsRefusedAndReadAgain)
{
    const LabourPeriod week = labourPeriod(QLatin1Char('S'), d(4, 3, 2026));
    LabourSheet first(*base, LabourView::Site, readLabourColumns(*base));
    first.load(QStringLiteral("CH1"), week);
    first.setLineCode(first.addLine(), QStringLiteral("1"));
    first.setHours(0, kNormalHours, 5);
    ASSERT_TRUE(first.save());

    // Read while 5 hours are stored; the saves of 8 and then 9 by the first sheet make this copy
    // stale.
    LabourSheet mine(*base, LabourView::Site, readLabourColumns(*base));
    mine.load(QStringLiteral("CH1"), week);
    first.setHours(0, kNormalHours, 8);
    ASSERT_TRUE(first.save());
    // A save of the first sheet after its own save is not refused.
    first.setHours(0, kNormalHours, 9);
    ASSERT_TRUE(first.save());

    MessageRecorder m;
    mine.setHours(0, kNormalHours, 6);
    EXPECT_FALSE(mine.save());
    EXPECT_EQ(m.texts, QStringList{" Les données ont été mises à jour par une autre tâche."});
    EXPECT_FALSE(mine.hasChanges());
    ASSERT_EQ(mine.lines().size(), 1);
    // The refused save has itself read the sheet again: the line shows 9, not the 6 typed nor the
    // 5 first read.
    EXPECT_DOUBLE_EQ(mine.lines()[0].hours[kNormalHours], 9);
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("h.CodeRub = '[HN]'")), 9);

    // The same employee added as a new line on both sheets.
    LabourSheet other(*base, LabourView::Site, readLabourColumns(*base));
    other.load(QStringLiteral("CH2"), week);
    // Both sheets read CH2 before either saves, so the conflict here is a line that has appeared
    // since, not a changed figure.
    mine.load(QStringLiteral("CH2"), week);
    other.setLineCode(other.addLine(), QStringLiteral("2"));
    other.setHours(0, kNormalHours, 4);
    ASSERT_TRUE(other.save());
    m.texts.clear();
    mine.setLineCode(mine.addLine(), QStringLiteral("2"));
    mine.setHours(0, kNormalHours, 3);
    EXPECT_FALSE(mine.save());
    EXPECT_EQ(m.texts.size(), 1);
    // The first save stands alone: neither replaced by 3 nor added up to 7.
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSuivi = 'CH2'")), 4);
}

// Hours typed on a site that another workstation deleted (a purge) once the
// sheet was read: they are not written there, the user is told which site
// went, and the hours of the employee's other sites are saved.
TEST_F(SharedEmployeeWorkstationsLabourTest, HoursTypedOnASiteDeletedMeanwhileAreNotWrittenAndTheSiteIsNamed)
{
    const LabourPeriod week = labourPeriod(QLatin1Char('S'), d(4, 3, 2026));
    // Removes the site through a second connection, as another workstation would. The order
    // matters: the SuiviMOHisto rows are found through SuiviMo, so they must go while the SuiviMo
    // rows still exist.
    const auto purgeCH1 = [&] {
        auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        other->Execute(QStringLiteral("DELETE FROM SuiviMOHisto WHERE CodeHisto IN"
                                      " (SELECT CodeHisto FROM SuiviMo WHERE CodeSuivi = 'CH1')"));
        other->Execute(QStringLiteral("DELETE FROM SuiviMo WHERE CodeSuivi = 'CH1'"));
        other->Execute(QStringLiteral("DELETE FROM Suivi WHERE Code = 'CH1'"));
        other->Close();
    };
    const QString gone = QStringLiteral("Le suivi 'CH1' a été supprimé par une autre tâche :\nles heures saisies pour"
                                        " ce suivi n'ont pas été enregistrées.");

    LabourSheet employee(*base, LabourView::Employee, readLabourColumns(*base));
    employee.load(QStringLiteral("1"), week);
    employee.setLineCode(employee.addLine(), QStringLiteral("CH1"));
    employee.setHours(0, kNormalHours, 5);
    employee.setLineCode(employee.addLine(), QStringLiteral("CH2"));
    employee.setHours(1, kNormalHours, 3);
    purgeCH1();
    MessageRecorder m;
    // False does not mean that nothing was written: the 3 hours on CH2 are stored by this same
    // call.
    EXPECT_FALSE(employee.save());
    EXPECT_EQ(m.texts, QStringList{gone});
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSuivi = 'CH1'")), 0);
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSuivi = 'CH2'")), 3);
    EXPECT_FALSE(employee.hasChanges());
    ASSERT_EQ(employee.lines().size(), 1) << "read again";
    EXPECT_EQ(employee.lines()[0].site, QStringLiteral("CH2"));

    // The view by site, with hours already stored there; then a split.
    base->Execute(QStringLiteral("INSERT INTO Suivi (Code, Libelle) VALUES ('CH1', 'Chantier un')"));
    LabourSheet site(*base, LabourView::Site, readLabourColumns(*base));
    site.load(QStringLiteral("CH1"), week);
    site.setLineCode(site.addLine(), QStringLiteral("1"));
    site.setHours(0, kNormalHours, 4);
    ASSERT_TRUE(site.save());
    // The first pass uses the site and line stored above; the second has to create them again
    // because the purge of the first removed them.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "save");
        if (split) {
            base->Execute(QStringLiteral("INSERT INTO Suivi (Code, Libelle) VALUES ('CH1', 'Chantier un')"));
            // The previous pass left the sheet without lines, so the added line is number 0 again.
            site.setLineCode(site.addLine(), QStringLiteral("1"));
            site.setHours(0, kNormalHours, 4);
            ASSERT_TRUE(site.save());
        }
        site.setHours(0, kNormalHours, 6);
        purgeCH1();
        m.texts.clear();
        // Both ways of saving must notice the missing site and give the same message.
        EXPECT_FALSE(split ? site.saveSplit(0, kNormalHours, {{1, 2}}) : site.save());
        EXPECT_EQ(m.texts, QStringList{gone});
        EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSuivi = 'CH1'")), 0);
        EXPECT_TRUE(site.lines().isEmpty());
    }
}

// Hours typed for an employee another workstation deleted once the sheet was
// read: not written, the employee named, the other employees' hours saved;
// a split of his hours is refused the same way.
TEST_F(SharedEmployeeWorkstationsLabourTest, HoursTypedForAnEmployeeDeletedMeanwhileAreNotWrittenAndTheEmployeeIsNamed)
{
    const LabourPeriod week = labourPeriod(QLatin1Char('S'), d(4, 3, 2026));
    // Deletes the Salarie row alone. Hours already stored for the employee stay, which the last
    // sums of this test rely on.
    const auto deleteEmployee = [&](int code) {
        auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        other->Execute(QStringLiteral("DELETE FROM Salarie WHERE Code = %1").arg(code));
        other->Close();
    };
    const auto gone = [](int code) {
        return QStringLiteral("Le salarié '%1' a été supprimé par une autre tâche :\nles heures saisies pour ce"
                              " salarié n'ont pas été enregistrées.")
            .arg(code);
    };

    LabourSheet site(*base, LabourView::Site, readLabourColumns(*base));
    site.load(QStringLiteral("CH1"), week);
    site.setLineCode(site.addLine(), QStringLiteral("1"));
    site.setHours(0, kNormalHours, 5);
    site.setLineCode(site.addLine(), QStringLiteral("2"));
    site.setHours(1, kNormalHours, 3);
    deleteEmployee(2);
    MessageRecorder m;
    // As with a deleted site, the save reports failure although the 5 hours of employee 1 are
    // written.
    EXPECT_FALSE(site.save());
    EXPECT_EQ(m.texts, QStringList{gone(2)});
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSalarie = 1")), 5);
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSalarie = 2")), 0);
    EXPECT_FALSE(site.hasChanges());
    ASSERT_EQ(site.lines().size(), 1) << "read again";
    EXPECT_EQ(site.lines()[0].employee, 1);

    // These 6 hours are still pending when the employee disappears, so the split has both typed
    // hours and a split to refuse.
    site.setHours(0, kNormalHours, 6);
    deleteEmployee(1);
    m.texts.clear();
    EXPECT_FALSE(site.saveSplit(0, kNormalHours, {{1, 2}}));
    EXPECT_EQ(m.texts, QStringList{gone(1)});
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.CodeSalarie = 1")), 5) << "as saved before";
    // No row with a tranche exists: the refused split left nothing half written.
    EXPECT_DOUBLE_EQ(sumOfRows(QStringLiteral("m.Tranche <> 0")), 0);
}
