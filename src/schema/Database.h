#pragma once

#include "schema/Table.h"

namespace schema {

// One template database: its file name and its tables in creation order.
struct DatabaseDecl {
    QString fileName;
    QList<TableDecl> tables;

    explicit DatabaseDecl(const QString& file = QString()) : fileName(file) {}

    void add(const TableDecl& table) { tables.append(table); }
    const TableDecl* table(const QString& tableName) const; // case-insensitive
    QStringList tableNames() const;
    QList<RelationDecl> relations() const;
};

} // namespace schema
