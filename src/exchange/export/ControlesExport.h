#pragma once

#include <QString>

// The checks of an export's target name before a run, and the run's last
// word. Each gives the message ("!#...", "?#...", "i#...") or nothing.

// `acces`: the name is an Access target table, else a file path.
QString controleNomCible(const QString& nom, bool acces);
// The name a workbook or an Access database gets when it has no point.
QString avecExtension(const QString& nom, const QString& extension);
// "!#Aucune donnée trouvée pour ces critères !", or the count of rows.
QString messageFinExport(qint64 n);
