#pragma once

#include "core/format/SqlText.h"

#include <QList>
#include <QPair>
#include <QString>

// Values written as literals of the engine's SQL, and read back.
namespace lists {

// The open values of a condition, declared by a PARAMETERS clause: at most
// 51 (name, field type code) pairs, in the order they were met.
class ParameterTable {
public:
    static constexpr int kCapacity = 51;
    // A name already there, or a full table, changes nothing.
    void add(const QString& name, int type);
    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    int count() const { return int(entries_.size()); }
    const QList<QPair<QString, int>>& entries() const { return entries_; }

private:
    QList<QPair<QString, int>> entries_;
};

// "name Type, ..." (without the keyword PARAMETERS); names holding a blank
// are bracketed.
QString parametersText(const ParameterTable& table);

// The literal of a typed value for a field of that type code. A bracketed
// name, or a capitalised word that is no value of the type, is a query
// parameter: it is registered and written in brackets. Text literals double
// their quote character; a value that cannot be read as its type is written
// as a text literal, so that no value changes the statement around it.
QString FormateValeurSql(const QString& valeur, int& type, ParameterTable& parametres);
QString FormateValeurSql(const QString& valeur, int type);

// The displayed value of a literal: #12/31/1999# gives 31/12/1999, "DUP"
// gives DUP. Also written back into the argument.
QString ExtraitValeurSql(QString& literal);

using ::sqlText;

} // namespace lists
