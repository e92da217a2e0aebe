#pragma once

#include "parties/journals/Journaux.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace journals {

// A code field of the dialog: the code typed, or the codes marked in its
// list when the field is blank and its summary label reads "Sélection".
struct ChampCode {
    QString code;
    bool selection = false;
    QStringList marques;
};

struct Criteres {
    Journal journal = Journal::Ventes;
    ChampCode documents;   // purchases: the suppliers
    ChampCode clients;     // sales and estimates
    QVariant debut;
    QVariant fin;
    QString type;          // invoice type (F, A, T) or estimate state (digit or T)
    QString classement;    // R, D, C, F, E
};

// The answer to "INITREQUETE": WHERE, AND and ORDER BY in the engine's SQL
// dialect.
QString TexteSelection(const Criteres& criteres);

// A typed date as the dialect's date literal; empty when it is no date.
QString LitteralDate(const QVariant& valeur);

// A code between single quotes; its own quotes are doubled so that it stays
// one literal.
QString LitteralCode(const QString& code);

} // namespace journals
