#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <functional>

// The company calendar kept in memory from the company's opening to its
// closing, as text lists searched by substring: the day tests run for every
// day drawn and counted, never against the database.
struct CalendarCache {
    QString FeriesFixes;      // "DDMM" items
    QString FeriesVariables;  // "@DDMMYYYY" items
    QString FeriesAnnules;    // "@DDMMYYYY" items
    QString FeriesSociete;    // "@DDMMYYYY" items
    QString JoursAlarme;      // "@DDMMYYYY" items
    std::array<bool, 7> ReposHebdo{}; // 0 = Monday ... 6 = Sunday
};

CalendarCache& calendarCache();

bool EstceUnJourFerieLegal(const QDate& jour);
bool EstceUnJourFerieSociete(const QDate& jour);
// False for a null date.
bool EstCeUnJourHebdo(const QDate& jour);

namespace calendar {

inline constexpr auto kDefaultHolidays = "0101@0105@0805@1407@1508@0111@1111@2512";
inline constexpr auto kSection = "Calendrier";

// "DDMMYYYY".
QString dayKey(const QDate& jour);
bool isFixedHoliday(const QDate& jour);
bool isAlarmDay(const QDate& jour);

// The installation's holiday file: the parent folder of the data directory.
QString calendarIniPath(const QString& repertoireDonnees);

// Loads the calendar of the company just opened, copying the delivered empty
// calendar into its folder first when it has none. False after a reported
// failure (the calendar is then empty).
bool Ouvre();
bool Ouvre(const QString& dossierSociete, const QString& repertoireDonnees);
// Closes the window when open, the database, and empties the lists.
void Ferme();
// The calendar window installs how it is closed.
void setWindowCloser(std::function<void()> closer);

// A fixed holiday is cancelled or restored for this date; another day is set
// or removed as a movable holiday (in `Calend.ini`).
void BasculeFerieLegal(const QDate& jour);
// Nothing on a fixed legal holiday.
void BasculeFerieSociete(const QDate& jour);

// A text of only line breaks removes the day's alarm.
void EnregistreAlarme(const QDate& jour, const QString& texte);
QString TexteAlarme(const QDate& jour);

// Writes the weekly rest days kept in memory into `JFeriesHebdo`, all seven
// or none; false when not written (reported).
bool writeWeeklyRest();

} // namespace calendar
