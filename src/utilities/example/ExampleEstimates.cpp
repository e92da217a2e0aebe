/*
 * Writes the example's customer estimates from a fixed table. Each entry goes through the same
 * path: its head is stored first, a DocumentWriter then opens that head by code, lays out the
 * sections and lines, and saves the body with the footer choice. The table holds no total computed
 * by hand; quantities and choices go in, and the document engines work out the amounts. A refusal
 * along the way ends the whole run, not just the one estimate.
 */
#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleHeads.h"

namespace example {

namespace {

// One estimate as typed in. The texts are plain literals decoded in writeEstimates: codes as
// Latin-1, subject and address as UTF-8, so accents belong only in the latter.
struct Estimate {
    const char* code;
    QDate date;
    // Passed to the head as text. The loop below treats each state alike: a "5" gets its lines and
    // totals just as a "0" does.
    const char* etat; // 0 en cours, 1 envoyé, 2 relancé, 3 accepté, 4 refusé, 5 facturé
    const char* client;
    const char* sujet;
    const char* adrTrav;
    const char* cpTrav;
    const char* villeTrav;
    std::vector<BodyPart> parts;
    // Left empty, it adds no discount, deposit or typed total. A typed total is a target, not a
    // promise: for 4850 the writer tries 4850, 4849, 4851, 4848 and so on, down to 4810 and up to
    // 4889, keeps the first one the rounded prices reach, and refuses the document if none fits.
    FooterChoice pied;
};

// Twelve estimates of an autumn, in every state, from a shower room to an
// extension: works of the library, a few articles and free lines, options,
// a footer discount, a deposit and a total typed by the contractor.
const std::vector<Estimate>& estimates()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Codes must be unique, since the writer finds its document by code alone.
    static const std::vector<Estimate> list = {
        {"DV26001", QDate(2026, 9, 7), "5", "BERNIER", "Rénovation de la salle d'eau de l'étage", "", "", "",
         {{1, "Dépose", {{"ODEMCAR", 6.5}, {"ODEMCL", 4}, {"LBENNE8", 1}}},
          {1, "Plomberie et sanitaires", {{"OSDB", 1}, {"SECHE500", 1, true}}},
          {1, "Revêtements", {{"OFAIENCE", 18.5}, {"OCARSOL", 6.5}}}},
         {}},
        {"DV26002", QDate(2026, 9, 14), "3", "GRELLIER", "Extension de la maison : séjour de 24 m² sur terre-plein",
         "19 rue du Petit Anjou", "49120", "Chemillé-en-Anjou",
         {{1, "Gros œuvre", {}},
          {2, "Terrassement et fondations", {{"OTERR", 8}, {"OFOND", 22}}},
          {2, "Maçonnerie", {{"ODALLE", 24}, {"OPARPA", 48}, {"OCHAIN", 22}, {"OLINT", 2}}},
          {1, "Second œuvre", {}},
          {2, "Isolation et plâtrerie", {{"ODOUB", 45}, {"OPLAF", 24}}},
          {2, "Électricité", {{"OPC", 6}, {"OPL", 3}}},
          {1, "Finitions", {{"OPEINT", 70}, {"OCARSOL", 24}}},
          {1, "Option : enduit de façade", {{"OENDUIT", 52, true}}}},
         discount(3, "Remise commerciale 3 %", 5830)},
        {"DV26003", QDate(2026, 9, 21), "1", "FONTENEA", "Aménagement des combles en chambre", "", "", "",
         {{1, "Isolation", {{"OISOCOM", 45}}},
          {1, "Cloisons et menuiseries", {{"OCLOISON", 30}, {"OPORTE", 2}}},
          {1, "Électricité", {{"OPC", 4}, {"OPL", 2}}},
          {1, "Peinture", {{"OPEINT", 90}}}},
         typedTotal(4850)},
        {"DV26004", QDate(2026, 9, 28), "2", "MAIRTIL", "Réfection des sanitaires de l'école élémentaire",
         "Rue des Écoles", "49310", "Saint-Hilaire-des-Bois",
         {{1, "Démolition", {{"ODEMCAR", 15}, {"LBENNE8", 1}}},
          {1, "Sanitaires", {}},
          {2, "Sanitaires filles", {{"OWC", 2}, {"OLAVABO", 1}}},
          {2, "Sanitaires garçons", {{"OWC", 1}, {"OLAVABO", 1}}},
          {1, "Carrelage et faïence", {{"OCARSOL", 15}, {"OFAIENCE", 30}}}},
         {}},
        {"DV26005", QDate(2026, 10, 5), "4", "SCIMOUL", "Ravalement de la façade sur rue", "7 place du Marché",
         "49300", "Cholet",
         {{1, "Installation de chantier", {{"LECHAF", 180}}},
          {1, "Façade", {{"OENDUIT", 160}}},
          {1, "Option : mise en peinture des volets",
           {{nullptr, 12, true, "Volet battant bois, ponçage et deux couches de lasure", 95}}}},
         {}},
        {"DV26006", QDate(2026, 10, 12), "0", "CABIMED", "Création d'un deuxième cabinet de consultation",
         "2 rue du Docteur Roux", "49600", "Beaupréau-en-Mauges",
         {{1, "Cloisonnement", {{"OCLOISON", 22}, {"OPORTE", 1}}},
          {1, "Électricité", {{"OPC", 5}, {"OPL", 2}}},
          {1, "Sols et peinture", {{"OSTRAT", 16}, {"OPEINT", 55}}}},
         {}},
        {"DV26007", QDate(2026, 10, 12), "5", "JOLLY", "Remplacement des fenêtres du rez-de-chaussée", "", "", "",
         {{1, "Menuiseries", {{"OFENETRE", 6}}},
          {1, "Divers",
           {{nullptr, 1, false, "Évacuation des anciennes menuiseries en déchetterie agréée", 120}}}},
         {}},
        {"DV26008", QDate(2026, 10, 19), "3", "HUMEAU", "Pose de parquet stratifié dans les chambres", "", "", "",
         {{1, "Préparation",
           {{nullptr, 1, false, "Déplacement et protection du mobilier, remise en place en fin de chantier", 180}}},
          {1, "Revêtement de sol", {{"OSTRAT", 38}}}},
         {}},
        {"DV26009", QDate(2026, 10, 26), "1", "BOULVIN", "Mise aux normes de l'installation électrique du fournil",
         "15 rue Nationale", "49280", "La Tessoualle",
         {{1, "Tableau", {{"OTABL", 1}}}, {1, "Prises et éclairage", {{"OPC", 8}, {"OPL", 4}}}},
         {}},
        {"DV26010", QDate(2026, 11, 2), "2", "OGER", "Ouverture du mur porteur entre cuisine et séjour", "", "", "",
         {{1, "Ouverture", {{"OLINT", 1}, {"MOMAN", 4}, {"LBENNE8", 1}}}, {1, "Reprises", {{"OPEINT", 12}}}},
         {}},
        {"DV26011", QDate(2026, 11, 16), "4", "TESSIER", "Dallage béton du garage", "", "", "",
         {{1, "Terrassement", {{"OTERR", 4}}}, {1, "Dallage", {{"ODALLE", 30}}}},
         {}},
        {"DV26012", QDate(2026, 11, 30), "0", "HABITAT", "Remise en état du logement n° 12 après départ du locataire",
         "Résidence les Mauges, 4 allée des Cèdres", "49300", "Cholet",
         {{1, "Séjour", {{"OPEINT", 60}}},
          {1, "Cuisine", {{"OFAIENCE", 6}, {"OPC", 2}}},
          {1, "Salle de bains", {{"OWC", 1}, {"OLAVABO", 1}}}},
         discount(5, "Remise accord-cadre bailleur 5 %")},
    };
    return list;
}

} // namespace

void writeEstimates()
{
    for (const Estimate& e : estimates()) {
        const QString code = QString::fromLatin1(e.code);
        DocumentHead head;
        head.code = code;
        head.date = e.date;
        head.client = QString::fromLatin1(e.client);
        head.etat = QString::fromLatin1(e.etat);
        head.sujet = QString::fromUtf8(e.sujet);
        head.adrTrav = QString::fromUtf8(e.adrTrav);
        head.cpTrav = QString::fromUtf8(e.cpTrav);
        head.villeTrav = QString::fromUtf8(e.villeTrav);
        // Has to come before the writer, whose constructor looks the head up by code and refuses
        // an unknown document.
        writeHead(QStringLiteral("Devis"), head);
        // One writer for each estimate, as it holds a single open body. The type must lead to the
        // same head table as the one just written.
        DocumentWriter writer(QStringLiteral("DEVCLI"), code);
        writer.add(e.parts);
        // Comes after all the lines: the body's totals feed the footer, and a typed total then
        // reworks the stored prices.
        writer.save(e.pied);
    }
}

} // namespace example
