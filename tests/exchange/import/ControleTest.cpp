/*
 * Runs ControleDefinition over a table of edits, each made to its own copy of one starting
 * definition and catalogue, and compares the message it returns. An empty string means the
 * definition is accepted. The starting point has no position on its mandatory line, so cases aimed
 * at a later check give it one first.
 */
#include "ImportFixture.h"

#include "exchange/import/ControleDefinition.h"

namespace {

class ControleTest : public ImportTest {};

TEST_F(ControleTest, FirstFaultIsReported)
{
    DefinitionImport def;
    def.libelle = "Essai";
    def.modele = 1;
    def.chemin = "/tmp/a.txt";
    def.type = TypeFichier::Fixe;
    def.longEnrg = "20";
    // The local base is the catalogue and hides the fixture's database of the same name, hence
    // this->base.
    const CatalogueImport base = chargeCatalogue(*this->base, 1);
    const QString code = base.lignes[0].designation;
    const QString label = base.lignes[1].designation;

    struct Case {
        std::function<void(DefinitionImport&, CatalogueImport&)> change;
        QString message;
    };
    const QList<Case> cases = {
        {[](DefinitionImport&, CatalogueImport& c) { c.lignes[0].position = "1"; }, QString()},
        {[](DefinitionImport& d, CatalogueImport&) { d.libelle.clear(); },
         "!#Ce champ doit obligatoirement être renseigné !"},
        {[](DefinitionImport& d, CatalogueImport&) { d.longEnrg.clear(); }, "!#La saisie de ce champ est obligatoire."},
        {[](DefinitionImport&, CatalogueImport&) {}, "!#La rubrique " + code + " est obligatoire !"},
        {[](DefinitionImport&, CatalogueImport& c) {
             c.lignes[0].position = "1";
             c.lignes[1].longueur = 5;
         },
         "!#Pour saisir des informations, la position doit être renseignée !@(Rubrique " + label + ")"},
        {[](DefinitionImport&, CatalogueImport& c) { c.lignes[0].position = "21"; },
         "!#La position de la rubrique " + code + " est supérieure @à la longueur de l'enregistrement !"},
        {[](DefinitionImport&, CatalogueImport& c) {
             // Position 1 fits the record of 20, which leaves the length of 30 as the only fault.
             c.lignes[0].position = "1";
             c.lignes[0].longueur = 30;
         },
         "!#La longueur de la rubrique " + code + " est supérieure @à la longueur de l'enregistrement !"},
        {[](DefinitionImport& d, CatalogueImport& c) {
             // For dBASE the position holds a field name, looked up in the list passed below.
             d.type = TypeFichier::DBase;
             c.lignes[0].position = "REF";
         },
         "!#Champ inconnu (Rubrique " + code + ") !"},
        {[](DefinitionImport& d, CatalogueImport& c) {
             // Lower case "code" must match the field CODE.
             d.type = TypeFichier::DBase;
             c.lignes[0].position = "code";
         },
         QString()},
    };
    for (int i = 0; i < cases.size(); ++i) {
        DefinitionImport d = def;
        CatalogueImport c = base;
        cases[i].change(d, c);
        EXPECT_EQ(ControleDefinition(d, c, {"CODE", "LIB"}), cases[i].message) << "case " << i;
    }
    // A model without mandatory lines and nothing filled.
    DefinitionImport tariff = def;
    CatalogueImport none = base;
    // With no line mandatory, the check for a wholly empty definition is reached.
    for (LigneImport& l : none.lignes)
        l.obligatoire = false;
    EXPECT_EQ(ControleDefinition(tariff, none, {}), QStringLiteral("!#Aucune ligne d'import n'a été définie !"));
}

} // namespace
