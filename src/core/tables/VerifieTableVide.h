#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// True when the recordset has no record; with a title, says so to the user.
// The current position of a recordset that has records is kept.
bool VerifieTableVide(dao::Recordset* rs, const QString& titre = QString());
