/*
 * Exercises the labour sheet, from the dates of a period to the rows it stores. Hours are typed as
 * one total per line and column for a day, week or month; saving spreads each total over the
 * working days of the period, and loading adds the stored days up again. The tests therefore
 * compare the totals on the sheet with the daily rows in SuiviMo and SuiviMOHisto. They also cover
 * the rules on line codes and split hours, the warning about transferred hours, the refusal of a
 * period without working days, and the stored settings.
 */
#include "LabourFixture.h"

#include "jobs/labour/LabourSettings.h"
#include "jobs/labour/LabourSheet.h"
#include "support/MessageRecorder.h"

using namespace labour;

namespace {

// Positions in the column list. Seven fixed columns come first, then the rubrics in their `Ordre`,
// which puts PANIER at 7 and TRAJET at 8. Another rubric in the fixture could shift these two.
constexpr int HN = 0;
constexpr int H25 = 3;
constexpr int PANIER = 7;
constexpr int TRAJET = 8;

} // namespace

using LabourSheetTest = LabourTest;

TEST_F(LabourSheetTest, PeriodsMoveTheirBoundsToWorkingDays)
{
    // Each period has two pairs of bounds. `first` and `last` are the calendar limits, while the
    // spread bounds are drawn in to working days: the week of 11 March still runs from the 9th to
    // the 15th, but its hours go from Tuesday the 10th to Friday the 13th, 4 days.
    companyHoliday(d(9, 3, 2026));   // the Monday of the second week
    struct Case {
        char type;
        QDate day;
        QDate first, last, spreadFirst, spreadLast;
        int days;
    };
    // A single day is its own spread day even on a Saturday, and the unknown type 'X' is treated
    // as a day. March has 22 weekdays, less the holiday on the 9th, hence 21.
    const Case cases[] = {
        {'J', d(7, 3, 2026), d(7, 3, 2026), d(7, 3, 2026), d(7, 3, 2026), d(7, 3, 2026), 1},  // a Saturday
        {'S', d(4, 3, 2026), d(2, 3, 2026), d(8, 3, 2026), d(2, 3, 2026), d(6, 3, 2026), 5},
        {'S', d(8, 3, 2026), d(2, 3, 2026), d(8, 3, 2026), d(2, 3, 2026), d(6, 3, 2026), 5},  // Sunday: its week
        {'S', d(11, 3, 2026), d(9, 3, 2026), d(15, 3, 2026), d(10, 3, 2026), d(13, 3, 2026), 4},
        {'M', d(17, 3, 2026), d(1, 3, 2026), d(31, 3, 2026), d(2, 3, 2026), d(31, 3, 2026), 21},
        {'X', d(4, 3, 2026), d(4, 3, 2026), d(4, 3, 2026), d(4, 3, 2026), d(4, 3, 2026), 1},
    };
    for (const Case& c : cases) {
        const LabourPeriod p = labourPeriod(QLatin1Char(c.type), c.day);
        SCOPED_TRACE(std::string(1, c.type) + " " + c.day.toString().toStdString());
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last);
        EXPECT_EQ(p.spreadFirst, c.spreadFirst);
        EXPECT_EQ(p.spreadLast, c.spreadLast);
        EXPECT_EQ(p.spreadDays().size(), c.days);
    }
    // Shifting has to cross the year and cope with months of different lengths: the week of 28
    // December leads to 4 January, and January to a month ending on the 28th.
    EXPECT_EQ(shiftedPeriod(labourPeriod(QLatin1Char('S'), d(30, 12, 2026)), 1).first, d(4, 1, 2027));
    EXPECT_EQ(shiftedPeriod(labourPeriod(QLatin1Char('M'), d(31, 1, 2026)), 1).last, d(28, 2, 2026));
}

TEST_F(LabourSheetTest, SharesAreRoundedAndTheLastTakesTheRest)
{
    struct Case {
        double total;
        int days;
        QList<double> shares;
    };
    // 10 over 3 days gives 3.33 twice, and the last day takes 10 - 6.66 = 3.34, so the shares
    // always add up to the total. With 0.01 the rounded shares are 0 and the last day carries it
    // all. Zero days give an empty list, not a division by zero.
    const Case cases[] = {
        {10, 3, {3.33, 3.33, 3.34}},
        {7.5, 5, {1.5, 1.5, 1.5, 1.5, 1.5}},
        {0.01, 3, {0, 0, 0.01}},
        {8, 1, {8}},
        {8, 0, {}},
    };
    for (const Case& c : cases) {
        const QList<double> got = spreadShares(c.total, c.days);
        ASSERT_EQ(got.size(), c.shares.size()) << c.total;
        for (int i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.shares[i]) << c.total << " day " << i;
    }
}

TEST_F(LabourSheetTest, TenHoursOfAWeekOfThreeWorkingDaysAreStoredDayByDayWithTheirValues)
{
    // Monday and Tuesday off leave the 4th, 5th and 6th as the days that receive hours.
    companyHoliday(d(2, 3, 2026));
    companyHoliday(d(3, 3, 2026));
    LabourSheet sheet(*base, LabourView::Site, readLabourColumns(*base));
    ASSERT_EQ(sheet.columns().size(), 9);
    sheet.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('S'), d(5, 3, 2026)));
    const int row = sheet.addLine();
    EXPECT_EQ(sheet.setLineCode(row, QStringLiteral("1")), QString());
    EXPECT_EQ(sheet.lines()[row].label, QStringLiteral("DUPONT"));
    sheet.setHours(row, HN, 10);
    sheet.setHours(row, H25, 2);
    sheet.setHours(row, PANIER, 3);
    sheet.setHours(row, TRAJET, 3);
    ASSERT_TRUE(sheet.save());

    // Reads one field of one rubric on one day. The date between # signs is written month first,
    // as Access SQL expects, and the fixed columns are stored under codes in brackets, unlike the
    // rubrics.
    auto day = [&](const QDate& date, const QString& rub, const QString& field) {
        return value(QStringLiteral("SELECT h.%1 FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h ON m.CodeHisto ="
                                    " h.CodeHisto WHERE m.[Date] = #%2# AND h.CodeRub = '%3'")
                         .arg(field, date.toString(QStringLiteral("MM/dd/yyyy")), rub))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(day(d(4, 3, 2026), "[HN]", "Quantite"), 3.33);
    EXPECT_DOUBLE_EQ(day(d(5, 3, 2026), "[HN]", "Quantite"), 3.33);
    EXPECT_DOUBLE_EQ(day(d(6, 3, 2026), "[HN]", "Quantite"), 3.34);
    // One SuiviMo row per day, shared by the four columns filled in; the quantities are in the
    // SuiviMOHisto rows tied to it.
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMo").toInt(), 3);
    // `Valeur` is the rate for one unit, not the amount for the day, so it does not depend on how
    // the hours were spread.
    EXPECT_DOUBLE_EQ(day(d(4, 3, 2026), "[HN]", "Valeur"), 20.333);
    EXPECT_DOUBLE_EQ(day(d(4, 3, 2026), "[H25]", "Valeur"), 25.416) << "20.333 x 1.25 to the unit-price decimals";
    EXPECT_DOUBLE_EQ(day(d(4, 3, 2026), "PANIER", "Valeur"), 8.5);
    EXPECT_DOUBLE_EQ(day(d(6, 3, 2026), "TRAJET", "Quantite"), 1);
    // A rubric worth 0 is still stored on each day, since its quantity counts.
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMOHisto WHERE CodeRub = 'TRAJET' AND Valeur = 0").toInt(), 3);

    // Both views read the same rows back.
    LabourSheet bySite(*base, LabourView::Site, readLabourColumns(*base));
    bySite.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('S'), d(2, 3, 2026)));
    ASSERT_EQ(bySite.lines().size(), 1);
    EXPECT_DOUBLE_EQ(bySite.lines()[0].hours[HN], 10);
    EXPECT_DOUBLE_EQ(bySite.columnTotal(PANIER), 3);
    LabourSheet byEmployee(*base, LabourView::Employee, readLabourColumns(*base));
    byEmployee.load(QStringLiteral("1"), labourPeriod(QLatin1Char('M'), d(2, 3, 2026)));
    ASSERT_EQ(byEmployee.lines().size(), 1);
    // The employee view turns the lines round and shows sites. The line break in the site's label
    // becomes a space.
    EXPECT_EQ(byEmployee.lines()[0].label, QStringLiteral("Chantier un"));
    EXPECT_DOUBLE_EQ(byEmployee.lines()[0].hours[H25], 2);
}

// Hours typed by day on a Saturday, and hours of a Wednesday split over two
// tranches: reading and saving again in any period type keeps every total.
TEST_F(LabourSheetTest, LoadSaveLoadKeepsEveryTotalInEachPeriodType)
{
    const QDate saturday = d(7, 3, 2026), wednesday = d(4, 3, 2026);
    struct Case {
        char type;
        double lineTotal;
    };
    // The Wednesday alone holds 11 hours; week and month also take in the Saturday's 4, which
    // makes 15.
    for (const Case& c : {Case{'J', 11}, Case{'S', 15}, Case{'M', 15}}) {
        SCOPED_TRACE(std::string(1, c.type));
        // Each period type starts from empty tables, as the previous round has moved hours between
        // days.
        base->Execute(QStringLiteral("DELETE FROM SuiviMOHisto"));
        base->Execute(QStringLiteral("DELETE FROM SuiviMo"));
        {
            LabourSheet day(*base, LabourView::Site, readLabourColumns(*base));
            day.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('J'), saturday));
            day.setLineCode(day.addLine(), QStringLiteral("1"));
            day.setHours(0, HN, 4);
            ASSERT_TRUE(day.save());
            day.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('J'), wednesday));
            day.setLineCode(day.addLine(), QStringLiteral("1"));
            day.setHours(0, HN, 11);
            // 2 hours go to tranche 5 and 3 to tranche 6, leaving 6 of the 11 in tranche 0. With
            // the 4 of Saturday, that is the 10 checked below.
            day.setSplit(0, HN, 5, 2);
            day.setSplit(0, HN, 6, 3);
            ASSERT_TRUE(day.save());
        }
        ASSERT_DOUBLE_EQ(sumOfRows(), 15);
        ASSERT_DOUBLE_EQ(sumOfRows("m.Tranche = 0"), 10) << "tranche 0 holds what no tranche takes";

        LabourSheet sheet(*base, LabourView::Site, readLabourColumns(*base));
        const LabourPeriod period = labourPeriod(QLatin1Char(c.type), wednesday);
        sheet.load(QStringLiteral("CH1"), period);
        ASSERT_EQ(sheet.lines().size(), 1);
        EXPECT_DOUBLE_EQ(sheet.lines()[0].hours[HN], c.lineTotal);
        EXPECT_DOUBLE_EQ(sheet.lines()[0].split(HN), 5);
        // Only the note changes, yet the save must bring every hour back, split or not. Saving,
        // saving again and then changing the note once more checks that the sheet stays usable
        // after a save without a new load.
        sheet.setInfo(0, QStringLiteral("relu"));
        ASSERT_TRUE(sheet.save());
        ASSERT_TRUE(sheet.save()) << "a second save with nothing changed";
        sheet.setInfo(0, QStringLiteral("relu deux fois"));
        ASSERT_TRUE(sheet.save());

        sheet.load(QStringLiteral("CH1"), period);
        ASSERT_EQ(sheet.lines().size(), 1);
        EXPECT_DOUBLE_EQ(sheet.lines()[0].hours[HN], c.lineTotal);
        EXPECT_DOUBLE_EQ(sheet.lines()[0].split(HN), 5);
        EXPECT_EQ(sheet.lines()[0].info, QStringLiteral("relu deux fois"));
        // Sums of rounded daily shares are compared with a small tolerance, as adding them may
        // leave a floating-point remainder.
        EXPECT_NEAR(sumOfRows(), 15, 1e-9);
        EXPECT_NEAR(sumOfRows("m.Tranche = 5"), 2, 1e-9);
        EXPECT_NEAR(sumOfRows("m.Tranche = 6"), 3, 1e-9);
        // The day case loaded only the Wednesday, so the Saturday's row is left alone and this
        // check does not apply.
        if (c.type != 'J') {
            EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM SuiviMo WHERE [Date] = #03/07/2026#")).toInt(), 0)
                << "the Saturday's hours went over the working days";
        }
    }
}

TEST_F(LabourSheetTest, LineCodesAndSplitHoursFollowTheEntryRules)
{
    LabourSheet sheet(*base, LabourView::Site, readLabourColumns(*base));
    sheet.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('J'), d(4, 3, 2026)));
    const int first = sheet.addLine();
    ASSERT_EQ(sheet.setLineCode(first, QStringLiteral("1")), QString());
    const int second = sheet.addLine();
    struct Case {
        int row;
        const char* code;
        const char* message;
    };
    // The order matters: `first` already has code 1 and keeps it, while `second` stays without a
    // code through its two refusals until the last case gives it 2. Typing the same code again on
    // a line is accepted without a message.
    const Case cases[] = {
        {first, "2", "!#Avant de faire une modification de code,@veuillez faire F10 pour supprimer la ligne !"},
        {first, "", "!#Veuillez faire F10 pour supprimer une ligne !"},
        {first, "1", ""},
        {second, "9", "!#Ce salarié n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche"
                      " pour consulter la liste."},
        {second, "1", "!#Ce code est déjà présent dans la liste !"},
        {second, "2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.setLineCode(c.row, QString::fromUtf8(c.code)), QString::fromUtf8(c.message)) << c.code;
    EXPECT_EQ(sheet.lines()[first].employee, 1);
    // Both codes are on the sheet by now, and both come back in the order given.
    EXPECT_EQ(sheet.addCodes({QStringLiteral("2"), QStringLiteral("1")}), QStringList({"2", "1"}));

    sheet.setHours(first, HN, 8);
    sheet.setSplit(first, HN, 5, 6);
    // 6 of the 8 hours are split, so a total of 5 would be less than its parts; the entry is
    // refused and 8 stays.
    EXPECT_EQ(sheet.setHours(first, HN, 5),
              QStringLiteral("!#Vous ne pouvez pas déclarer moins d'heures@travaillées que le nombre d'heures"
                             " réparties (6,00) !@@Appuyez sur la touche 'F11' pour diminuer la@répartition de ces"
                             " heures."));
    EXPECT_DOUBLE_EQ(sheet.lines()[first].hours[HN], 8);
    // The opposite direction is settled differently: 6 + 4 = 10 split hours exceed the 8 typed,
    // and the total rises instead of the split being refused.
    sheet.setSplit(first, HN, 6, 4);
    EXPECT_DOUBLE_EQ(sheet.lines()[first].hours[HN], 10) << "raised to the split hours";
}

TEST_F(LabourSheetTest, ChangingTransferredHoursWarnsAndKeepsTheirMark)
{
    LabourSheet sheet(*base, LabourView::Site, readLabourColumns(*base));
    const LabourPeriod wednesday = labourPeriod(QLatin1Char('J'), d(4, 3, 2026));
    sheet.load(QStringLiteral("CH1"), wednesday);
    sheet.setLineCode(sheet.addLine(), QStringLiteral("1"));
    sheet.setHours(0, HN, 8);
    {
        // This recorder lives only for the first save, which must be silent because nothing has
        // been transferred yet.
        MessageRecorder messages;
        ASSERT_TRUE(sheet.save());
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    base->Execute(QStringLiteral("UPDATE SuiviMo SET TransPaye = True"));
    // The mark was set directly in the table, so the sheet has to be loaded again to learn of it.
    sheet.load(QStringLiteral("CH1"), wednesday);
    sheet.setHours(0, HN, 6);
    MessageRecorder messages;
    ASSERT_TRUE(sheet.save());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Les modifications apportées ont affectées une ou"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Information"));
    EXPECT_TRUE(value(QStringLiteral("SELECT TransPaye FROM SuiviMo")).toBool());
    EXPECT_DOUBLE_EQ(sumOfRows(), 6);

    // Deleting a line empties the tables at once, without a call to `save`.
    ASSERT_TRUE(sheet.deleteLine(0));
    EXPECT_EQ(messages.texts.size(), 2) << "deleting transferred hours warns as well";
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM SuiviMo")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM SuiviMOHisto")).toInt(), 0);
}

TEST_F(LabourSheetTest, AMonthWithoutWorkingDayIsRefusedAndNothingChanges)
{
    LabourSheet sheet(*base, LabourView::Site, readLabourColumns(*base));
    // 14 February is a Saturday, but a day period accepts hours on a rest day, which gives the
    // month something to lose.
    sheet.load(QStringLiteral("CH1"), labourPeriod(QLatin1Char('J'), d(14, 2, 2026)));
    sheet.setLineCode(sheet.addLine(), QStringLiteral("2"));
    sheet.setHours(0, HN, 7);
    ASSERT_TRUE(sheet.save());
    // Every date of the month becomes a holiday; the loop ends when adding a day reaches March.
    for (QDate day = d(1, 2, 2026); day.month() == 2; day = day.addDays(1))
        companyHoliday(day);

    const LabourPeriod february = labourPeriod(QLatin1Char('M'), d(1, 2, 2026));
    EXPECT_TRUE(february.spreadDays().isEmpty());
    sheet.load(QStringLiteral("CH1"), february);
    ASSERT_EQ(sheet.lines().size(), 1);
    sheet.setHours(0, HN, 9);
    MessageRecorder messages;
    // Nine hours have no day to go to. The save must fail with the old row intact, so the 7 hours
    // are still on the 14th afterwards.
    EXPECT_FALSE(sheet.save());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("aucun jour ouvré"));
    EXPECT_DOUBLE_EQ(sumOfRows(), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM SuiviMo WHERE [Date] = #02/14/2026#")).toInt(), 1);
}

TEST_F(LabourSheetTest, SettingsFallBackAndAreWrittenBack)
{
    LabourSettings s = readLabourSettings();
    EXPECT_EQ(s.view, QStringLiteral("SUIVI"));
    EXPECT_EQ(s.periodType, QLatin1Char('J'));
    // The default used by the first read can then be found in the parameter itself.
    EXPECT_EQ(LitParametreDossier("SuiviMo", "TypePeriode"), QStringLiteral("J"));
    // The view is stored in lower case and comes back in capitals. Writing the period type and
    // rubric count leaves it as it was.
    EcritParametreDossier("SuiviMo", "TypeSaisie", "salari");
    writeLabourSettings(QLatin1Char('M'), 2);
    s = readLabourSettings();
    EXPECT_EQ(s.view, QStringLiteral("SALARI"));
    EXPECT_EQ(s.periodType, QLatin1Char('M'));
    EXPECT_EQ(s.rubricCount, 2);
}
