#pragma once

#include <QString>
#include <QStringList>

namespace calendar {

// The company folder of a line of the company list ("SOC01   \tNom"): what
// stands before the tab, trimmed, 8 characters at most.
QString folderOfLine(const QString& ligne);

// Replaces the weekly rest days and the forced days of each listed
// company's calendar by the open company's, each company in one
// transaction. Returns the folders whose calendar could not be written;
// their calendar is left as it was.
QStringList exportCalendar(const QStringList& lignes, const QString& repertoireDonnees);

} // namespace calendar
