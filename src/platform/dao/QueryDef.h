#pragma once

#include "platform/dao/Recordset.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
class Connection;
} // namespace detail

// A query: made by Database::CreateQueryDef, which checks its SQL text (the
// engine's syntax errors 3000-3150 and 3075 come out at creation). Only
// temporary queries are kept: the name is for messages.
class QueryDef {
public:
    QString Name() const { return name_; }
    QString SQL() const { return sql_; }
    // Names of its PARAMETERS clause, in order.
    QStringList ParameterNames() const { return parameterNames_; }
    void SetParameter(const QString& name, const QVariant& value);   // 3265 unknown
    QVariant Parameter(const QString& name) const;
    void Execute(int options = 0);
    long long RecordsAffected() const { return recordsAffected_; }
    std::unique_ptr<Recordset> OpenRecordset(int type = 0, int options = 0);

    QueryDef(std::shared_ptr<detail::Connection> connection, QString name, QString sql, QStringList parameterNames);

private:
    std::shared_ptr<detail::Connection> connection_;
    QString name_;
    QString sql_;
    QStringList parameterNames_;
    QVariantList parameterValues_;
    long long recordsAffected_ = 0;
};

} // namespace dao
