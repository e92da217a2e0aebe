#include "schema/Table.h"

namespace schema::company {

// Settings of the link with the accounting program: one row.
TableDecl DefSteCompta()
{
    TableDecl t(QStringLiteral("DefSteCompta"));
    t.text("TypeFicTrans", 1).zeroLength();
    t.text("Rep", 255).zeroLength();
    t.text("Soc", 8).zeroLength();
    t.text("NumSoc", 2).zeroLength();
    t.text("JalAchat", 5).zeroLength();
    t.text("JalVente", 5).zeroLength();
    // Accounts have nine characters, roots fewer.
    for (const char* account : {"CompteF", "CompteAchatF", "CompteMO", "CompteMat", "CompteRP",
                                "CompteMP", "CompteRG", "RacineTvaRG", "ComptePC", "CompteGC"})
        t.text(QString::fromLatin1(account), 9).zeroLength();
    t.date("datederntrans");
    return t;
}

} // namespace schema::company
