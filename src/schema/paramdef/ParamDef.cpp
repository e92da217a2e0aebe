/*
 * Declares table ParamDef and fills it from a constant array, so the predefined parameters live in
 * code. ParamDef() first sets out the fields and keys, then turns each array entry into one row.
 * The entry's position supplies the ID, the other values are copied or fixed, and the finished
 * declaration holds both structure and content.
 */
#include "schema/Table.h"

namespace schema::paramdef {

namespace {

// One entry as UTF-8 literals, converted to QString when the row is built. The texts have to fit
// the fields that receive them: 20 characters for `code`, 50 for `name` and `table`, 100 for
// `format`.
struct Parameter {
    const char* code;
    const char* name;
    int type; // 0 text, 1 number, 2 date, 3 choice, 4 account
    const char* format;
    // Goes into ListeTable; empty where the parameter is tied to no table, as for the dates.
    const char* table;
};

// In ID order, from 1.
const Parameter kParameters[] = {
    {"DateJour", "Date", 2, "JMA", ""},
    {"DateDeb", "Date Début", 2, "JMA", ""},
    {"DateFin", "Date Fin", 2, "JMA", ""},
    {"Cpt", "Compte", 4, "F", ""},
    {"CptExp", "Compte Export", 4, "F", ""},
    {"Lib", "Libellé", 0, "20;m", ""},
    {"Nom", "Nom", 0, "20;m", ""},
    {"Civil", "Civilité", 0, "15;m", ""},
    {"Interloc", "Interlocuteur", 0, "20;m", ""},
    {"Adr", "Adresse", 0, "20;m", ""},
    {"AdrCP", "Code postal", 0, "15;m", ""},
    {"AdrVille", "Ville", 0, "20;m", ""},
    {"AdrTel", "Téléphone", 0, "20;m", ""},
    {"AdrFax", "Télécopie", 0, "20;m", ""},
    {"Qte", "Quantité", 1, "6.4;G;B", ""},
    {"Px", "Prix", 1, "8.4;G;B", ""},
    {"Mt", "Montant", 1, "11.4;G;B", ""},
    {"FamCode", "Code Famille", 0, "16;M;R;S", ""},
    {"FamCode1", "Premier Code Famille", 0, "16;M;R;S", ""},
    {"FamCode2", "Dernier Code Famille", 0, "16;M;R;S", ""},
    {"ModReg", "Mode de règlement", 0, "4;M;R;S", ""},
    {"ArtCode", "Code Article", 0, "20;M;R;S", "ElementArt"},
    {"ArtCode1", "Premier Code Article", 0, "20;M;R;S", "ElementArt"},
    {"ArtCode2", "Dernier Code Article", 0, "20;M;R;S", "ElementArt"},
    {"ArtType", "Type Article", 3, "&Fourniture;&Main d'oeuvre;M&atériel;#F", "ElementArt"},
    {"OuvCode", "Code Ouvrage", 0, "20;M;R;S", "ElementOuv"},
    {"OuvCode1", "Premier Code Ouvrage", 0, "20;M;R;S", "ElementOuv"},
    {"OuvCode2", "Dernier Code Ouvrage", 0, "20;M;R;S", "ElementOuv"},
    {"CliCode", "Code Client", 0, "8;M;R;S", "Client"},
    {"CliCode1", "Premier Code Client", 0, "8;M;R;S", "Client"},
    {"CliCode2", "Dernier Code Client", 0, "8;M;R;S", "Client"},
    {"FourCode", "Code Fournisseur", 0, "8;M;R;S", "Fournisseur"},
    {"FourCode1", "Premier Code Fournisseur", 0, "8;M;R;S", "Fournisseur"},
    {"FourCode2", "Dernier Code Fournisseur", 0, "8;M;R;S", "Fournisseur"},
    {"SalCode", "Code Salarié", 1, "4;G;M;B;>0;R", "Salarie"},
    {"SalCode1", "Premier Code Salarié", 1, "4;G;M;B;>0;R", "Salarie"},
    {"SalCode2", "Dernier Code Salarié", 1, "4;G;M;B;>0;R", "Salarie"},
    {"DevCode", "Code Devis", 0, "8;M;R;S", "Devis"},
    {"DevCode1", "Premier Code Devis", 0, "8;M;R;S", "Devis"},
    {"DevCode2", "Dernier Code Devis", 0, "8;M;R;S", "Devis"},
    {"FacCode", "Code Facture", 0, "8;M;R;S", "Facture"},
    {"FacCode1", "Premier Code Facture", 0, "8;M;R;S", "Facture"},
    {"FacCode2", "Dernier Code Facture", 0, "8;M;R;S", "Facture"},
    {"CmdCode", "Code Commande", 0, "8;M;R;S", "CmdFou"},
    {"CmdCode1", "Premier Code Commande", 0, "8;M;R;S", "CmdFou"},
    {"CmdCode2", "Dernier Code Commande", 0, "8;M;R;S", "CmdFou"},
    {"FacFCode", "Code Fac. Four.", 0, "8;M;R;S", "FactureFour"},
    {"FacFCode1", "Premier Code Fac. Four.", 0, "8;M;R;S", "FactureFour"},
    {"FacFCode2", "Dernier Code Fac. Four.", 0, "8;M;R;S", "FactureFour"},
};

} // namespace

// What the query parameters dialog knows of a parameter by its name.
TableDecl ParamDef()
{
    // The rows below address these fields by name, so renaming a field here means changing its key
    // there as well.
    TableDecl t(QStringLiteral("ParamDef"));
    // A plain number and not a counter, because the rows bring their own IDs.
    t.longInt("ID");
    t.text("Code", 20).isRequired();
    t.text("Nom", 50).zeroLength();
    t.integer("TypeChamp");
    t.text("Format", 100).zeroLength();
    t.text("ListeType", 20).zeroLength();
    t.text("ListeTable", 50).zeroLength();
    t.memo("ListeSqlDef").zeroLength();
    t.boolean("Système");
    t.primaryKey("ID");
    t.index("Code", "Code", true);
    // Incremented before use, so DateJour gets 1 and DateDeb 2. An entry inserted in the middle of
    // the array shifts the ID of each one after it; one appended at the end leaves the existing
    // IDs alone.
    int id = 0;
    // For example the 22nd entry, ArtCode, becomes ID 22 with TypeChamp 0, Format "20;M;R;S" and
    // ListeTable "ElementArt". ListeType, ListeSqlDef and Système do not come from the array and
    // are the same in each row.
    for (const Parameter& p : kParameters)
        t.row({{QStringLiteral("ID"), ++id},
               {QStringLiteral("Code"), QString::fromUtf8(p.code)},
               {QStringLiteral("Nom"), QString::fromUtf8(p.name)},
               {QStringLiteral("TypeChamp"), p.type},
               {QStringLiteral("Format"), QString::fromUtf8(p.format)},
               {QStringLiteral("ListeType"), QString()},
               {QStringLiteral("ListeTable"), QString::fromUtf8(p.table)},
               {QStringLiteral("ListeSqlDef"), QStringLiteral(" ")},
               {QStringLiteral("Système"), false}});
    return t;
}

} // namespace schema::paramdef
