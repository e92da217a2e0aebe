/*
 * Checks one company's calendar from its first opening to its closing: the copy of the template,
 * the legal and company holidays, and the weekly rest days. Tests toggle a day, then compare what
 * the query functions answer with what was stored in the JFeries tables or in Calend.ini. Closing
 * and reopening in the middle of a test shows whether a change was really saved or existed only in
 * memory.
 */
#include "CalendarFixture.h"

#include "platform/dao/WriteFault.h"

#include <QFileInfo>

namespace {

// Takes the parts in the order day, month, year, the reverse of QDate's constructor.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

} // namespace

using CompanyCalendarTest = CalendarTest;

TEST_F(CompanyCalendarTest, OpeningCopiesTheTemplateOnlyOnce)
{
    const QString file = companyFolder(QStringLiteral("SOC01")) + QStringLiteral("date.mdb");
    ASSERT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(open());
    ASSERT_TRUE(QFileInfo::exists(file));
    // This holiday exists in the company's copy and not in the template, so it would be lost if
    // the file were copied again.
    calendar::BasculeFerieSociete(d(3, 3, 2026));
    calendar::Ferme();

    ASSERT_TRUE(open());
    EXPECT_TRUE(EstceUnJourFerieSociete(d(3, 3, 2026))) << "second opening copied the template again";
    EXPECT_EQ(PeriodeCalendrier().JourChome, 7);
    EXPECT_EQ(FichierCalendrier(), calendIni());
}

TEST_F(CompanyCalendarTest, MissingTemplateIsWrittenFromTheDeclaration)
{
    QFile::remove(data + QStringLiteral("Date.mdb"));
    ASSERT_TRUE(open());
    // Counting the rows also proves that the table exists in the file just created.
    EXPECT_EQ(rowCount(QStringLiteral("JFeriesForces")), 0);
}

TEST_F(CompanyCalendarTest, LegalHolidaysComeFromCalendIniOrTheDefault)
{
    struct Case {
        const char* li;
        bool julyHoliday;
        bool marchHoliday;
    };
    // The list holds days as ddMM separated by "@", so "0203@2512" means 2 March and 25 December
    // of every year. It replaces the default list entirely, which is why 14 July stops being a
    // holiday. A blank value counts as a missing one.
    const Case cases[] = {{nullptr, true, false}, {"   ", true, false}, {"0203@2512", false, true}};
    for (const Case& k : cases) {
        // The case without a key has to run first, because a value once written stays in
        // Calend.ini for the following passes.
        if (k.li)
            setIni(QStringLiteral("JoursFeriesLI"), QString::fromLatin1(k.li));
        ASSERT_TRUE(open());
        EXPECT_EQ(EstceUnJourFerieLegal(d(14, 7, 2031)), k.julyHoliday) << (k.li ? k.li : "missing");
        EXPECT_EQ(EstceUnJourFerieLegal(d(2, 3, 2026)), k.marchHoliday);
        EXPECT_TRUE(EstceUnJourFerieLegal(d(25, 12, 1999)));
        calendar::Ferme();
    }
    // The calendar never writes the fixed list.
    EXPECT_EQ(profile::readString(calendIni(), QStringLiteral("Calendrier"), QStringLiteral("JoursFeriesLI")),
              QStringLiteral("0203@2512"));
}

TEST_F(CompanyCalendarTest, CancellingAFixedHolidayForOneYearAndBack)
{
    ASSERT_TRUE(open());
    const QDate july = d(14, 7, 2026);
    // The fixed list has no years, so the exception is stored as a JFeriesForces row for this one
    // date with Ferie false. 14 July 2027 is not touched.
    calendar::BasculeFerieLegal(july);
    EXPECT_FALSE(EstceUnJourFerieLegal(july));
    EXPECT_TRUE(EstceUnJourFerieLegal(d(14, 7, 2027)));
    {
        auto rs = table(QStringLiteral("JFeriesForces"), QStringLiteral("Date"));
        ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {july}));
        EXPECT_FALSE(rs->Fields(QStringLiteral("Ferie")).Value().toBool());
    }
    calendar::Ferme();
    ASSERT_TRUE(open());
    EXPECT_FALSE(EstceUnJourFerieLegal(july)) << "the cancellation is read back at opening";

    // The second toggle deletes the exception's row instead of setting Ferie to true, and the
    // fixed list applies again.
    calendar::BasculeFerieLegal(july);
    EXPECT_TRUE(EstceUnJourFerieLegal(july));
    EXPECT_EQ(rowCount(QStringLiteral("JFeriesForces")), 0);
}

TEST_F(CompanyCalendarTest, MovableHolidayTakesThePlaceOfACompanyHoliday)
{
    ASSERT_TRUE(open());
    const QDate monday = d(25, 5, 2026);
    calendar::BasculeFerieSociete(monday);
    ASSERT_TRUE(EstceUnJourFerieSociete(monday));

    // A day is never both kinds of holiday. Making it a legal one deletes its company row and adds
    // "@" and the date as ddMMyyyy to JoursFeriesLV, since a movable day needs its year.
    calendar::BasculeFerieLegal(monday);
    EXPECT_TRUE(EstceUnJourFerieLegal(monday));
    EXPECT_FALSE(EstceUnJourFerieSociete(monday));
    EXPECT_EQ(rowCount(QStringLiteral("JFeriesForces")), 0);
    EXPECT_EQ(profile::readString(calendIni(), QStringLiteral("Calendrier"), QStringLiteral("JoursFeriesLV")),
              QStringLiteral("@25052026"));

    // And back: the company holiday removes the movable one.
    calendar::BasculeFerieSociete(monday);
    EXPECT_TRUE(EstceUnJourFerieSociete(monday));
    EXPECT_FALSE(EstceUnJourFerieLegal(monday));
    EXPECT_EQ(profile::readString(calendIni(), QStringLiteral("Calendrier"), QStringLiteral("JoursFeriesLV")),
              QString());
}

TEST_F(CompanyCalendarTest, FixedHolidayNeverBecomesACompanyHoliday)
{
    ASSERT_TRUE(open());
    // 1 January is on the fixed list, so the toggle is ignored and no row is written.
    calendar::BasculeFerieSociete(d(1, 1, 2026));
    EXPECT_FALSE(EstceUnJourFerieSociete(d(1, 1, 2026)));
    EXPECT_EQ(rowCount(QStringLiteral("JFeriesForces")), 0);
}

TEST_F(CompanyCalendarTest, WeeklyRestDaysAreWrittenOnlyWhenAsked)
{
    ASSERT_TRUE(open());
    // Index 0 is Monday and 6 is Sunday; 8 March 2026 is a Sunday. The change is made only in the
    // cache, so closing without writeWeeklyRest loses it.
    calendarCache().ReposHebdo[6] = true;
    EXPECT_TRUE(EstCeUnJourHebdo(d(8, 3, 2026)));
    EXPECT_FALSE(EstCeUnJourHebdo(QDate()));
    calendar::Ferme();
    ASSERT_TRUE(open());
    EXPECT_FALSE(EstCeUnJourHebdo(d(8, 3, 2026)));

    calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
    calendar::writeWeeklyRest();
    calendar::writeWeeklyRest(); // rows exist now: edited, not added twice
    EXPECT_EQ(rowCount(QStringLiteral("JFeriesHebdo")), 7);
    calendar::Ferme();
    ASSERT_TRUE(open());
    EXPECT_TRUE(EstCeUnJourHebdo(d(7, 3, 2026)));
    EXPECT_TRUE(EstCeUnJourHebdo(d(8, 3, 2026)));
    EXPECT_FALSE(EstCeUnJourHebdo(d(9, 3, 2026)));
}

TEST_F(CompanyCalendarTest, AWeekFailingOnAnyDayIsNotWrittenAtAll)
{
    ASSERT_TRUE(open());
    const QString file = BaseCalendrier()->Name();
    // Gives the stored week as one character for each row in weekday order, "x" for a rest day, so
    // that a partial write shows up in a plain string comparison.
    auto restDays = [&] {
        QString days;
        auto rs = table(QStringLiteral("JFeriesHebdo"), QStringLiteral("Jour"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            days += rs->Fields(QStringLiteral("Ferie")).Value().toBool() ? QLatin1Char('x') : QLatin1Char('.');
        return days;
    };
    // From an empty table (the rows are added) and from a written week
    // (they are edited).
    for (const bool written : {false, true}) {
        if (written) {
            // The stored week is all working days and the one tried next is all rest days, so any
            // single row that got through would change the string.
            calendarCache().ReposHebdo.fill(false);
            ASSERT_TRUE(calendar::writeWeeklyRest());
        }
        const QString before = restDays();
        calendarCache().ReposHebdo.fill(true);
        // A week takes seven writes, one for each day. Failing each in turn covers a fault on the
        // first row, on the last, and after some rows have already been written.
        for (int failing = 1; failing <= 7; ++failing) {
            SCOPED_TRACE(QStringLiteral("%1, write %2").arg(written).arg(failing).toStdString());
            Messages messages;
            dao::faults::WriteFault fault(failing, file);
            EXPECT_FALSE(calendar::writeWeeklyRest());
            EXPECT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(restDays(), before);
            // Level 0 means that the failed write ended its transaction; one left open would take
            // in whatever is written next.
            EXPECT_EQ(BaseCalendrier()->TransactionLevel(), 0);
        }
    }
}

TEST_F(CompanyCalendarTest, ClosingEmptiesTheLists)
{
    ASSERT_TRUE(open());
    calendar::BasculeFerieSociete(d(3, 3, 2026));
    calendar::Ferme();
    EXPECT_FALSE(EstceUnJourFerieSociete(d(3, 3, 2026)));
    // Even a holiday of the default list is no longer recognised, because the legal list is
    // emptied along with the others.
    EXPECT_FALSE(EstceUnJourFerieLegal(d(14, 7, 2026)));
    EXPECT_EQ(BaseCalendrier(), nullptr);
}
