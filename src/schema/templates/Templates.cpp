/*
 * Holds the template declarations in one list and finds databases and tables in it by name. The
 * list is built on first use and kept until the program ends, so the pointers returned stay valid;
 * null means nothing matched.
 */
#include "schema/templates/Templates.h"

#include "schema/calendar/CalendarDatabase.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/fax/FaxDatabase.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/paramdef/ParamDefDatabase.h"
#include "schema/postcodes/PostcodeDatabase.h"

namespace schema {

const QList<DatabaseDecl>& templateDatabases()
{
    static const QList<DatabaseDecl> all{companyDatabase(), layoutDatabase(), calendarDatabase(),
                                               paramDefDatabase(), postcodeDatabase(), faxDatabase()};
    return all;
}

const DatabaseDecl* findTemplate(const QString& fileName)
{
    // By reference, since the address returned must be that of the list's element.
    for (const DatabaseDecl& db : templateDatabases())
        if (db.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &db;
    return nullptr;
}

const TableDecl* findTemplateTable(const QString& fileName, const QString& tableName)
{
    const DatabaseDecl* db = findTemplate(fileName);
    return db ? db->table(tableName) : nullptr;
}

} // namespace schema
