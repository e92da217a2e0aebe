/*
 * Holds the example company's suppliers, customers and employees as constant tables and writes
 * them as database rows. Suppliers and customers share one record type and one conversion,
 * partyRow, to which each writer adds the columns its own table needs before handing the row to
 * addRow. The code lists are read from the same tables, so they name exactly the parties that get
 * written. Customers have to be written before any document header, since writeHead looks them up
 * and copies their address and terms.
 */
#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleParties.h"
#include "utilities/example/ExampleRows.h"

#include "parties/records/CompteTiers.h"

namespace example {

namespace {

// A supplier or a customer. The texts are UTF-8 literals, and an empty one means the party has
// nothing in that column.
struct Party {
    const char* code;
    const char* civilite;
    const char* nom;
    const char* interloc;
    const char* adr;
    const char* cp;
    const char* ville;
    const char* tel;
    // One of the payment terms codes that writeTaxesAndTerms creates: CPT, 30J, 30FM, 45FM or
    // 3060. Nothing here checks it, so a new code has to be added there too.
    const char* modeReg;
};

// These are all firms, so the title stays empty and a contact is named instead. The code also goes
// into the supplier's account, which makes it more than a label.
const Party kSuppliers[] = {
    {"MATBAT", "", "Matériaux du Bocage", "M. Landrin", "Zone artisanale des Quatre Vents", "49300", "Cholet",
     "02 41 58 12 40", "30FM"},
    {"SANIDIS", "", "Sanitaire Distribution Ouest", "Mme Perrochon", "12 rue des Tanneurs", "44000", "Nantes",
     "02 40 73 55 18", "45FM"},
    {"ELECPRO", "", "Électro Pro Services", "M. Guibert", "5 avenue de la Gare", "85000", "La Roche-sur-Yon",
     "02 51 37 62 09", "30FM"},
    {"BOISNORD", "", "Bois et Panneaux du Layon", "M. Chauvat", "Route de Saumur", "49700", "Doué-en-Anjou",
     "02 41 59 20 33", "30J"},
    {"PEINTOU", "", "Couleurs et Façades", "Mme Thébault", "3 impasse des Lilas", "79000", "Niort",
     "05 49 24 71 16", "30FM"},
    {"LOCAMAT", "", "Loca'Chantier", "M. Rabiller", "Parc d'activités du Moulin", "49000", "Angers",
     "02 41 66 08 91", "CPT"},
};

// Fifteen private customers come first, with a title and no contact, then five organisations, with
// a contact and no title. Codes keep to eight letters at most, longer names being cut.
// ExampleInvoices.cpp spells out two of these codes for its deposit invoice and its credit note;
// changing one here alone makes writeHead refuse the document as having an unknown customer.
const Party kCustomers[] = {
    {"BERNIER", "Monsieur", "Bernier Alain", "", "14 rue des Acacias", "49300", "Cholet", "02 41 62 35 10", "CPT"},
    {"CAILLAUD", "Madame", "Caillaud Sophie", "", "8 chemin de la Forge", "49280", "La Séguinière",
     "02 41 56 71 44", "CPT"},
    {"DUPAS", "M. et Mme", "Dupas Michel", "", "La Grande Métairie", "49450", "Saint-Macaire-en-Mauges",
     "02 41 55 08 27", "30J"},
    {"FONTENEA", "Madame", "Fonteneau Claire", "", "27 avenue du Général Leclerc", "49000", "Angers",
     "02 41 87 23 65", "CPT"},
    {"GABORIT", "Monsieur", "Gaborit Jean-Luc", "", "3 place de l'Église", "85290", "Mortagne-sur-Sèvre",
     "02 51 65 40 12", "30J"},
    {"GRELLIER", "M. et Mme", "Grellier Patrick", "", "19 rue du Petit Anjou", "49120", "Chemillé-en-Anjou",
     "02 41 30 88 54", "3060"},
    {"HUMEAU", "Madame", "Humeau Nathalie", "", "5 allée des Tilleuls", "44190", "Clisson", "02 40 36 19 77",
     "CPT"},
    {"JOLLY", "Monsieur", "Jolly Bernard", "", "41 boulevard Gustave Richard", "49300", "Cholet",
     "02 41 62 90 03", "30J"},
    {"LEBRETON", "Monsieur", "Lebreton Thierry", "", "Le Bois Joubert", "49340", "Trémentines", "02 41 62 14 38",
     "CPT"},
    {"MERCERON", "Madame", "Merceron Isabelle", "", "12 rue Nationale", "79300", "Bressuire", "05 49 65 32 81",
     "30J"},
    {"OGER", "M. et Mme", "Oger Daniel", "", "6 rue des Vignes", "49290", "Chalonnes-sur-Loire",
     "02 41 78 45 60", "CPT"},
    {"PINEAU", "Monsieur", "Pineau Frédéric", "", "22 rue du Moulin à Vent", "85600", "Montaigu-Vendée",
     "02 51 94 27 36", "30J"},
    {"RAMBAUD", "Madame", "Rambaud Monique", "", "9 impasse des Hirondelles", "49600", "Beaupréau-en-Mauges",
     "02 41 63 52 19", "CPT"},
    {"SOURICE", "Monsieur", "Sourice Laurent", "", "33 route de Nantes", "49300", "Cholet", "02 41 71 66 82",
     "30FM"},
    {"TESSIER", "Madame", "Tessier Véronique", "", "2 rue de la Poste", "49510", "Jallais", "02 41 64 10 95",
     "CPT"},
    {"SCIMOUL", "", "SCI du Moulin Neuf", "M. Audouin, gérant", "18 rue Saint-Pierre", "49300", "Cholet",
     "02 41 58 77 02", "3060"},
    {"MAIRTIL", "", "Mairie de St-Hilaire-des-Bois", "Services techniques", "1 place de la Mairie", "49310",
     "Saint-Hilaire-des-Bois", "02 41 75 30 11", "45FM"},
    {"CABIMED", "", "Cabinet médical des Mauges", "Dr Landreau", "10 rue du Docteur Roux", "49600",
     "Beaupréau-en-Mauges", "02 41 63 88 40", "30J"},
    {"BOULVIN", "", "Boulangerie Vincendeau", "Mme Vincendeau", "4 place du Marché", "49280", "La Tessoualle",
     "02 41 56 32 67", "30FM"},
    {"HABITAT", "", "Habitat Choletais Gestion", "M. Brochard", "45 avenue Maudet", "49300", "Cholet",
     "02 41 49 60 00", "45FM"},
};

// Kept apart from Party because an employee is numbered rather than coded by letters, and has
// neither contact nor payment terms but a coutTrav of his own.
struct Employee {
    int code;
    const char* nom;
    const char* adr;
    const char* cp;
    const char* ville;
    const char* tel;
    double coutTrav;
};

// The numbers are written as they stand into the Code column, so each has to be different.
const Employee kEmployees[] = {
    {1, "Chéneau Didier", "7 rue des Mésanges", "49300", "Cholet", "06 12 48 30 75", 32.5},
    {2, "Moreau Kévin", "15 rue de la Chapelle", "49280", "La Séguinière", "06 71 25 94 18", 27.8},
    {3, "Baudry Sébastien", "La Croix Verte", "49450", "Saint-André-de-la-Marche", "06 33 80 16 42", 29.4},
    {4, "Coutant Julien", "2 allée des Peupliers", "49340", "Nuaillé", "06 58 02 67 31", 26.1},
    {5, "Rousseau Lucas", "11 rue Saint-Martin", "49300", "Cholet", "07 81 44 29 63", 19.6},
};

// The keys are the column names that Fournisseur and Client have in common; a column found in only
// one of them belongs in that table's writer. Each call builds a new map, so what a writer inserts
// for one party does not reach the next.
QVariantMap partyRow(const Party& p)
{
    return {{QStringLiteral("Code"), QString::fromUtf8(p.code)},
            {QStringLiteral("Civilite"), QString::fromUtf8(p.civilite)},
            {QStringLiteral("Nom"), QString::fromUtf8(p.nom)},
            {QStringLiteral("Interloc"), QString::fromUtf8(p.interloc)},
            {QStringLiteral("Adr"), QString::fromUtf8(p.adr)},
            {QStringLiteral("CP"), QString::fromUtf8(p.cp)},
            {QStringLiteral("Ville"), QString::fromUtf8(p.ville)},
            {QStringLiteral("Tel"), QString::fromUtf8(p.tel)},
            {QStringLiteral("ModeReg"), QString::fromUtf8(p.modeReg)}};
}

} // namespace

// The codes come in table order, so a caller that picks by position gets other suppliers if the
// table is rearranged.
QStringList supplierCodes()
{
    QStringList codes;
    for (const Party& p : kSuppliers)
        codes << QString::fromUtf8(p.code);
    return codes;
}

// Same order as kCustomers, private customers before organisations; a customer added to the table
// appears here without further change.
QStringList customerCodes()
{
    QStringList codes;
    for (const Party& p : kCustomers)
        codes << QString::fromUtf8(p.code);
    return codes;
}

void writeSuppliers()
{
    for (const Party& p : kSuppliers) {
        QVariantMap row = partyRow(p);
        // The account is built from the root 401 and the supplier's code, where customers take the
        // root 411.
        row.insert(QStringLiteral("Compte"), CompteTiers(QStringLiteral("401"), QString::fromUtf8(p.code)));
        addRow(QStringLiteral("Fournisseur"), row);
    }
}

// Adds to the common columns a country, an account and the euro flag. The ModeReg written here is
// what writeHead later copies into the customer's estimates and invoices.
void writeCustomers()
{
    for (const Party& p : kCustomers) {
        QVariantMap row = partyRow(p);
        row.insert(QStringLiteral("Pays"), QStringLiteral("France"));
        row.insert(QStringLiteral("Compte"), CompteTiers(QStringLiteral("411"), QString::fromUtf8(p.code)));
        // The company works in euros: so do its customers' documents.
        row.insert(QStringLiteral("CalculEuro"), true);
        addRow(QStringLiteral("Client"), row);
    }
}

// Builds its rows directly, since partyRow only takes a Party. Code and CoutTrav go in as numbers,
// the other columns as text.
void writeEmployees()
{
    for (const Employee& e : kEmployees)
        addRow(QStringLiteral("Salarie"), {{QStringLiteral("Code"), e.code},
                                           {QStringLiteral("Nom"), QString::fromUtf8(e.nom)},
                                           {QStringLiteral("Adr"), QString::fromUtf8(e.adr)},
                                           {QStringLiteral("CP"), QString::fromUtf8(e.cp)},
                                           {QStringLiteral("Ville"), QString::fromUtf8(e.ville)},
                                           {QStringLiteral("Pays"), QStringLiteral("France")},
                                           {QStringLiteral("Tel"), QString::fromUtf8(e.tel)},
                                           {QStringLiteral("CoutTrav"), e.coutTrav}});
}

} // namespace example
