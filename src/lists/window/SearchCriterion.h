#pragma once

#include "lists/sql/FilterSql.h"

#include <QString>

namespace dao {
class Database;
}

namespace lists {

// The one criterion of the search dialog: field (its bracketed reference),
// relation and value.
struct CritereRecherche {
    QString champ;
    QString relation;
    QString valeur;

    // The search buttons need all three.
    bool complet() const { return !champ.isEmpty() && !relation.isEmpty() && !valeur.isEmpty(); }
    // The dialog's values as a filter row; none until field and relation are chosen.
    QList<CritereFiltre> valeurs() const;
};

// The relation offered with a field: "Comme" for a text, ">=" otherwise.
QString RelationProposee(dao::Database* db, const QString& champ);

// The field's caption, or its name when it has none.
QString LibelleOuNom(dao::Database* db, const QString& tablePrincipale, const QString& reference);

enum class BoutonChercher { Fermer = 0, Premier = 1, Precedent = 2, Suivant = 3, Dernier = 4, Filtre = 5 };

// The default button once a search ran: Suivant after Premier or Suivant,
// Précédent after Précédent or Dernier.
BoutonChercher BoutonSuivant(BoutonChercher sens);

} // namespace lists
