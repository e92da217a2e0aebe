/*
 * Deletes the tables whose names carry the temporary prefix, in a given database or in the open
 * company one.
 */
#include "utilities/reorganisation/TemporaryTables.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

namespace reorg {

void EffaceTablesTemporaires(dao::Database& base)
{
    // Names are gathered before anything is deleted: deleting inside the indexed loop would shift
    // the later tables and skip some.
    QStringList names;
    dao::TableDefs tables = base.TableDefs();
    tables.Refresh();
    for (int i = 0; i < tables.Count(); ++i)
        if (tables[i].Name().startsWith(QLatin1String("TMP"), Qt::CaseInsensitive))
            names << tables[i].Name();
    for (const QString& name : names) {
        try {
            tables.Delete(name);
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != dao::err::ItemNotFound)
                throw;
        }
    }
}

void EffaceTablesTemporaires()
{
    if (auto base = companyDatabase())
        EffaceTablesTemporaires(*base);
}

} // namespace reorg
