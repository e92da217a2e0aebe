#pragma once

#include <QString>

#include <optional>

// A selection typed by the user in a field of a batch edition's window,
// turned into an SQL condition on one column.
namespace printing::criteria {

struct ColonneCritere {
    QString table;          // empty: the field alone names the column
    QString champ;
    bool prefixe = false;   // a value selects what begins with it
    bool numerique = false;
    int longueurMax = 255;
};

// Parts separated by ",", joined by " OR ": "a>b" a range (one bound may
// be left out), a value with "*" or "[" a pattern, any other an equality.
// Empty, "Tout" or a first empty part give the empty text. Text values are
// quoted literals; a numeric part that is not a number is refused with a
// message and gives no condition at all (nullopt), so that no typed text
// reaches the statement.
std::optional<QString> ConstruitCritereSql(const QString& saisie, const ColonneCritere& colonne);

} // namespace printing::criteria
