#pragma once

#include <QString>

namespace lists {

// What the quick search needs of the searched column.
struct SearchColumn {
    QString sourceTable;   // empty for a computed column
    QString sourceField;
    QString name;          // the column's name in the recordset
    int type = 0;
    int size = 0;          // text: declared size; 0 for none
};

// The condition of a quick search: a text or memo column matches the values
// beginning with the text (LIKE "DUP*"), any other column the equal value.
QString quickSearchCondition(const SearchColumn& colonne, const QString& texte);

// The "not found" message of a search.
QString notFoundMessage(const QString& texte);

// True when the query selects "*" alone or "Table.*".
bool RechercheEtoile(const QString& requete);

} // namespace lists
