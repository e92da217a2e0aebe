/*
 * Checks that an export puts the open calendar in place of those of the listed companies, and that
 * a company whose export fails keeps its own and is reported. exportCalendar works from the
 * calendar that is open, so it is called between open and Ferme, while the target calendars are
 * closed. The targets are opened afterwards to see what arrived.
 */
#include "CalendarFixture.h"

#include "dialogs/calendar/CalendarExport.h"

using ExportCalendarTest = CalendarTest;

TEST_F(ExportCalendarTest, ExportReplacesTheOtherCompaniesCalendars)
{
    addCompany(QStringLiteral("SOC02"));
    addCompany(QStringLiteral("SOC03"));
    // Each other company gets its calendar at its own first opening.
    for (const char* c : {"SOC02", "SOC03"}) {
        ASSERT_TRUE(open(QString::fromLatin1(c)));
        // A day that only the targets have; it must be gone after the export, which replaces and
        // does not merge.
        calendar::BasculeFerieSociete(QDate(2026, 4, 1));
        calendar::Ferme();
    }
    ASSERT_TRUE(open());
    calendar::BasculeFerieSociete(QDate(2026, 8, 14));
    calendar::BasculeFerieLegal(QDate(2026, 7, 14));
    // Set in the cache and not written to this company's own table, yet the targets must receive
    // it.
    calendarCache().ReposHebdo[6] = true;

    // The list lines as the company list gives them: folder padded, tab, name.
    const QStringList failed = calendar::exportCalendar(
        {QStringLiteral("SOC02   \tSociété SOC02"), QStringLiteral("  SOC03\tSociété SOC03")}, data);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(',').toStdString();
    calendar::Ferme();

    for (const char* c : {"SOC02", "SOC03"}) {
        ASSERT_TRUE(open(QString::fromLatin1(c)));
        EXPECT_TRUE(EstceUnJourFerieSociete(QDate(2026, 8, 14))) << c;
        EXPECT_FALSE(EstceUnJourFerieSociete(QDate(2026, 4, 1))) << c;
        // The cancelled 14 July travels as a forced day, so the targets lose that holiday for 2026
        // too.
        EXPECT_FALSE(EstceUnJourFerieLegal(QDate(2026, 7, 14))) << c;
        EXPECT_TRUE(EstCeUnJourHebdo(QDate(2026, 3, 8))) << c;
        EXPECT_EQ(rowCount(QStringLiteral("JFeriesHebdo")), 7);
        calendar::Ferme();
    }
}

TEST_F(ExportCalendarTest, FailedExportLeavesTheCalendarAsItWasAndIsReported)
{
    addCompany(QStringLiteral("SOC02"));
    // This company has a folder but was never opened, so it has no date.mdb to export to.
    addCompany(QStringLiteral("SOC04"));
    ASSERT_TRUE(open(QStringLiteral("SOC02")));
    calendar::BasculeFerieSociete(QDate(2026, 4, 1));
    calendar::Ferme();
    {
        // A damaged calendar: the rest-day table is gone, so the export fails
        // after it emptied the forced days.
        auto db = dao::OpenDatabase(companyFolder(QStringLiteral("SOC02")) + QStringLiteral("date.mdb"));
        db->Execute(QStringLiteral("DROP TABLE JFeriesHebdo"));
        db->Close();
    }
    ASSERT_TRUE(open());
    calendar::BasculeFerieSociete(QDate(2026, 8, 14));

    const QStringList failed = calendar::exportCalendar(
        {QStringLiteral("SOC02   \tSociété SOC02"), QStringLiteral("SOC04   \tSans calendrier")}, data);
    // Failures are given as bare folder names in the order of the list, and the first one does not
    // stop the export from trying the next.
    EXPECT_EQ(failed, (QStringList{QStringLiteral("SOC02"), QStringLiteral("SOC04")}));
    calendar::Ferme();

    // Read directly through the database layer, because this file no longer has all the tables of
    // a calendar.
    auto db = dao::OpenDatabase(companyFolder(QStringLiteral("SOC02")) + QStringLiteral("date.mdb"));
    auto rs = db->OpenRecordset(QStringLiteral("JFeriesForces"), dao::dbOpenTable);
    // The single row must be the old 1 April: the deletion was undone and 14 August did not stay.
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(QStringLiteral("Date")).Value().toDate(), QDate(2026, 4, 1));
}

// The folder is the text before the tab with the spaces around it removed. It is not cut at a
// fixed width, so leading spaces do not cost SOC12345 its last characters, and a blank line gives
// an empty name.
TEST(ExportCalendarExportTest, FolderOfAListLine)
{
    EXPECT_EQ(calendar::folderOfLine(QStringLiteral("SOC01   \tNom")), QStringLiteral("SOC01"));
    EXPECT_EQ(calendar::folderOfLine(QStringLiteral("  SOC12345\tNom")), QStringLiteral("SOC12345"));
    EXPECT_EQ(calendar::folderOfLine(QStringLiteral("   ")), QString());
}
