#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QPair>
#include <QString>

// The LEFT JOINs that a condition or a sort on fields of other tables
// needs, taken from the relations of the database.
namespace printing::criteria {

struct JoinRelation {
    QString table;            // primary table
    QString tableEtrangere;   // foreign table
    QList<QPair<QString, QString>> champs;   // (primary field, foreign field)
};

// The relations of the database, in their order.
QList<JoinRelation> relationsJointure(dao::Database& db);

// The tables as " [A] ; [B] ": those qualifying a name in a condition or
// sort text (sub-selects and numbers such as 1.5 left out), or with
// `depuisFrom` those of a FROM text. Empty when there are none.
QString AnalyseJointures(const QString& texte, bool depuisFrom);

// Completes `from` (a FROM clause without its keyword, a " GROUP BY " part
// kept at its end) with a LEFT JOIN for each table that `source` names and
// `from` lacks, through the first relation linking it to a table already
// there. A table no relation links is left out.
void ConstruitJointures(const QString& source, QString& from, const QList<JoinRelation>& relations);
// The same on the relations of `db`, the company database when null.
void ConstruitJointures(const QString& source, QString& from, dao::Database* db = nullptr);

} // namespace printing::criteria
