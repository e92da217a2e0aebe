/*
 * Copies the rows of one layout table into another as they are. The blocks are not decoded, so
 * each keeps the format that its copied version number describes.
 */
#include "printing/layouts/LayoutCopy.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "printing/layouts/LayoutData.h"

namespace printing {

void copyLayouts(dao::Database& source, dao::Database& target)
{
    auto from = source.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    dao::Transaction transaction(target);
    target.Execute(QStringLiteral("DELETE FROM Param"));
    auto to = target.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    for (; !from->Eof(); from->MoveNext()) {
        to->AddNew();
        for (const char* name : {"TypParam", "NumParam", "NomParam", "Version", "Modifiable"})
            to->Fields(QString::fromLatin1(name)).SetValue(from->Fields(QString::fromLatin1(name)).Value());
        dao::Field data = to->Fields(QStringLiteral("Data"));
        // The bytes are written between AddNew and Update, while the new row is still being
        // edited; the scratch file of the load is gone before that of the store is made.
        storeLayoutData(data, loadLayoutData(from->Fields(QStringLiteral("Data"))));
        to->Update();
    }
    to->Close();
    transaction.Commit();
}

} // namespace printing
