/*
 * Fills a list definition for the single type code EXPORT, matched in any case; five fields
 * change, so buttons and other settings made earlier are kept.
 */
#include "lists/sql/ListeExports.h"

namespace lists {

void ListeExports(const QString& typeListe, DefListe& definition)
{
    if (typeListe.compare(QLatin1String("EXPORT"), Qt::CaseInsensitive) != 0)
        return;
    definition.typeListe = QStringLiteral("EXPORT");
    definition.table = QStringLiteral("EXPORT");
    definition.titre = QStringLiteral("Exports");
    definition.simple = true;
    definition.sqlDefaut =
        QStringLiteral("SELECT EXPORT.Nom,EXPORT.Table,EXPORT.TypeExport FROM EXPORT ORDER BY EXPORT.Nom;");
}

} // namespace lists
