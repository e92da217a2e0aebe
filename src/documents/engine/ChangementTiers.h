#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Whether the customer ("C") or supplier ("F") of a document may change: not
// once payments are recorded against it in the financial module, which is
// told to the user. Without the financial link it always may.
bool VerifieChangementTiers(dao::Database& db, const QString& genreDocument, const QString& code,
                            const QString& genreTiers, const QString& nouveauTiers);
