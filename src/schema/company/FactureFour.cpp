#include "schema/Table.h"

namespace schema::company {

// Supplier invoice and credit-note headers; a credit note has `Avoir` set,
// `TVAEnc` when its VAT is declared on payment, `Escompte` a discount in %,
// `TransCompta` once transferred to accounting.
TableDecl FactureFour()
{
    TableDecl t(QStringLiteral("FactureFour"));
    t.text("Code", 8).isRequired();
    t.date("Date");
    t.text("CodeFou", 8).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("Info", 40).zeroLength();
    t.text("InfoSuite", 40).zeroLength();
    t.boolean("Avoir");
    t.text("Reference", 20).zeroLength();
    t.boolean("CalculEuro");
    t.boolean("TVAEnc");
    t.real("Escompte");
    for (const char* total : {"TotalHT", "TotalTVA", "TotalTTC", "TotalNet"})
        t.real(QString::fromLatin1(total));
    t.real("NetAPayer");
    t.text("ModeReg", 4).zeroLength();
    t.boolean("EcheanceCreeDansFinanc");
    t.memo("note").zeroLength();
    t.boolean("TransCompta");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("CodeFou", "CodeFou");
    return t;
}

} // namespace schema::company
