/*
 * Checks CompteJoursOuvres on short periods, on an incomplete one and on one a century long. The
 * counting tests open the calendar first, and the table test then replaces the rest days and
 * company holidays in the shared cache that the count reads. Results come back in the Period
 * passed in, which may also have its two dates swapped.
 */
#include "CalendarFixture.h"

namespace {

// An empty string yields an invalid date, which the last table row uses to expect no worked day.
QDate dmy(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST_F(CalendarTest, WorkingDayCountsFollowTheCalendar)
{
    ASSERT_TRUE(open());
    CalendarCache& c = calendarCache();
    c.ReposHebdo = {false, false, false, false, false, false, true}; // Sunday
    c.FeriesSociete = QStringLiteral("@11032026");

    struct Case {
        const char* from;
        const char* to;
        // Numbered from Sunday as 1, so 7 is Saturday and 6 Friday; this day still counts as
        // ouvrable but not as ouvre.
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
        CompteJoursOuvres(p);
        SCOPED_TRACE(std::string(k.from) + " - " + k.to);
        EXPECT_EQ(p.NbJours, k.jours);
        EXPECT_EQ(p.NbChomes, k.chomes);
        EXPECT_EQ(p.NbOuvrables, k.ouvrables);
        EXPECT_EQ(p.NbOuvres, k.ouvres);
        EXPECT_EQ(p.DernierOuvre, dmy(k.dernierOuvre));
        EXPECT_EQ(p.DernierOuvrable, dmy(k.dernierOuvrable));
        EXPECT_EQ(p.DernierNonTravaille, dmy(k.dernierNonTravaille));
        // Holds for the backwards row only because the count writes the ordered dates back.
        EXPECT_LE(p.DateDebut, p.DateFin);
    }
}

TEST_F(CalendarTest, CountWithAMissingDateOnlyResets)
{
    Period p;
    p.DateDebut = dmy("02/03/2026");
    // Non-zero leftovers prove that the results are cleared even when DateFin is missing.
    p.NbJours = 9;
    p.DernierOuvre = dmy("01/01/2026");
    CompteJoursOuvres(p);
    EXPECT_EQ(p.NbJours, 0);
    EXPECT_FALSE(p.DernierOuvre.isValid());
}

TEST_F(CalendarTest, CenturyLongPeriodDoesNotOverflow)
{
    ASSERT_TRUE(open());
    Period p;
    p.DateDebut = dmy("01/01/1930");
    p.DateFin = dmy("31/12/2029");
    CompteJoursOuvres(p);
    // Both ends count, giving 36525 days, more than a signed 16-bit integer can hold.
    EXPECT_EQ(p.NbJours, int(dmy("01/01/1930").daysTo(dmy("31/12/2029")) + 1));
    EXPECT_GT(p.NbOuvres, 0);
}
