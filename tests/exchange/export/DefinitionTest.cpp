/*
 * Checks how export definitions are saved, reloaded and deleted in the Export table, and which
 * tables are offered for export. assureTableExport() comes before the first save, since it
 * provides the table that saveExport() and chargeExport() use. A definition is known by its name
 * whatever the case, and saving the same name again replaces it.
 */
#include "exchange/export/DefinitionExport.h"

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

#include "support/SchemaCompany.h"

#include <gtest/gtest.h>

namespace {

class DefinitionTest : public SchemaCompanyTest {
protected:
    DefinitionTest() : SchemaCompanyTest({}) {}
};

TEST_F(DefinitionTest, ASavedExportReloadsWithItsColumnsFilterAndSort)
{
    assureTableExport(*base);
    DefinitionExport def;
    // Saved as "tarifs", asked for as "Tarifs", read back as "TARIFS" and deleted as "tarifs": one
    // definition throughout.
    def.nom = QStringLiteral("tarifs");
    def.table = QStringLiteral("ElementArt");
    def.type = QLatin1Char('F');
    def.fichier = QStringLiteral("C:\\Export\\TARIFS.TXT");
    // The second column has a label, a length of 6 and a date format, so that each of the three is
    // seen to survive the reload.
    def.colonnes = {{"", "Code", 10, 15, ""}, {"", "Date", 8, 6, "JJMMAA"}};
    def.filtre = QStringLiteral("filter texts");
    def.tris = QStringLiteral("sort texts");
    saveExport(*base, def);
    // Saved again under the same name: replaced, not added.
    def.separateur = QStringLiteral(";");
    // The separator was changed between the saves, so finding ";" below proves that the second
    // version was kept.
    saveExport(*base, def);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Export")).toInt(), 1);

    DefinitionExport back;
    ASSERT_TRUE(chargeExport(*base, QStringLiteral("Tarifs"), back));
    EXPECT_EQ(back.nom, QStringLiteral("TARIFS"));
    EXPECT_EQ(back.type, QLatin1Char('F'));
    EXPECT_EQ(back.fichier, def.fichier);
    EXPECT_EQ(back.separateur, QStringLiteral(";"));
    ASSERT_EQ(back.colonnes.size(), 2);
    EXPECT_EQ(back.colonnes[1].libelle, QStringLiteral("Date"));
    EXPECT_EQ(back.colonnes[1].longueur, 6);
    EXPECT_EQ(back.colonnes[1].format, QStringLiteral("JJMMAA"));
    EXPECT_EQ(back.filtre, def.filtre);
    EXPECT_EQ(back.tris, def.tris);

    supprimeExport(*base, QStringLiteral("tarifs"));
    EXPECT_FALSE(chargeExport(*base, QStringLiteral("TARIFS"), back));
}

TEST_F(DefinitionTest, TheOlderLayoutIsReplacedAndTheCurrentOneKept)
{
    // Stands for the older layout, marked by its NomUtilise field. The first call below has to
    // replace this table before a definition can be saved.
    base->Execute(QStringLiteral("CREATE TABLE Export (Nom TEXT(30), NomUtilise TEXT(30))"));
    assureTableExport(*base);
    DefinitionExport def;
    def.nom = QStringLiteral("A");
    saveExport(*base, def);
    // Called again with A already saved: the current layout must be left alone, or the definition
    // would be lost.
    assureTableExport(*base);
    DefinitionExport back;
    EXPECT_TRUE(chargeExport(*base, QStringLiteral("A"), back));
    bool ancienne = false;
    const dao::TableDef t = base->TableDefs()[QStringLiteral("Export")];
    for (int i = 0; i < t.Fields().Count(); ++i)
        ancienne = ancienne || t.Fields()[i].Name() == QLatin1String("NomUtilise");
    EXPECT_FALSE(ancienne);
}

TEST_F(DefinitionTest, OnlyCaptionedTablesThatAreNotSystemOnesAreOffered)
{
    schema::TableDecl captioned(QStringLiteral("Chantier"));
    captioned.caption(QStringLiteral("Chantiers"));
    captioned.text(QStringLiteral("Code"), 8);
    schema::TableDecl system(QStringLiteral("SysDroits"));
    system.caption(QStringLiteral("Droits"));
    system.text(QStringLiteral("Code"), 8);
    for (const schema::TableDecl& t : {captioned, system})
        schema::createTable(*base, t);
    // Made by plain SQL and so without a caption. Of the three tables, Brouillon is left out for
    // that and SysDroits as a system table despite its caption, which leaves Chantier.
    base->Execute(QStringLiteral("CREATE TABLE Brouillon (Code TEXT(8))"));
    EXPECT_EQ(exportableTables(*base), QStringList{QStringLiteral("Chantier")});
}

} // namespace
