#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

// The moves of a record form's first, last, previous and next buttons: the
// value of `champ` in the record reached, or Null when there is none. At
// either end the recordset is put back on the first or last record.
QVariant AllerPremier(dao::Recordset* rs, const QString& champ);
QVariant AllerDernier(dao::Recordset* rs, const QString& champ);
QVariant AllerPrecedent(dao::Recordset* rs, const QString& champ);
QVariant AllerSuivant(dao::Recordset* rs, const QString& champ);
