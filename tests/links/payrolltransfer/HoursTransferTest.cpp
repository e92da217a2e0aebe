/*
 * Follows hours from the labour sheet to the journal of a payroll dossier and checks that they are
 * sent once. A test links the company to a dossier, books hours through LabourSheet, opens the
 * dossier and runs the transfer for March 2000. The transfer works week by week, writing journal
 * rows and marking the SuiviMo rows it has dealt with through TransPaye. Both sides are compared
 * after a run, since a repeat or a loss would show as a journal row too many or a mark out of
 * place.
 */
#include "jobs/labour/LabourSheet.h"
#include "links/payroll/PayrollDossier.h"
#include "links/payrolltransfer/TransferRun.h"

#include "dialogs/calendar/Calendrier.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"
#include "support/PayrollTree.h"
#include "support/SchemaCompany.h"

#include <functional>

using namespace payrolltransfer;

namespace {

// Takes the day first, as the dates are written in the journal texts, while QDate wants the year
// first.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

class HoursTransferTest : public SchemaCompanyTest {
protected:
    HoursTransferTest()
        : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviMo", "SuiviMOHisto", "Salarie", "RubriquePaye",
                             "CorresPaye", "DefStePaye"})
    {
    }
    // The calendar cache is shared by the whole program, so it is saved and replaced with a new
    // one. Otherwise the rest days set by one test would change how hours are spread in another.
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        saved_ = calendarCache();
        calendarCache() = CalendarCache();
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}, {"Adr", "1 rue Haute"}, {"SuiteAdr", "Bât. B"},
                        {"CP", "75001"}, {"Ville", "PARIS"}, {"CoutTrav", 20}});
        add("Salarie", {{"Code", 2}, {"Nom", "MARTIN"}, {"CoutTrav", 15}});
        add("RubriquePaye", {{"Code", "PANIER"}, {"Libelle", "Panier"}, {"Valeur", 8}, {"Ordre", 1}});
        payrolltree::makeFolder(folder());
    }
    void TearDown() override
    {
        // The dossier is closed before the base fixture ends, because its file lies in that
        // fixture's folder.
        dossier.close();
        calendarCache() = saved_;
        SchemaCompanyTest::TearDown();
    }

    QString folder() const { return dir.path() + QStringLiteral("/Paye"); }
    // The link set to dossier 01, with its correspondences.
    QString link(bool olderCatalogue, const QMap<QString, QString>& correspondences)
    {
        const QString file = payrolltree::makeDossier(
            folder(), QStringLiteral("01"),
            {{"100", "Heures normales", "H"}, {"125", "Heures à 25 %", "H"}}, olderCatalogue);
        add("DefStePaye", {{"Rep", folder()}, {"Soc", "SOC01"}, {"NumSoc", "01"}});
        for (auto it = correspondences.begin(); it != correspondences.end(); ++it)
            add("CorresPaye", {{"CodeVel", it.key()}, {"CodePaye", it.value()}});
        return file;
    }
    // Hours of one day, typed by day; `split` of them on tranche 5.
    void book(int employee, const QDate& day, const QString& column, double hours, double split = 0)
    {
        labour::LabourSheet sheet(*base, labour::LabourView::Site, labour::readLabourColumns(*base));
        sheet.load(QStringLiteral("CH1"), labour::labourPeriod(QLatin1Char('J'), day));
        sheet.setLineCode(sheet.addLine(), QString::number(employee));
        int c = 0;
        // The column must be one of the sheet's codes, because finding it is what ends this
        // search.
        while (sheet.columns()[c].code != column)
            ++c;
        sheet.setHours(0, c, hours);
        // The split is part of the hours and not an addition: 10 with a split of 4 books 10 hours,
        // 4 of them on tranche 5.
        if (split)
            sheet.setSplit(0, c, 5, split);
        ASSERT_TRUE(sheet.save());
    }
    // The March 2000 of employee 1: a February day of the week that
    // straddles the months, two weeks of hours, a day of a rubric that is
    // not sent.
    void march()
    {
        book(1, d(29, 2, 2000), "[HN]", 4);
        book(1, d(1, 3, 2000), "[HN]", 8);
        book(1, d(3, 3, 2000), "[HN]", 8);
        book(1, d(3, 3, 2000), "[H25]", 2);
        book(1, d(7, 3, 2000), "[HN]", 7);
        book(1, d(8, 3, 2000), "PANIER", 1);
    }
    // Runs the transfer for March 2000 on the dossier opened beforehand. The callback is invoked
    // after a week has been written, and a test can throw from it to stop the run between two
    // weeks.
    int transfer(const WeekWritten& afterWeek = {})
    {
        return runTransfer(*base, dossier, {{}, d(1, 3, 2000), d(1, 3, 2000)}, {}, afterWeek);
    }
    // The journal rows, one text for readable failures.
    std::string journal() { return journalRows().join('\n').toStdString(); }
    // The order by start date and then code makes the texts comparable from run to run. Dates are
    // formatted here so that the result does not depend on how the database shows them.
    QStringList journalRows()
    {
        QStringList rows;
        dao::ReadRows(*dossier.database(),
                      QStringLiteral("SELECT CodeSal, CodeJal, Extension, DateDebut, DateFin, valeur, Libelle,"
                                     " Repartition, Etat FROM Journal ORDER BY DateDebut, CodeJal"),
                      [&](const dao::RowReader& r) {
                          rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                      .arg(r.Text(0), r.Text(1), r.Text(2),
                                           r.Value(3).toDate().toString("dd/MM/yyyy"),
                                           r.Value(4).toDate().toString("dd/MM/yyyy"), r.Text(5), r.Text(6),
                                           r.Text(7), r.Text(8));
                      });
        return rows;
    }
    // Counts the rows that are still to be sent. The default condition is true for any row and
    // keeps the AND valid; dates in a condition are written month first between # signs.
    int unmarked(const QString& where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT Count(*) FROM SuiviMo WHERE TransPaye = False AND ") + where).toInt();
    }

    PayrollDossier dossier;

private:
    CalendarCache saved_;
};

} // namespace

// Body of the process that holds a dossier. OpeningRefusalsAreToldAndNothingIsMarked refers to it
// by name in a text, so the two must be changed together. In an ordinary run it is skipped.
TEST(HoursTransferPayrollProgramHelperTest, Hold)
{
    if (!payrolltree::holdWhenAsked())
        GTEST_SKIP() << "runs only as the payroll program";
}

// The first run sends the whole of March, and the second finds nothing left, tells the user so and
// changes neither the journal nor the stored date.
TEST_F(HoursTransferTest, AMonthIsSentOnceWeekByWeekFromItsFirstDay)
{
    link(false, {{"[HN]", "100"}, {"[H25]", "125"}, {"PANIER", ""}});
    march();
    MessageRecorder messages;
    ASSERT_TRUE(openTransferDossier(*base, dossier));
    // With no transfer on record the month of the given day is proposed. After March has been sent
    // the proposal is April 2000, although the same day in 2026 is given.
    EXPECT_EQ(proposedMonth(d(14, 12, 2026)).month, d(1, 12, 2026));
    EXPECT_EQ(transfer(), 3);
    // A row starts on the first day of its week that lies in the month, so the week of Monday 28
    // February starts on 1 March and its 8 + 8 hours make 16. It ends on the last day booked: the
    // second week ends on 8 March because of PANIER, although its 7 hours date from the 7th.
    EXPECT_EQ(journal(), "1|100||01/03/2000|03/03/2000|16|Heures normales||0\n"
                         "1|125||01/03/2000|03/03/2000|2|Heures à 25 %||0\n"
                         "1|100||06/03/2000|08/03/2000|7|Heures normales||0");
    EXPECT_EQ(unmarked(), 1) << "only the February day stays to send";
    EXPECT_EQ(unmarked("[Date] = #02/29/2000#"), 1);
    EXPECT_EQ(unmarked("[Date] = #03/08/2000#"), 0) << "a rubric without payroll code is marked all the same";
    EXPECT_EQ(LitParametreDossier("Paye", "DateTransfert"), QStringLiteral("01/03/2000"));
    EXPECT_TRUE(messages.texts.isEmpty());

    EXPECT_EQ(transfer(), 0);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Aucune donnée n'est concernée par le"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Transfert en paye"));
    EXPECT_EQ(journalRows().size(), 3);
    EXPECT_EQ(LitParametreDossier("Paye", "DateTransfert"), QStringLiteral("01/03/2000"));
    EXPECT_EQ(proposedMonth(d(14, 12, 2026)).month, d(1, 4, 2000));
}

// For the older catalogue the payroll code 100.BASE is cut at the dot into a code and an
// extension. The payroll dossier does not know employee 1 yet, so the transfer also creates him
// from Salarie, with both address lines.
TEST_F(HoursTransferTest, TheOlderCatalogueGetsExtensionsAndAMissingEmployeeHisAddress)
{
    link(true, {{"[HN]", "100.BASE"}});
    book(1, d(1, 3, 2000), "[HN]", 8);
    ASSERT_TRUE(openTransferDossier(*base, dossier));
    ASSERT_TRUE(dossier.withExtensions());
    EXPECT_EQ(transfer(), 1);
    EXPECT_EQ(journal(), "1|100|BASE|01/03/2000|01/03/2000|8|Heures normales|C|0");
    QStringList employees;
    dao::ReadRows(*dossier.database(), QStringLiteral("SELECT Code, Nom, AdrBul1, AdrBul2, CpBul, VilleBul FROM Employe"),
                  [&](const dao::RowReader& r) {
                      QStringList row;
                      for (int i = 0; i < 6; ++i)
                          row << r.Text(i);
                      employees << row.join('|');
                  });
    EXPECT_EQ(employees, QStringList{"1|DUPONT|1 rue Haute|Bât. B|75001|PARIS"});
}

// A week is written and marked before the callback is reached, so stopping there must leave it
// complete on both sides. The next run then takes up the remaining week without repeating the
// first.
TEST_F(HoursTransferTest, AFailureAfterTheFirstWeekLeavesTheOthersToTheNextRun)
{
    link(false, {{"[HN]", "100"}, {"[H25]", "125"}});
    march();
    ASSERT_TRUE(openTransferDossier(*base, dossier));
    MessageRecorder messages;
    int weeks = 0;
    EXPECT_EQ(transfer([&](int, const QDate&) {
                  // Thrown after the first week alone. The transfer catches the error, reports it
                  // and returns 0, even though two rows are already in the journal.
                  if (++weeks == 1)
                      throw runtime::RuntimeError(3022, QStringLiteral("injected"));
              }),
              0);
    EXPECT_FALSE(messages.texts.isEmpty()) << "the error is reported";
    EXPECT_EQ(journalRows().size(), 2) << "the first week is in the dossier";
    EXPECT_EQ(unmarked("[Date] >= #03/01/2000# AND [Date] <= #03/05/2000#"), 0);
    // These are the rows of 7 and 8 March.
    EXPECT_EQ(unmarked("[Date] >= #03/06/2000#"), 2) << "the later weeks are not marked";

    // Without the callback the run goes to its end and adds one row, the 7 hours of the second
    // week.
    EXPECT_EQ(transfer(), 1);
    EXPECT_EQ(journal(), "1|100||01/03/2000|03/03/2000|16|Heures normales||0\n"
                         "1|125||01/03/2000|03/03/2000|2|Heures à 25 %||0\n"
                         "1|100||06/03/2000|08/03/2000|7|Heures normales||0");
}

// The two rows in SuiviMo describe the same 10 hours, so the journal must show 10, not 14 and not
// two rows.
TEST_F(HoursTransferTest, SplitHoursAreSentOnce)
{
    link(false, {{"[HN]", "100"}});
    book(2, d(2, 3, 2000), "[HN]", 10, 4);
    ASSERT_EQ(value("SELECT Count(*) FROM SuiviMo").toInt(), 2) << "a tranche-0 row and a tranche row";
    ASSERT_TRUE(openTransferDossier(*base, dossier));
    EXPECT_EQ(transfer(), 1);
    EXPECT_EQ(journal(), "2|100||01/03/2000|02/03/2000|10|Heures normales||0");
}

TEST_F(HoursTransferTest, OpeningRefusalsAreToldAndNothingIsMarked)
{
    MessageRecorder messages;
    // No DefStePaye row exists yet, so the first refusal is about the link itself. The second
    // comes from a dossier that another process holds.
    EXPECT_FALSE(openTransferDossier(*base, dossier));
    ASSERT_EQ(messages.titles.size(), 1);
    EXPECT_EQ(messages.titles[0], QStringLiteral("Liaison avec ZUVKYB Paye"));

    const QString file = link(false, {{"[HN]", "100"}});
    book(1, d(1, 3, 2000), "[HN]", 8);
    {
        payrolltree::PayrollProgram program(file, QStringLiteral("HoursTransferPayrollProgramHelperTest.Hold"));
        EXPECT_FALSE(openTransferDossier(*base, dossier));
    }
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].startsWith("Le transfert vers la paye n'est pas")) << messages.texts[1].toStdString();
    EXPECT_TRUE(messages.texts[1].contains("Un utilisateur travaille sur la société"));
    // A refusal comes before anything is sent, so the booked day is still waiting.
    EXPECT_EQ(unmarked(), 1);
}

// Hours moved after their week was sent (split over a tranche, or spread
// over the week from the day they were typed on) were paid with it: the
// next transfer has nothing to send.
TEST_F(HoursTransferTest, HoursSpreadAgainAfterTheTransferAreNotSentTwice)
{
    struct Case {
        const char* what;
        std::function<void(labour::LabourSheet&)> respread;
        // A split keeps the one day but adds a tranche row, which makes 2. The spread over the
        // week gives one row for each of its five working days.
        int rows; // day rows of employee 1 after the new spread
    };
    const Case cases[] = {
        {"split over a tranche",
         [](labour::LabourSheet& sheet) {
             sheet.load(QStringLiteral("CH1"), labour::labourPeriod(QLatin1Char('J'), d(8, 3, 2000)));
             sheet.setSplit(0, 0, 5, 4);
         },
         2},
        {"spread over the week",
         [](labour::LabourSheet& sheet) {
             sheet.load(QStringLiteral("CH1"), labour::labourPeriod(QLatin1Char('S'), d(8, 3, 2000)));
             // The total goes to 10 and back to 8, so the week ends with the hours already paid,
             // now laid out over several days.
             sheet.setHours(0, 0, 10); // the five working days of the week
             sheet.setHours(0, 0, 8);
         },
         5},
    };
    // Positions 5 and 6 are made rest days, which leaves the five working days that the second
    // case counts.
    calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
    link(false, {{"[HN]", "100"}});
    ASSERT_TRUE(openTransferDossier(*base, dossier));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The link and the open dossier serve both cases, while the hours, their history and the
        // journal are emptied so that a case starts with nothing sent.
        base->Execute("DELETE FROM SuiviMOHisto");
        base->Execute("DELETE FROM SuiviMo");
        dossier.database()->Execute("DELETE FROM Journal");
        book(1, d(8, 3, 2000), "[HN]", 8);
        ASSERT_EQ(transfer(), 1);
        labour::LabourSheet sheet(*base, labour::LabourView::Site, labour::readLabourColumns(*base));
        c.respread(sheet);
        // Created after the first transfer, so that the one message counted below is the warning
        // given by the save.
        MessageRecorder messages;
        ASSERT_TRUE(sheet.save());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith("Les modifications apportées ont affectées une ou"));
        EXPECT_EQ(value("SELECT Count(*) FROM SuiviMo").toInt(), c.rows);
        // The rows made by the new spread must carry the mark of the hours they replace. An
        // unmarked one would be taken by the next transfer and paid a second time.
        EXPECT_EQ(unmarked(), 0);
        EXPECT_EQ(transfer(), 0);
        EXPECT_EQ(journal(), "1|100||06/03/2000|08/03/2000|8|Heures normales||0");
    }
}
