/*
 * Builds only the SQL text of the view; running it is the caller's part.
 */
#include "schema/company/TiersView.h"

namespace schema::company {

QString tiersViewStatement()
{
    // UNION ALL keeps a customer and a supplier with the same code as two rows, told apart by
    // `FamilleTiers`.
    return QStringLiteral("CREATE VIEW Tiers AS "
                          "SELECT Code, Nom, Fax, 'Client' AS FamilleTiers, Left(CP, 2) AS Secteur FROM Client "
                          "UNION ALL "
                          "SELECT Code, Nom, Fax, 'Fournisseur' AS FamilleTiers, Left(CP, 2) AS Secteur "
                          "FROM Fournisseur");
}

} // namespace schema::company
