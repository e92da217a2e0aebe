#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Per-workstation work tables copied from a template table of the company
// database: "Tmp_" + the template's name without a leading "Sys" + the
// workstation's number, so that workstations never share one.

// The work table's name for `source` on workstation `poste` ("01", ...).
QString nomTableTemporaire(const QString& source, const QString& poste);

// Makes the work table of `source` ready and empty in `base` and puts its
// name into `nomTable`: an existing one is emptied, a missing one is
// created with the template's fields and indexes. False when it cannot be
// done; errors are passed over.
bool CreeTableTemporaire(dao::Database& base, const QString& source, QString& nomTable);
// The same on the open company database, for this workstation.
bool CreeTableTemporaire(const QString& source, QString& nomTable);
