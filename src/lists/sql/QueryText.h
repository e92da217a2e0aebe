#pragma once

#include "core/format/SqlText.h"

#include <QString>

// Text-level work on the queries of the lists: finding keywords, splitting a
// query into its clauses, bracketing names. Quoted literals are never taken
// for keywords.
namespace lists {

// 1-based position of the keyword in the text from `debut` (1-based, 0 or 1
// for the start), ignoring case; 0 when absent. A keyword that begins with a
// word character only counts as a whole word; with `equilibre` only where the
// text before it holds as many "(" as ")".
int DecoupeMot(const QString& texte, const QString& mot, int debut = 0, bool equilibre = false);

struct QueryParts {
    QString parametersClause;   // between PARAMETERS and ";"
    QString select;       // the select list
    QString from;
    QString where;
    QString orderBy;      // without the keywords
};

// Splits a query; the text is cleaned of blanks, line ends and ";" at both
// ends. Without FROM only the parameters are given.
void DecoupeRequete(QString& requete, QueryParts& parties);
QueryParts DecoupeRequete(const QString& requete);

// Whether the n-th item (from 0) of the SELECT list is an expression, and
// its text through `colonne`.
bool LitColonneCalculee(const QString& requete, int n, QString* colonne = nullptr);

using ::EncadreNomChamp;
// 0-based index of the point between table and field of a reference, -1
// for a bare name.
int referenceDotIndex(const QString& reference);
// Brackets taken off a name.
QString withoutBrackets(const QString& nom);
// Whether two field references name the same field, brackets and case aside.
bool sameReference(const QString& a, const QString& b);

// Every occurrence replaced, the search ignoring case.
void RemplaceTexte(QString& texte, const QString& cherche, const QString& remplace);

// Line ends as blanks, brackets set apart by a blank (but next to a point),
// doubled blanks collapsed; quoted literals are left as typed.
QString normaliseQuery(const QString& requete);

// Runs of blanks reduced to one, except inside quoted literals, where a
// doubled blank is part of the value compared.
QString collapseBlanks(const QString& requete);

} // namespace lists
