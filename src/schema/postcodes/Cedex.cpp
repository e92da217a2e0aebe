#include "schema/Table.h"

namespace schema::postcodes {

namespace {

// A few towns of several départements: what tests and a build without the
// postcode list get; the delivered file holds the whole list.
const char* const kTowns[][2] = {
    {"06000", "Nice"},           {"13001", "Marseille"},     {"13090", "Aix-en-Provence"},
    {"14000", "Caen"},           {"17000", "La Rochelle"},   {"21000", "Dijon"},
    {"22000", "Saint-Brieuc"},   {"29200", "Brest"},         {"31000", "Toulouse"},
    {"33000", "Bordeaux"},       {"35000", "Rennes"},        {"35400", "Saint-Malo"},
    {"37000", "Tours"},          {"38000", "Grenoble"},      {"42000", "Saint-Étienne"},
    {"44000", "Nantes"},         {"44400", "Rezé"},          {"44600", "Saint-Nazaire"},
    {"44800", "Saint-Herblain"}, {"45000", "Orléans"},       {"49000", "Angers"},        {"49300", "Cholet"},
    {"51100", "Reims"},          {"54000", "Nancy"},         {"57000", "Metz"},
    {"59000", "Lille"},          {"63000", "Clermont-Ferrand"}, {"64000", "Pau"},
    {"64100", "Bayonne"},        {"67000", "Strasbourg"},    {"69001", "Lyon"},
    {"72000", "Le Mans"},        {"75001", "Paris"},         {"75008", "Paris"},
    {"75015", "Paris"},          {"76000", "Rouen"},         {"86000", "Poitiers"},
    {"87000", "Limoges"},
};

} // namespace

// Postcodes and their towns; one postcode may serve several towns and one
// town several postcodes, so no key is unique.
TableDecl Cedex()
{
    TableDecl t(QStringLiteral("Cedex"));
    t.text("CP", 10).zeroLength().caption(QStringLiteral("Code postal"));
    t.text("Ville", 30).zeroLength().caption(QStringLiteral("Ville"));
    t.index("CP", "CP");
    t.index("Ville", "Ville");
    t.index("CPVille", "CP;Ville");
    for (const auto& town : kTowns)
        t.row({{QStringLiteral("CP"), QString::fromUtf8(town[0])}, {QStringLiteral("Ville"), QString::fromUtf8(town[1])}});
    return t;
}

} // namespace schema::postcodes
