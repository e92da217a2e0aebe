#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The archive files of the send journal: one text line per journal line,
// the 13 fields in the table's order joined by ";", each line ended by CRLF.
// A ";" or "\" inside a value is written "\;" or "\\", so a title holding
// ";" loads back whole; files written without escapes load as before.
namespace fax {

QString archiveLine(const QVariantMap& journalRow);
QStringList splitArchiveLine(const QString& line);

// "Archive/Arch" + the first free number + ".Arc" in the data directory.
QString nextArchiveFile(const QString& dataDirectory);

// Moves the journal lines sent before `today` minus `days` into a new
// archive file; the file written, or "" when no line is that old.
QString archiveJournal(dao::Database& db, int days, const QDate& today, const QString& dataDirectory);

// Replaces the rows of `Archive` by the lines of the file; the number of
// rows loaded. An archived `IdFax` is kept; one already loaded (a file
// edited by hand) gets a new number.
int loadArchive(dao::Database& db, const QString& file);

} // namespace fax
