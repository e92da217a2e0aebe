/*
 * Maps a document type code to its header, line and footer tables; blanks around the code and
 * letter case do not matter.
 */
#include "documents/engine/DocumentKind.h"

DocumentTables tablesDocument(const QString& typeDocument)
{
    if (typeDocument.trimmed().compare(QLatin1String("DEVCLI"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("DevisPoste"), true};
    return {QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("FacturePoste"), false};
}
