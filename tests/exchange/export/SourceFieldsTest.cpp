/*
 * Checks what an export needs around its lines: the fields a table offers, the query that joins a
 * second table, the copy into another database and the making of a missing folder. The tests work
 * on a real company database from SchemaCompanyTest, with articles and their families.
 * champsSource supplies the captions through which a stored selection is tied back to fields, and
 * joinedQuery or requeteExport supplies the SQL that is then run. Results are judged by the rows
 * and counts that come back.
 */
#include "exchange/export/ChampsSource.h"
#include "exchange/export/ControlesExport.h"
#include "exchange/export/ExportBase.h"
#include "exchange/export/LignesExport.h"
#include "exchange/export/JoinedQuery.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

#include "support/SchemaCompany.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Both tables are created because the join test filters articles by a field of their family.
class SourceFieldsTest : public SchemaCompanyTest {
protected:
    SourceFieldsTest() : SchemaCompanyTest({"ElementArt", "FamilleArticle"}) {}
};

TEST_F(SourceFieldsTest, FieldsComeWithCaptionLengthAndFormatAndTheirCaptionsLeadBack)
{
    const QList<ExportFieldColumn> champs = champsSource(*base, QStringLiteral("ElementArt"));
    // Looks a field up by its exact name and returns a copy. A missing name is reported and gives
    // a blank column, so the test goes on to its other checks instead of crashing.
    auto champ = [&](const char* nom) {
        for (const ExportFieldColumn& c : champs)
            if (c.nom == QLatin1String(nom))
                return c;
        ADD_FAILURE() << nom;
        return ExportFieldColumn();
    };
    // A number gets 15 places, a text its field size and a date 6. These are defaults that a saved
    // selection can replace, as the end of this test shows.
    EXPECT_EQ(champ("Pv").libelle, QStringLiteral("Prix de vente H.T."));
    EXPECT_EQ(champ("Pv").longueur, 15);
    EXPECT_EQ(champ("Code").longueur, 20);
    EXPECT_EQ(champ("DateDernMAJ").format, QStringLiteral("JJMMAA"));
    EXPECT_EQ(champ("DateDernMAJ").longueur, 6);
    // No caption: the name stands for it.
    EXPECT_EQ(champ("NumPA").libelle, QStringLiteral("NumPA"));
    // Two fields share "Libellé": the second is told apart by its name, so
    // each caption leads back to its own field.
    EXPECT_EQ(champ("libellestd").libelle, QStringLiteral("Libellé"));
    EXPECT_EQ(champ("Libelle").libelle, QStringLiteral("Libellé (Libelle)"));
    EXPECT_EQ(RetourneNom(champs, QStringLiteral("Libellé")), QStringLiteral("libellestd"));
    EXPECT_EQ(RetourneNom(champs, QStringLiteral("Libellé (Libelle)")), QStringLiteral("Libelle"));
    // A field name is accepted as well as a caption, whatever its case: "pv" leads to "Pv". An
    // unknown word gives an empty name.
    EXPECT_EQ(RetourneNom(champs, QStringLiteral("pv")), QStringLiteral("Pv"));
    EXPECT_EQ(RetourneNom(champs, QStringLiteral("Remise")), QString());

    // A saved selection gets its names and types back from the captions.
    const QList<ExportFieldColumn> lues =
        colonnesCompletes(champs, lisListeChamps(QStringLiteral("Prix de vente H.T.\t(8)\t[*2]}{Remise\t(4)\t")));
    // Remise matches no field, yet it stays in the list with an empty name, so positions are kept
    // and the caller can tell which column was lost. For Pv the saved length 8 wins over the
    // default 15.
    ASSERT_EQ(lues.size(), 2);
    EXPECT_EQ(lues[0].nom, QStringLiteral("Pv"));
    EXPECT_EQ(lues[0].type, champ("Pv").type);
    EXPECT_EQ(lues[0].longueur, 8);
    EXPECT_EQ(lues[0].format, QStringLiteral("*2"));
    EXPECT_EQ(lues[1].nom, QString());
}

TEST_F(SourceFieldsTest, AFilterOnAnotherTableJoinsItThroughItsRelation)
{
    // The family table is the referenced side and the article table the foreign one. The relation
    // is what tells joinedQuery how the two tables meet, as the filter gives no join condition.
    dao::Relation r = base->CreateRelation(QStringLiteral("FamilleArt"), QStringLiteral("FamilleArticle"),
                                           QStringLiteral("ElementArt"));
    dao::Field f = r.CreateField(QStringLiteral("Code"));
    // Code in FamilleArticle is matched with Famille in ElementArt; the two names differ, so the
    // foreign one must be set.
    f.SetForeignName(QStringLiteral("Famille"));
    // DAO expects a relation to hold its fields before it is appended to the database.
    r.Fields().Append(f);
    base->Relations().Append(r);
    add("FamilleArticle", {{"Code", "VIS"}, {"Libelle", "Visserie"}});
    add("FamilleArticle", {{"Code", "BOIS"}, {"Libelle", "Bois"}});
    add("ElementArt", {{"Code", "ART1"}, {"Famille", "VIS"}, {"Pv", 1.5}});
    add("ElementArt", {{"Code", "ART2"}, {"Famille", "BOIS"}, {"Pv", 2.5}});
    add("ElementArt", {{"Code", "ART3"}, {"Famille", "VIS"}, {"Pv", 3.5}});
    const QList<ExportFieldColumn> columns = {{"Code", "Code", 10, 20, ""}};

    // Nothing to join: the plain query.
    EXPECT_EQ(joinedQuery(*base, QStringLiteral("ElementArt"), columns, QString(), QString()),
              requeteExport(QStringLiteral("ElementArt"), columns, QString(), QString()));
    // FamilleArticle appears in the filter but in none of the columns, so the filter alone must
    // bring the join. "Vis*" matches Visserie, the family of ART1 and ART3, and not Bois.
    const QString sql = joinedQuery(*base, QStringLiteral("ElementArt"), columns,
                                      QStringLiteral("FamilleArticle.Libelle LIKE \"Vis*\""),
                                      QStringLiteral("ElementArt.Code DESC"));
    EXPECT_TRUE(sql.contains(QStringLiteral("LEFT JOIN"))) << sql.toStdString();
    QStringList codes;
    auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    // ART3 comes before ART1 because of the descending sort, which shows the order clause survives
    // the join.
    EXPECT_EQ(codes, QStringList({QStringLiteral("ART3"), QStringLiteral("ART1")}));
}

TEST_F(SourceFieldsTest, RefusedRowsOfADatabaseTargetAreCountedAndTold)
{
    add("ElementArt", {{"Code", "ART1"}, {"Pv", 1.5}});
    add("ElementArt", {{"Code", "ART2"}, {"Pv", 2.5}});
    // The target stays open while rows are copied and is closed after the counts are checked.
    auto target = dao::CreateDatabase(dir.filePath(QStringLiteral("CIBLE.MDB")));
    // The target already holds ART1 under its unique key.
    schema::TableDecl cle(QStringLiteral("Tarifs"));
    cle.text("Code", 20);
    cle.real("Pv");
    cle.primaryKey("Code");
    schema::createTable(*target, cle);
    target->Execute(QStringLiteral("INSERT INTO Tarifs VALUES ('ART1', 9)"));
    const QList<ExportFieldColumn> columns = {{"Code", "Code", 10, 20, ""}, {"Pv", "Pv", 7, 15, ""}};
    qint64 vus = 0;
    // Rows are read in code order: ART1 meets the key already present and is refused, then ART2
    // goes in. A refusal must not stop the copy.
    const CompteExportBase n =
        exportToDatabase(*base, requeteExport(QStringLiteral("ElementArt"), columns, QString(), QStringLiteral("[ElementArt].[Code]")),
                    *target, QStringLiteral("Tarifs"), [&](qint64 k) { vus = k; });
    EXPECT_EQ(n.ecrits, 1);
    EXPECT_EQ(n.ignores, 1);
    // Progress counts rows read, refused ones included: 1 written + 1 ignored = 2.
    EXPECT_EQ(vus, 2);
    target->Close();

    // "@" separates the two parts of the message and is shown as a line break in the window. The
    // two counts take their plural independently, and zero is singular: "0 enregistrement" beside
    // "3 enregistrements". Without refusals the second part disappears and the prefix becomes
    // "i#".
    EXPECT_EQ(databaseExportEndMessage(1, 1),
              QStringLiteral("!#1 enregistrement généré.@1 enregistrement refusé par la base réceptrice."));
    EXPECT_EQ(databaseExportEndMessage(0, 3),
              QStringLiteral("!#0 enregistrement généré.@3 enregistrements refusés par la base réceptrice."));
    EXPECT_EQ(databaseExportEndMessage(2, 0), QStringLiteral("i#2 enregistrements générés."));
}

TEST_F(SourceFieldsTest, AMissingFolderIsFoundAndMadeLevelByLevel)
{
    const QString fichier = dir.filePath(QStringLiteral("a/b/EXPORT.TXT"));
    // The result is the folder of the file, not the first level that is absent: neither a nor a/b
    // exists yet and a/b is returned.
    EXPECT_EQ(missingFolder(fichier), dir.filePath(QStringLiteral("a/b")));
    ASSERT_TRUE(CreeRepertoire(missingFolder(fichier)));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("a/b"))).exists());
    // An empty result means the folder is there, so the same call tells whether something is still
    // to be made.
    EXPECT_EQ(missingFolder(fichier), QString());
}

} // namespace
