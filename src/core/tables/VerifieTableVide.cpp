#include "core/tables/VerifieTableVide.h"

#include "core/messages/AfficheMessage.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

bool VerifieTableVide(dao::Recordset* rs, const QString& titre)
{
    bool empty = true;
    try {
        empty = !rs || rs->RecordCount() == 0;
    } catch (const runtime::RuntimeError&) {
        // A table that cannot be read has nothing to show: as empty.
        empty = true;
    }
    if (empty && !titre.isEmpty())
        AfficheMessage(QStringLiteral("i#La table est vide.@Aucun traitement n'est possible"), titre);
    return empty;
}
