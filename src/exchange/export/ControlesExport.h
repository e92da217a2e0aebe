#pragma once

#include <QString>

// The checks of an export's target name before a run, and the run's last
// word. Each gives the message ("!#...", "?#...", "i#...") or nothing.

// `acces`: the name is an Access target table, else a file path.
QString checkTargetName(const QString& nom, bool acces);
// The name a workbook or an Access database gets when it has no point.
QString withExtension(const QString& nom, const QString& extension);
// "!#Aucune donnée trouvée pour ces critères !", or the count of rows.
QString exportEndMessage(qint64 n);
// The same for a database target, which may refuse rows: the refused rows
// are counted after the written ones, under a warning.
QString databaseExportEndMessage(qint64 ecrits, qint64 refuses);

// The folder of a target file when it does not exist yet, else empty.
QString missingFolder(const QString& fichier);
// Creates every missing level of a folder; false when one cannot be made.
bool CreeRepertoire(const QString& chemin);
