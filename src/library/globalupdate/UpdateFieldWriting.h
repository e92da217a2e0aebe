#pragma once

#include "library/globalupdate/CatalogueMaj.h"
#include "platform/dao/Forward.h"

#include <QStringList>

// One chosen field and the text typed for it.
struct ValeurMaj {
    ChampMaj champ;
    QString saisie;
};

// Writes the values into the current record, which is being edited. For
// articles the sales and purchase accounts follow their VAT code.
void writeUpdateFields(dao::Recordset* rs, const QList<ValeurMaj>& valeurs, bool articles);
