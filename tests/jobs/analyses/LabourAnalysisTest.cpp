/*
 * Checks how the labour analysis sums booked hours into its work table, by employee or by site,
 * with or without a split by period. The fixture books hours through the real labour sheet, so the
 * stored rows have the form the application writes. Each test adjusts a request for 1 to 13 March
 * 2026, has fillLabourAnalysis fill a new temporary table, and compares its rows as joined text.
 */
#include "jobs/analyses/LabourAnalysis.h"
#include "jobs/labour/LabourSheet.h"
#include "links/payroll/AnalysisColumns.h"

#include "company/settings/DecimalSettings.h"
#include "core/tables/WorkstationTables.h"
#include "dialogs/calendar/Calendrier.h"
#include "platform/dao/RowReader.h"
#include "support/SchemaCompany.h"

using analyses::LabourAnalysisRequest;

namespace {

// Day first, then month, in 2026.
QDate d(int day, int month)
{
    return QDate(2026, month, day);
}

class LabourAnalysisTest : public SchemaCompanyTest {
protected:
    LabourAnalysisTest()
        : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviMo", "SuiviMOHisto", "Salarie", "RubriquePaye",
                             "SysAnaMo"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The calendar cache outlives a test, so it is set aside and emptied here, then put back
        // in TearDown.
        saved_ = calendarCache();
        calendarCache() = CalendarCache();
        setDecimalSettings(2, 2, 2);
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier un"}});
        add("Suivi", {{"Code", "CH2"}, {"Libelle", "Chantier deux"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}, {"CoutTrav", 20}});
        add("Salarie", {{"Code", 2}, {"Nom", "MARTIN"}, {"CoutTrav", 15}});
        // Has to exist before the columns are aligned and before book() looks for it: the work
        // table's NbPANIER and MontantPANIER are named after this rubric.
        add("RubriquePaye", {{"Code", "PANIER"}, {"Libelle", "Panier"}, {"Valeur", 8.5}, {"Ordre", 1}});
        alignLabourAnalysisColumns(*base);
        // Employee 1: hours on two sites over two weeks, one day before the
        // range and one on its last day.
        book("CH1", 1, d(27, 2), "[HN]", 5);
        book("CH1", 1, d(2, 3), "[HN]", 8);
        book("CH1", 1, d(2, 3), "PANIER", 1);
        book("CH2", 1, d(3, 3), "[HN]", 6);
        book("CH2", 1, d(3, 3), "[H25]", 2);
        book("CH1", 1, d(10, 3), "[HN]", 7);
        book("CH1", 2, d(10, 3), "[HA]", 4);
        book("CH1", 1, d(13, 3), "[HN]", 3);
    }
    void TearDown() override
    {
        calendarCache() = saved_;
        SchemaCompanyTest::TearDown();
    }
    // Adds hours to one cell of a site's sheet for one day: loads the day, finds or adds the
    // employee's line, finds the column, then saves. A non-zero split also assigns that many hours
    // to tranche 5.
    void book(const QString& site, int employee, const QDate& day, const QString& column, double hours,
              double split = 0)
    {
        labour::LabourSheet sheet(*base, labour::LabourView::Site, labour::readLabourColumns(*base));
        sheet.load(site, labour::labourPeriod(QLatin1Char('J'), day));
        int row = 0;
        while (row < sheet.lines().size() && sheet.lines()[row].employee != employee)
            ++row;
        // The loop left row equal to the number of lines, which is the index of the line added
        // here.
        if (row == sheet.lines().size())
            sheet.setLineCode(sheet.addLine(), QString::number(employee));
        int c = 0;
        // The code must be one of the sheet's columns, since only a match ends this search.
        while (sheet.columns()[c].code != column)
            ++c;
        // Adds to what the cell holds, so booking 0 hours with a split changes the split alone.
        sheet.setHours(row, c, sheet.lines()[row].hours[c] + hours);
        if (split)
            sheet.setSplit(row, c, 5, split);
        // A failed save ends only this helper; the calling test is marked as failed but goes on.
        ASSERT_TRUE(sheet.save());
    }
    // The work table's rows as "site|employee|date|Nb HN|Nb H25|Nb HA|NbPANIER|MontantPANIER|Montant HN".
    std::string analyse(const LabourAnalysisRequest& request) { return analyseRows(request).join('\n').toStdString(); }
    QStringList analyseRows(const LabourAnalysisRequest& request)
    {
        QString table;
        EXPECT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaMo"), table));
        rowsWritten = analyses::fillLabourAnalysis(*base, table, request);
        QStringList rows;
        dao::ReadRows(*base,
                      QStringLiteral("SELECT CodeSuivi, CodeSalarie, [Date], [Nb HN], [Nb H25], [Nb HA], NbPANIER,"
                                     " MontantPANIER, [Montant HN], DateAAfficher FROM [%1]"
                                     " ORDER BY CodeSuivi, CodeSalarie, [Date]")
                          .arg(table),
                      [&](const dao::RowReader& r) {
                          QStringList row;
                          row << r.Text(0) << r.Text(1) << r.Value(2).toDate().toString("dd/MM");
                          // Numbers print without padding, 24 or 8.5, and a quantity that was not
                          // booked reads 0.
                          for (int i = 3; i < 9; ++i)
                              row << QString::number(r.Double(i));
                          // The period label comes last. It is empty without a date split, hence
                          // the "|" ending those expected rows.
                          row << r.Text(9);
                          rows << row.join('|');
                      });
        return rows;
    }
    // 27 February falls just outside this range and 13 March is its last day. The other fields
    // keep their defaults: rows by employee, no split.
    static LabourAnalysisRequest march()
    {
        LabourAnalysisRequest r;
        r.start = d(1, 3);
        r.end = d(13, 3);
        return r;
    }

    int rowsWritten = 0;

private:
    CalendarCache saved_;
};

} // namespace

TEST_F(LabourAnalysisTest, WithoutSplitEachEmployeeOrSiteHasOneRowFromTheStartToTheEndDate)
{
    // Employee 1 has 8 + 6 + 7 + 3 = 24 normal hours over both sites, at 20 an hour 480. Employee
    // 2 has only [HA] hours, so the [HN] amount is 0. The site is empty because the row covers
    // several.
    EXPECT_EQ(analyse(march()), "|1|01/03|24|2|0|1|8.5|480|\n"
                                "|2|01/03|0|0|4|0|0|0|")
        << "the day before the start is left, the end date counts";
    LabourAnalysisRequest bySite = march();
    bySite.byEmployee = false;
    // By site the employee reads 0, and CH1 gathers both employees: 8 + 7 + 3 = 18 hours, or 360,
    // plus the 4 [HA] hours of employee 2.
    EXPECT_EQ(analyse(bySite), "CH1|0|01/03|18|0|4|1|8.5|360|\n"
                               "CH2|0|01/03|6|2|0|0|0|120|");
    // The codes name sites here, but employees when rows are by employee, as in the next test.
    bySite.codes = {QStringLiteral("CH2")};
    EXPECT_EQ(analyse(bySite), "CH2|0|01/03|6|2|0|0|0|120|");
}

TEST_F(LabourAnalysisTest, SplitRowsBySiteAndWeekAddUpToTheUnsplitRow)
{
    LabourAnalysisRequest r = march();
    r.codes = {QStringLiteral("1")};
    r.splitOther = true;
    r.splitDate = true;
    r.periodType = QLatin1Char('S');
    const QStringList rows = analyseRows(r);
    // Each row is dated on the Monday of its week, and its label covers the whole week even though
    // the request ends on 13 March. The second week of CH1 is 7 + 3 = 10 hours.
    EXPECT_EQ(rows.join('\n').toStdString(), "CH1|1|02/03|8|0|0|1|8.5|160|Du 02 mars 2026 Au 08 mars 2026\n"
                                             "CH1|1|09/03|10|0|0|0|0|200|Du 09 mars 2026 Au 15 mars 2026\n"
                                             "CH2|1|02/03|6|2|0|0|0|120|Du 02 mars 2026 Au 08 mars 2026");
    double hours = 0;
    // Section 3 is the [HN] quantity: 8 + 10 + 6 must come back to 24.
    for (const QString& row : rows)
        hours += row.section('|', 3, 3).toDouble();
    EXPECT_EQ(hours, 24) << "the unsplit row's hours";

    // The date split stays on, but a single month covers the range, so one row remains, now with a
    // label.
    r.periodType = QLatin1Char('M');
    r.splitOther = false;
    EXPECT_EQ(analyse(r), "|1|01/03|24|2|0|1|8.5|480|Pour mars 2026");
}

TEST_F(LabourAnalysisTest, NonPositiveQuantitiesAndRubricsWithoutColumnsAreLeftOut)
{
    // Turns the 2 [H25] hours into -3; the expected 0 shows they are skipped, not subtracted.
    base->Execute(QStringLiteral("UPDATE SuiviMOHisto SET Quantite = -3 WHERE CodeRub = '[H25]'"));
    // Both inserts hang on the PANIER entry of 2 March, so that day mixes valid lines with an
    // unknown rubric and a zero quantity.
    base->Execute(QStringLiteral("INSERT INTO SuiviMOHisto (CodeHisto, CodeRub, Quantite, Valeur)"
                                 " SELECT CodeHisto, 'ANCIEN', 5, 1 FROM SuiviMOHisto WHERE CodeRub = 'PANIER'"));
    base->Execute(QStringLiteral("INSERT INTO SuiviMOHisto (CodeHisto, CodeRub, Quantite, Valeur)"
                                 " SELECT CodeHisto, '[HI]', 0, 1 FROM SuiviMOHisto WHERE CodeRub = 'PANIER'"));
    LabourAnalysisRequest r = march();
    r.codes = {QStringLiteral("1")};
    EXPECT_EQ(analyse(r), "|1|01/03|24|0|0|1|8.5|480|")
        << "the other lines of the day with the unknown rubric still count";
}

TEST_F(LabourAnalysisTest, HoursSplitOverTranchesCountOnce)
{
    LabourAnalysisRequest r = march();
    r.codes = {QStringLiteral("2")};
    const std::string before = analyse(r);
    // Books no further hours but moves 3 of the 4 to tranche 5. Counting the split on top of the
    // total would give 7.
    book("CH1", 2, d(10, 3), "[HA]", 0, 3);
    // Makes sure the split was really stored; otherwise the comparison below would hold without
    // testing anything.
    ASSERT_EQ(value("SELECT Count(*) FROM SuiviMo WHERE CodeSalarie = 2 AND Tranche = 5").toInt(), 1);
    EXPECT_EQ(analyse(r), before);
    // The literal row also catches an error that is the same before and after the split.
    EXPECT_EQ(before, "|2|01/03|0|0|4|0|0|0|");
}
