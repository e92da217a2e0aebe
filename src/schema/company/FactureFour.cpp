#include "schema/Table.h"

namespace schema::company {

// Supplier invoice and credit-note headers; a credit note has `Avoir` set,
// `TVAEnc` when its VAT is declared on payment, `Escompte` a discount in %.
TableDecl FactureFour()
{
    TableDecl t(QStringLiteral("FactureFour"));
    t.text("Code", 8).isRequired();
    t.date("Date");
    t.text("CodeFou", 8).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("Info", 30).zeroLength();
    t.text("InfoSuite", 30).zeroLength();
    t.boolean("Avoir");
    t.boolean("CalculEuro");
    t.boolean("TVAEnc");
    t.real("Escompte");
    for (const char* total : {"TotalHT", "TotalTVA", "TotalTTC", "TotalNet"})
        t.real(QString::fromLatin1(total));
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("CodeFou", "CodeFou");
    return t;
}

} // namespace schema::company
