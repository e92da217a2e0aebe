#include "library/works/WorkTables.h"

#include "core/tables/Tables.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace works {

std::unique_ptr<dao::Recordset> cloneOrOpen(dao::Recordset* given, const QString& table, const QString& index)
{
    std::unique_ptr<dao::Recordset> rs =
        given ? given->Clone() : OuvreTable(companyDatabase().get(), {table, dao::dbOpenTable});
    if (!rs)
        throw runtime::RuntimeError(dao::err::ObjectNotFound, QStringLiteral("Objet '%1' introuvable.").arg(table));
    rs->SetLockEdits(false);
    rs->SetIndex(index);
    return rs;
}

WorkTables::WorkTables(dao::Recordset* ouvrages, dao::Recordset* articles_, dao::Recordset* composantes)
    : works(cloneOrOpen(ouvrages, QStringLiteral("ElementOuv"), QStringLiteral("Code"))),
      articles(cloneOrOpen(articles_, QStringLiteral("ElementArt"), QStringLiteral("Code"))),
      lines(cloneOrOpen(composantes, QStringLiteral("ElementCompo"), QStringLiteral("OuvLig")))
{
}

dao::Recordset& WorkTables::subLines()
{
    if (!subLines_)
        subLines_ = cloneOrOpen(lines.get(), QStringLiteral("ElementCompo"), QStringLiteral("OuvLig"));
    return *subLines_;
}

} // namespace works
