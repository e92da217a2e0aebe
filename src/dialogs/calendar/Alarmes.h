#pragma once

#include <QDate>
#include <QString>

namespace calendar {

// Shows the alarms due at the company's opening, latest first: an alarm not
// yet shown is marked with today's date, one shown today is shown again, one
// shown on an earlier day is deleted without being shown.
void AfficheAlarmes();
// Same, taking `aujourdhui` as the current date.
void AfficheAlarmes(const QDate& aujourdhui);

// "i#" and the text cut into pieces of 80 characters joined by "@".
QString alarmMessageText(const QString& texte);

} // namespace calendar
