/*
 * Reads the layouts of one edition type from the "Param" table through its "TypNum" index, giving
 * each a display line such as " 3. Devis". A missing database, an empty type or a runtime error
 * gives an empty list.
 */
#include "printing/layoutchoice/LayoutLines.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace printing {

QList<LayoutLine> layoutLines(dao::Database* db, const QString& type)
{
    QList<LayoutLine> lines;
    if (!db || type.isEmpty())
        return lines;
    try {
        // Seek works on a table-type recordset and needs its index set first.
        auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        // Lands on the type's first record numbered 0 or more; index order then keeps the type's
        // records together.
        rs->Seek(QStringLiteral(">="), {type, 0});
        if (rs->NoMatch())
            return lines;
        for (; !rs->Eof(); rs->MoveNext()) {
            // The first record of another type ends the run, so the rest of the table is not read.
            if (rs->Fields(QStringLiteral("TypParam")).Value().toString().compare(type, Qt::CaseInsensitive) != 0)
                break;
            const int number = rs->Fields(QStringLiteral("NumParam")).Value().toInt();
            lines << LayoutLine{number, QStringLiteral(" %1. %2").arg(number).arg(
                                            rs->Fields(QStringLiteral("NomParam")).Value().toString())};
        }
    } catch (const runtime::RuntimeError&) {
        // The dialog then offers no layout, and "Valider" stays disabled.
        lines.clear();
    }
    return lines;
}

} // namespace printing
