#include "schema/Table.h"

namespace schema::company {

// VAT codes 0 to 5 with their rate and accounts; code 0 ("Aucun") is the
// first row and is added by the VAT list when the table is empty.
TableDecl Tva()
{
    TableDecl t(QStringLiteral("Tva"));
    t.integer("Code").isRequired().caption("Code");
    t.real("Taux").caption("Taux");
    for (const char* account : {"CompteTvaCol", "CompteTvaDed", "CompteTvaEncCol", "CompteTvaEncDed",
                                "CompteVenteF", "CompteAchatF", "CompteMO", "CompteMat"})
        t.text(QString::fromLatin1(account), 9).zeroLength();
    t.memo("Note").zeroLength();
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
