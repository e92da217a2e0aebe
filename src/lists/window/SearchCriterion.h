#pragma once

#include "lists/sql/FilterSql.h"
#include "platform/dao/Forward.h"

#include <QString>

namespace lists {

// The one criterion of the search dialog: field (its bracketed reference),
// relation and value.
struct SearchCriterion {
    QString champ;
    QString relation;
    QString valeur;

    // The search buttons need all three.
    bool isComplete() const { return !champ.isEmpty() && !relation.isEmpty() && !valeur.isEmpty(); }
    // The dialog's values as a filter row; none until field and relation are chosen.
    QList<FilterCriterion> values() const;
};

// The relation offered with a field: "Comme" for a text, ">=" otherwise.
QString proposedRelation(dao::Database* db, const QString& champ);

// The field's caption, or its name when it has none.
QString labelOrName(dao::Database* db, const QString& tablePrincipale, const QString& reference);

enum class SearchButton { Close = 0, First = 1, Previous = 2, Next = 3, Last = 4, Filter = 5 };

// The default button once a search ran: Suivant after Premier or Suivant,
// Précédent after Précédent or Dernier.
SearchButton nextButton(SearchButton sens);

} // namespace lists
