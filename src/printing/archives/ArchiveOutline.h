#pragma once

#include "platform/dao/Forward.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// The archives of a library as the archived editions window lists them.
namespace printing::archives {

struct ArchiveEntry {
    int numero = 0;         // of `Editions`
    QStringList groups;     // `NomParam` cut at each "@"
    QString text;           // the line shown
};

// In the order of index "NomParamDate"; with a layout copy, only the
// archives printed with it.
QList<ArchiveEntry> listArchives(dao::Database& library, int layoutCopy = 0);

// `Titre` + " [" + the date as "dd/mm/yy hh:mm" + "]".
QString archiveLine(const QString& titre, const QDateTime& date);

// How many groups of `path` open with the same names as `previous`.
int sharedGroups(const QStringList& previous, const QStringList& path);

} // namespace printing::archives
