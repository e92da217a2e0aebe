/*
 * Checks which alarms AfficheAlarmes shows for a given opening day, and how EnregistreAlarme
 * stores, replaces or deletes them. Rows are put straight into JoursAlarmes with addAlarm, a
 * Messages object collects what is shown and gives the answers, and the table is then read back.
 * The opening day is passed as an argument, so the results do not depend on the clock.
 */
#include "CalendarFixture.h"

#include "dialogs/calendar/Alarmes.h"

namespace {

const QDate kToday(2026, 3, 10);

} // namespace

using AlarmsTest = CalendarTest;

// The first display writes its day into DateLue. An opening on that same day shows the alarm
// again; on 11 March the stored 10 March is past, so the row is deleted without a message.
TEST_F(AlarmsTest, AlarmIsShownAtEveryOpeningOfItsFirstDayThenDeleted)
{
    ASSERT_TRUE(open());
    addAlarm(kToday, QStringLiteral("Relancer le client Dupont"));
    calendar::EnregistreAlarme(kToday, QStringLiteral("Relancer le client Dupont")); // reloads the list
    {
        Messages m;
        calendar::AfficheAlarmes(kToday);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QStringLiteral("Relancer le client Dupont"));
        EXPECT_EQ(m.titles[0], QStringLiteral("Alarme du 10/03/26"));
        auto rs = table(QStringLiteral("JoursAlarmes"), QStringLiteral("Date"));
        ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {kToday}));
        EXPECT_EQ(rs->Fields(QStringLiteral("DateLue")).Value().toDate(), kToday);
    }
    {
        Messages m;
        calendar::AfficheAlarmes(kToday);
        EXPECT_EQ(m.texts.size(), 1) << "a second opening the same day shows it again";
    }
    {
        Messages m;
        calendar::AfficheAlarmes(kToday.addDays(1));
        EXPECT_TRUE(m.texts.isEmpty());
        EXPECT_EQ(rowCount(QStringLiteral("JoursAlarmes")), 0);
        EXPECT_FALSE(calendar::isAlarmDay(kToday));
    }
}

TEST_F(AlarmsTest, SeveralDueAlarmsOfferNextAndQuit)
{
    ASSERT_TRUE(open());
    addAlarm(kToday.addDays(-3), QStringLiteral("Ancienne"));
    addAlarm(kToday.addDays(-1), QStringLiteral("Hier"));
    addAlarm(kToday.addDays(2), QStringLiteral("Plus tard"));
    // Saving this alarm again with the same text makes the calendar reload its list, which then
    // includes the two rows added directly.
    calendar::EnregistreAlarme(kToday.addDays(2), QStringLiteral("Plus tard"));

    {
        // 1 is the first button, Suivant, and leads to the next due alarm. The one dated two days
        // ahead is not due and stays out.
        Messages m({1, 1});
        calendar::AfficheAlarmes(kToday);
        ASSERT_EQ(m.texts.size(), 2);
        EXPECT_EQ(m.texts[0], QStringLiteral("Hier")); // latest first
        EXPECT_EQ(m.buttons[0], QStringLiteral("&Suivant;&Quitter"));
        EXPECT_EQ(m.texts[1], QStringLiteral("Ancienne"));
    }
    {
        Messages m({2});
        calendar::AfficheAlarmes(kToday);
        EXPECT_EQ(m.texts, QStringList{QStringLiteral("Hier")}) << "Quitter ends the display";
    }
    // Displaying deletes nothing on the same day: the two alarms shown and the future one are all
    // still stored.
    EXPECT_EQ(rowCount(QStringLiteral("JoursAlarmes")), 3);
}

// 200 characters give lines of 80, 80 and 40, with "@" between lines and none after the last.
TEST_F(AlarmsTest, LongAlarmIsCutInLinesOf80)
{
    const QString text = QString(80, QLatin1Char('a')) + QString(80, QLatin1Char('b')) + QString(40, QLatin1Char('c'));
    EXPECT_EQ(calendar::alarmMessageText(text),
              QStringLiteral("i#") + QString(80, QLatin1Char('a')) + QLatin1Char('@') + QString(80, QLatin1Char('b'))
                  + QLatin1Char('@') + QString(40, QLatin1Char('c')));
}

// Spaces and line breaks are trimmed from both ends before saving. When nothing is left, the
// alarm's row is deleted and its day is no longer an alarm day.
TEST_F(AlarmsTest, AlarmTextOfLineBreaksDeletesTheAlarm)
{
    ASSERT_TRUE(open());
    calendar::EnregistreAlarme(kToday, QStringLiteral("  Réunion de chantier\r\n"));
    EXPECT_EQ(calendar::TexteAlarme(kToday), QStringLiteral("Réunion de chantier"));
    EXPECT_TRUE(calendar::isAlarmDay(kToday));

    calendar::EnregistreAlarme(kToday, QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(rowCount(QStringLiteral("JoursAlarmes")), 0);
    EXPECT_FALSE(calendar::isAlarmDay(kToday));
}

TEST_F(AlarmsTest, EditedAlarmIsShownAgain)
{
    ASSERT_TRUE(open());
    // With a DateLue two days old, this alarm would be deleted at opening instead of shown. Saving
    // a new text has to make it count as unread.
    addAlarm(kToday, QStringLiteral("Vieux texte"), kToday.addDays(-2));
    calendar::EnregistreAlarme(kToday, QStringLiteral("Nouveau texte"));
    Messages m;
    calendar::AfficheAlarmes(kToday);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("Nouveau texte")});
}
