#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the designer learns from a script run silently: the blocks it
// prints, the lists it opens with the blocks printed while each was open,
// and the variables it sets.
namespace printing::designer {

struct ObjectField {
    QString name;               // as the list names it
    QString sourceTable;        // empty for a computed field
    QString sourceField;
    int type = 0;               // the engine's field type
};

struct ScriptObject {
    QString name;               // the variable holding the list
    QString table;              // the list's table, or the first field's for a query
    QStringList blocks;
    QList<ObjectField> fields;
};

struct ScriptAnalysis {
    QStringList blocks;
    QList<ScriptObject> objects;    // by name, ignoring case
    QStringList variables;          // the values that are no list, by name
};

// The script run without printing on the company database: conditions not
// tested, loops once, queries on their first row, `typeTable` as the
// current list. None when the script cannot be analysed (the error told).
std::optional<ScriptAnalysis> analyseScript(const QString& script, const QString& typeTable);

// The object of that name, or null.
const ScriptObject* findObject(const ScriptAnalysis& analysis, const QString& name);

} // namespace printing::designer
