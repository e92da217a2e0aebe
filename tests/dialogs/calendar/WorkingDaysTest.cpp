/*
 * Checks the working-day arithmetic against small date tables. Most tests open a calendar,
 * overwrite the weekly rest days and company holidays held in the shared calendarCache(), then
 * call the counting or searching functions, which read that cache; the cache must therefore be set
 * after open() and before the call. CompteJoursOuvres fills a Period in place, while
 * NbJoursOuvres, JourOuvreSuivant and JourOuvrePrecedent return their answer. The week functions
 * are tested without a fixture, since they work from the dates alone.
 */
#include "CalendarFixture.h"

#include "dialogs/calendar/Weeks.h"

namespace {

// Empty text gives an invalid QDate, and two invalid dates compare equal, so "" in a table stands
// both for a missing date and for an expected absence of result.
QDate dmy(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

using WorkingDaysCalendarTest = CalendarTest;

TEST_F(WorkingDaysCalendarTest, WorkingDayCountsFollowTheCalendar)
{
    ASSERT_TRUE(open());
    CalendarCache& c = calendarCache();
    // ReposHebdo runs from Monday at index 0 to Sunday at index 6.
    c.ReposHebdo = {false, false, false, false, false, false, true}; // Sunday
    // A company holiday is written as "@" followed by ddMMyyyy, and several are simply joined end
    // to end.
    c.FeriesSociete = QStringLiteral("@11032026");

    struct Case {
        const char* from;
        const char* to;
        // This weekday number starts from Sunday as 1, unlike ReposHebdo: 7 is Saturday and 6 is
        // Friday. It takes a day out of the ouvres count only. From Monday 2 to Sunday 8 March,
        // the Sunday leaves 6 ouvrables, and the Saturday then leaves 5 ouvres.
        int jourChome;
        int jours, chomes, ouvrables, ouvres;
        const char *dernierOuvre, *dernierOuvrable, *dernierNonTravaille;
    };
    const Case cases[] = {
        // Sunday rest day, Saturday not worked.
        {"02/03/2026", "08/03/2026", 7, 7, 1, 6, 5, "06/03/2026", "07/03/2026", "08/03/2026"},
        // Given backwards: counted in order.
        {"08/03/2026", "02/03/2026", 7, 7, 1, 6, 5, "06/03/2026", "07/03/2026", "08/03/2026"},
        // A company holiday on Wednesday 11.
        {"09/03/2026", "13/03/2026", 7, 5, 1, 4, 4, "13/03/2026", "13/03/2026", "11/03/2026"},
        // 14 July (default legal holidays) and the Sunday.
        {"13/07/2026", "19/07/2026", 7, 7, 2, 5, 4, "17/07/2026", "18/07/2026", "19/07/2026"},
        // Every day worked but Friday.
        {"02/03/2026", "08/03/2026", 6, 7, 1, 6, 5, "07/03/2026", "07/03/2026", "08/03/2026"},
        // A single Sunday: nothing worked.
        {"08/03/2026", "08/03/2026", 7, 1, 1, 0, 0, "", "", "08/03/2026"},
    };
    for (const Case& k : cases) {
        Period p;
        p.DateDebut = dmy(k.from);
        p.DateFin = dmy(k.to);
        p.JourChome = qint16(k.jourChome);
        // Must run before the checks, as it writes the counts and last dates into p. In these rows
        // NbChomes and NbOuvrables add up to NbJours.
        CompteJoursOuvres(p);
        SCOPED_TRACE(std::string(k.from) + " - " + k.to);
        EXPECT_EQ(p.NbJours, k.jours);
        EXPECT_EQ(p.NbChomes, k.chomes);
        EXPECT_EQ(p.NbOuvrables, k.ouvrables);
        EXPECT_EQ(p.NbOuvres, k.ouvres);
        EXPECT_EQ(p.DernierOuvre, dmy(k.dernierOuvre));
        EXPECT_EQ(p.DernierOuvrable, dmy(k.dernierOuvrable));
        EXPECT_EQ(p.DernierNonTravaille, dmy(k.dernierNonTravaille));
        // The dates themselves are swapped in p when given backwards, not just read in order.
        EXPECT_LE(p.DateDebut, p.DateFin);
    }
}

TEST_F(WorkingDaysCalendarTest, CountWithAMissingDateOnlyResets)
{
    Period p;
    p.DateDebut = dmy("02/03/2026");
    // Stale values are planted on purpose: with DateFin missing, a plain early return would leave
    // the 9 and the old date behind.
    p.NbJours = 9;
    p.DernierOuvre = dmy("01/01/2026");
    CompteJoursOuvres(p);
    EXPECT_EQ(p.NbJours, 0);
    EXPECT_FALSE(p.DernierOuvre.isValid());
}

TEST_F(WorkingDaysCalendarTest, CenturyLongPeriodDoesNotOverflow)
{
    ASSERT_TRUE(open());
    Period p;
    p.DateDebut = dmy("01/01/1930");
    p.DateFin = dmy("31/12/2029");
    CompteJoursOuvres(p);
    // daysTo leaves out one end, hence the + 1. The hundred years hold 25 leap days, so 36525
    // days, which is beyond the 32767 of a signed 16-bit counter.
    EXPECT_EQ(p.NbJours, int(dmy("01/01/1930").daysTo(dmy("31/12/2029")) + 1));
    EXPECT_GT(p.NbOuvres, 0);
}

TEST_F(WorkingDaysCalendarTest, PeriodServicesSkipHolidaysAndRestDays)
{
    ASSERT_TRUE(open());
    CalendarCache& c = calendarCache();
    c.ReposHebdo = {false, false, false, false, false, true, true}; // Saturday and Sunday
    c.FeriesSociete = QStringLiteral("@11032026@13032026");

    // Working days, both ends included and in either order.
    const struct {
        const char *from, *to;
        int ouvres;
    } counts[] = {
        {"02/03/2026", "06/03/2026", 5},
        {"06/03/2026", "02/03/2026", 5},
        {"09/03/2026", "15/03/2026", 3},  // two company holidays and the weekend
        {"13/07/2026", "19/07/2026", 4},  // 14 July
        {"14/07/2026", "14/07/2026", 0},  // a single holiday
        {"14/07/2026", "", 0},
    };
    for (const auto& k : counts)
        EXPECT_EQ(NbJoursOuvres(dmy(k.from), dmy(k.to)), k.ouvres) << k.from << " - " << k.to;

    const struct {
        const char *day, *next, *previous;
    } moves[] = {
        {"10/03/2026", "12/03/2026", "09/03/2026"}, // over the company holiday of the 11th
        {"12/03/2026", "16/03/2026", "10/03/2026"}, // over the 13th and the weekend
        {"14/03/2026", "16/03/2026", "12/03/2026"}, // from a rest day
        {"13/07/2026", "15/07/2026", "10/07/2026"}, // over 14 July; back over the weekend
        {"", "", ""},
    };
    for (const auto& k : moves) {
        // Both searches exclude the starting day. From Thursday 12 March, the next one skips the
        // holiday of the 13th and the weekend to reach Monday 16; the previous one skips the 11th
        // to reach the 10th.
        EXPECT_EQ(JourOuvreSuivant(dmy(k.day)), dmy(k.next)) << k.day;
        EXPECT_EQ(JourOuvrePrecedent(dmy(k.day)), dmy(k.previous)) << k.day;
    }
}

TEST_F(WorkingDaysCalendarTest, NoWorkingDayAtAllGivesNoDateInsteadOfSearchingForever)
{
    ASSERT_TRUE(open());
    // With all seven weekdays at rest no date can satisfy the search, so it has to be bounded and
    // give up with an invalid date.
    calendarCache().ReposHebdo.fill(true);
    EXPECT_FALSE(JourOuvreSuivant(dmy("02/03/2026")).isValid());
    EXPECT_FALSE(JourOuvrePrecedent(dmy("02/03/2026")).isValid());
    EXPECT_EQ(NbJoursOuvres(dmy("02/03/2026"), dmy("08/03/2026")), 0);
}

TEST(WorkingDaysWeeksTest, RunFromMondayToSunday)
{
    const struct {
        const char *day, *monday, *sunday;
    } weeks[] = {
        {"09/01/2000", "03/01/2000", "09/01/2000"}, // a Sunday
        {"03/01/2000", "03/01/2000", "09/01/2000"}, // a Monday
        {"01/01/2000", "27/12/1999", "02/01/2000"}, // across the year
        {"29/02/2024", "26/02/2024", "03/03/2024"}, // across the month, leap day
    };
    for (const auto& k : weeks) {
        EXPECT_EQ(DebutSemaine(dmy(k.day)), dmy(k.monday)) << k.day;
        // With 1 as second argument the result is the Sunday closing the same Monday-to-Sunday
        // week, so a Sunday returns itself.
        EXPECT_EQ(DebutSemaine(dmy(k.day), 1), dmy(k.sunday)) << k.day;
    }
    EXPECT_FALSE(DebutSemaine(QDate()).isValid());

    const struct {
        const char *week, *day;
        bool inside;
    } members[] = {
        {"05/01/2000", "03/01/2000", true},
        {"05/01/2000", "09/01/2000", true},
        {"05/01/2000", "02/01/2000", false},
        {"05/01/2000", "10/01/2000", false},
        {"09/01/2000", "03/01/2000", true},
        {"05/01/2000", "", false},
    };
    // The first date picks the week and the second is tested against it, both Monday and Sunday
    // being inside. A missing day is in no week.
    for (const auto& k : members)
        EXPECT_EQ(EstDansSemaine(dmy(k.week), dmy(k.day)), k.inside) << k.week << " / " << k.day;
}
