#pragma once

#include "library/pricechanges/ChangeTarif.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The articles an update runs over: one code, all articles in code order
// (no code, no selection), or the keys of a selection in its order.
struct PorteeTarifs {
    QString code;
    bool selection = false;
    QVariantList cles;  // the selection's keys; a Null key ends the run
};

struct BilanTarifs {
    int ecrits = 0;
    int total = 0;  // the articles of the handled range
    bool arrete = false;  // stopped from the progress window
};

// Applies the change to every article of the scope, from the article `depuis`
// when given, then prices the works that use the written articles. With a
// supplier code only that supplier's rows change, and the article follows
// when it is its default row.
BilanTarifs MAJAutomatique(dao::Database& base, const ChangeTarif& change, const QString& fournisseur,
                           const PorteeTarifs& portee, const QVariant& depuis = QVariant(),
                           const QString& titre = QString());

// "3 / 5 éléments modifiés." (singular for 0 and 1), coded for AfficheMessage.
QString RapportTarifs(int ecrits, int total);
