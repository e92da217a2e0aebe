#include "support/CompanyFile.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace bench {

CompanyFile::CompanyFile(std::initializer_list<const char*> tables)
    : path(dir.filePath(QStringLiteral("Pradel.mdb")))
{
    auto db = dao::CreateDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : tables)
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Close();
}

} // namespace bench
