#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The encoding of the user and rights fields. A stored text holds one
// character per byte (codes 33 to 255, Latin-1 mapping), so that bytes the
// Windows code page leaves undefined survive the round trip.
namespace security {

QString CodeDroits(const QString& texte);
QString DecodeDroits(const QString& texte);

// An empty value is stored empty; Null reads as empty.
void EcritChampCode(dao::Recordset& rs, const QString& champ, const QString& valeur);
QString LitChampCode(dao::Recordset& rs, const QString& champ);

} // namespace security
