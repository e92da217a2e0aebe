/*
 * Maps a document type code to its table, reservation task and conflicting tasks, with unknown
 * codes treated as FACCLI.
 */
#include "documents/engine/HeaderKinds.h"

HeaderKind headerKind(const QString& typeCode)
{
    if (typeCode == QLatin1String("DEVCLI"))
        return {typeCode, QStringLiteral("Devis"), 49, {49, 50, 51, 55, 52, 54, 53, 109}, true};
    const QString code = typeCode == QLatin1String("AVOIRCLI") ? typeCode : QStringLiteral("FACCLI");
    return {code, QStringLiteral("Facture"), 56, {56, 57, 58, 59}, false};
}
