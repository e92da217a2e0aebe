/*
 * Looks for an article's code in the tables that may refer to it, one after the other, and stops
 * at the first hit.
 */
#include "library/articlerecord/ArticleUtilise.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

bool ArticleUtilise(dao::Database& base, const QString& code)
{
    const std::pair<const char*, const char*> uses[] = {{"ElementCompo", "CodeCompo"}, {"DevisLigne", "CodeElem"},
                                                        {"FactureLigne", "CodeElem"},  {"CmdFouLigne", "CodeElem"},
                                                        {"FactureFourLigne", "CodeElem"}};
    // The list of tables is refreshed first, since `Contains` below decides which tables are
    // queried.
    base.TableDefs().Refresh();
    for (const auto& [table, field] : uses) {
        const QString name = QString::fromLatin1(table);
        // A company without the table has nothing there.
        if (!base.TableDefs().Contains(name))
            continue;
        // One row is enough to answer. The code is appended after `arg`, so a `%1` inside it is
        // not taken for a placeholder.
        auto rs = base.OpenRecordset(QStringLiteral("SELECT TOP 1 [%1] FROM [%2] WHERE [%1] = ").arg(
                                         QString::fromLatin1(field), name)
                                         + sqlText(code),
                                     dao::dbOpenSnapshot);
        if (!rs->Eof())
            return true;
    }
    return false;
}
