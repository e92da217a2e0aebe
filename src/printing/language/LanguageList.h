#pragma once

#include "platform/dao/Forward.h"
#include "printing/engine/EditionLanguage.h"

#include <QMetaType>
#include <QVariant>

#include <memory>

// A list of the language: a recordset a variable holds.
namespace printing::language {

class LanguageList : public ScriptList {
public:
    // `source`: the table name or the SQL text the records were opened on.
    explicit LanguageList(std::unique_ptr<dao::Recordset> records, const QString& source = QString());
    ~LanguageList() override;
    // The calling list window's own records: moved and read, never closed.
    static std::shared_ptr<LanguageList> borrowing(dao::Recordset* records, const QString& table);

    bool positioned() const override;
    QVariant bookmark() const override;
    void setBookmark(const QVariant& bookmark) override;
    // With the null replacement of the tables: 0, "" or an empty date.
    QVariant field(const QString& name) const override;
    int fieldType(const QString& name) const override;
    QString tableName() const override { return table_; }

    dao::Recordset* records() const { return borrowed_ ? borrowed_ : records_.get(); }
    const QString& source() const { return source_; }
    // The table the records come from; empty for a query.
    const QString& table() const { return table_; }
    void setTable(const QString& table) { table_ = table; }
    // The number of records; 0 when they cannot be counted.
    int count() const;
    bool atEnd() const;
    bool atStart() const;
    // An independent list on the same records, at the same record.
    std::shared_ptr<LanguageList> clone() const;
    void close();

private:
    std::unique_ptr<dao::Recordset> records_;
    dao::Recordset* borrowed_ = nullptr;
    QString source_;
    QString table_;
};

using ListHandle = std::shared_ptr<LanguageList>;

} // namespace printing::language

Q_DECLARE_METATYPE(printing::language::ListHandle)

namespace printing::language {

// The list a value holds, or none.
inline ListHandle listOf(const QVariant& value)
{
    return value.userType() == qMetaTypeId<ListHandle>() ? value.value<ListHandle>() : ListHandle();
}

} // namespace printing::language
