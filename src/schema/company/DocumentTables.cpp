/*
 * Supplies the column layouts for document headers, lines and footers. The caller creates a named
 * TableDecl, passes it to one of these functions, and may add columns of its own afterwards, as
 * Devis() does. An eight-character Code ties the rows of a document together, and NumLig tells its
 * lines apart. No relation is declared here, so these functions do not ask the engine to enforce
 * that tie.
 */
#include "schema/company/DocumentTables.h"

namespace schema::company {

void addDocumentLineFields(TableDecl& t)
{
    t.text("Code", 8).isRequired();
    t.longInt("NumLig").isRequired();
    t.longInt("NumBuf");
    t.text("IdTranche", 2).zeroLength();
    t.text("IdSsTotal", 2).zeroLength();
    t.text("Type", 1).zeroLength();
    t.byte("NivTr");
    t.byte("NivOuv");
    t.text("Numerotation", 20).zeroLength();
    t.text("CodeElem", 20).zeroLength();
    t.boolean("NonEdit");
    t.boolean("SautLigne");
    t.boolean("SautPage");
    t.boolean("Variante");
    t.real("Qte");
    for (const char* prix : {"Deb", "FgF", "FgMO", "FgMat", "Fg", "Pr", "Ben", "coef", "Pv", "PvEuro",
                             "PvNet", "PvNetEuro"})
        t.real(QString::fromLatin1(prix));
    t.real("Temps");
    t.byte("Tva");
    t.text("Compte", 9).zeroLength();
    t.text("Unite", 3).zeroLength();
    t.text("FourSsTrait", 8).zeroLength();
    t.real("QteOrig");
    t.real("PvOrig");
    t.real("Avt");
    t.memo("Libelle").zeroLength();
    t.memo("Info").zeroLength();
    t.memo("FormuleMetre").zeroLength();
    t.memo("ResultatMetre").zeroLength();
    t.primaryKey("Code;NumLig");
    // Same fields as the primary key under a second name; the names differ, so problems() reports
    // no duplicate index.
    t.index("CodeNumLig", "Code;NumLig", true);
    t.index("TypeIdTr", "Code;Type;IdTranche");
    // Leading with Code and Type lets the engine find one document's lines of one type already in
    // NumLig order.
    t.index("TypeNumLig", "Code;Type;NumLig");
}

void addDocumentHeaderFields(TableDecl& t)
{
    t.text("Code", 8).isRequired();
    t.date("Date");
    t.text("CodeClient", 8).zeroLength();
    t.text("Civilite", 15).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("Interloc", 30).zeroLength();
    t.text("Adr", 50).zeroLength();
    t.text("AdrSuite", 50).zeroLength();
    t.text("CP", 15).zeroLength();
    t.text("Ville", 25).zeroLength();
    t.text("Tel", 20).zeroLength();
    t.text("Fax", 20).zeroLength();
    t.text("AdrTrav", 50).zeroLength();
    t.text("AdrSuiteTrav", 50).zeroLength();
    t.text("CPTrav", 15).zeroLength();
    t.text("VilleTrav", 25).zeroLength();
    t.date("DateTrav");
    t.memo("Sujet").zeroLength();
    t.text("Info", 30).zeroLength();
    t.text("InfoSuite", 30).zeroLength();
    t.boolean("CalculEuro");
    t.boolean("DossierEuro");
    t.memo("LettreEntete").zeroLength();
    t.memo("LettrePied").zeroLength();
    t.memo("note").zeroLength();
    t.text("CodeTvaElement", 3).zeroLength();
    t.text("ModReg", 4).zeroLength();
    t.boolean("Locked");
    // Rates run from 1 to 5 but the amounts below from 0 to 5, so HT0, HTNet0 and TVA0 have no
    // matching rate column. The two loops add 5 + 6 x 3 = 23 columns.
    for (int i = 1; i <= 5; ++i)
        t.real(QStringLiteral("Taux%1").arg(i));
    for (int i = 0; i <= 5; ++i) {
        t.real(QStringLiteral("HT%1").arg(i));
        t.real(QStringLiteral("HTNet%1").arg(i));
        t.real(QStringLiteral("TVA%1").arg(i));
    }
    // Variante is a Double here but a Boolean in the line table, so code handling both must not
    // treat the two alike.
    for (const char* total : {"TotalDeb", "TotalPR", "TotalPv", "TotalHT", "TotalHTNet", "TotalTVA",
                              "TvaReelle", "TotalTTC", "Variante", "Temps", "Actua", "Acompte",
                              "NetAPayer"})
        t.real(QString::fromLatin1(total));
    t.primaryKey("Code");
    t.index("Code", "Code", true);
}

void addDocumentFooterFields(TableDecl& t)
{
    t.text("Code", 8).isRequired();
    t.longInt("NumLig").isRequired();
    t.boolean("ChoixPC");
    t.text("Libelle", 50).zeroLength();
    t.real("PourCent");
    t.real("Montant");
    t.primaryKey("Code;NumLig");
    t.index("CodeNumLig", "Code;NumLig", true);
}

} // namespace schema::company
