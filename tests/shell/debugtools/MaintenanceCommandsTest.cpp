/*
 * Runs the maintenance commands on real databases and reads the outcome back with SQL. Most tests
 * start from the tables named in the fixture's constructor, add the few rows that matter and call
 * one command; one test uses a database written from the full company schema instead. Together
 * they fix what each command changes and, just as much, what it must leave alone. The last test
 * works on text files as well as a layout database.
 */
#include "shell/debugtools/MaintenanceCommands.h"

#include "platform/dao/Database.h"
#include "platform/dao/Relation.h"
#include "platform/dao/TableDef.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/layouts/LayoutDatabase.h"

#include "support/SchemaCompany.h"

#include <QFile>

namespace {

struct Column {
    const char* name;
    int type;
    // Stays 0 for types that take no length, such as dbInteger.
    int size = 0;
};

// Builds a table that the fixture does not supply. Fields and indexes are put on the definition
// first, because appending it to TableDefs is what creates the table in the database.
void createTable(dao::Database& db, const QString& name, std::initializer_list<Column> columns,
                 std::initializer_list<std::pair<const char*, QStringList>> indexes = {})
{
    dao::TableDef td = db.CreateTableDef(name);
    for (const Column& c : columns)
        td.Fields().Append(td.CreateField(QString::fromLatin1(c.name), c.type, c.size));
    for (const auto& [index, fields] : indexes) {
        dao::Index ix = td.CreateIndex(QString::fromLatin1(index));
        for (const QString& f : fields)
            ix.Fields().Append(ix.CreateField(f));
        td.Indexes().Append(ix);
    }
    db.TableDefs().Append(td);
}

class MaintenanceCommandsTest : public SchemaCompanyTest {
protected:
    // Names the tables that the tests expect to find in base. Others, such as ImportModele, are
    // created by the test that needs them.
    MaintenanceCommandsTest()
        : SchemaCompanyTest({"ElementArt", "ElementOuv", "ElementStock", "FamilleArticle", "FamilleOuvrage", "SysVues",
                             "DefSte"})
    {
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // Collects the first column of the result. The order is that of the query, so a comparison of
    // several codes needs an ORDER BY.
    QStringList codes(const QString& sql)
    {
        QStringList list;
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            list << rs->Fields(0).Value().toString();
        return list;
    }
};

TEST_F(MaintenanceCommandsTest, ArticlePricesFollowTheirRatesAndAPriceFixedByHandStays)
{
    // The cost is PA raised by Fg percent and the sale price is that cost raised by Ben percent:
    // 10 gives 11, then 13.2. The old price of 1 is overwritten because there is a dry cost.
    add("ElementArt", {{"Code", "F1"}, {"Type", "F"}, {"PA", 10.0}, {"Fg", 10.0}, {"Ben", 20.0}, {"Pv", 1.0}});
    add("ElementArt", {{"Code", "M1"}, {"Type", "M"}, {"PA", 20.0}, {"Fg", 25.0}, {"Ben", 10.0}});
    // Shows the rounding to the 2 decimals asked for: 3.333 with 10 percent is 3.6663, stored as
    // 3.67. With a margin of 0 the sale price is the same.
    add("ElementArt", {{"Code", "A1"}, {"Type", "A"}, {"PA", 3.333}, {"Fg", 10.0}, {"Ben", 0.0}});
    // No dry cost, a sale price typed by hand.
    add("ElementArt", {{"Code", "F2"}, {"Type", "F"}, {"PA", 0.0}, {"Fg", 10.0}, {"Ben", 20.0}, {"Pv", 45.0}});
    debugtools::RecalculeElements(*base, 2);
    const struct {
        const char* code;
        double pr;
        double pv;
    } cases[] = {{"F1", 11, 13.2}, {"M1", 25, 27.5}, {"A1", 3.67, 3.67}, {"F2", 0, 45}};
    // F2 has no dry cost, so its cost is 0; a computed sale price would be 0 too, and the typed 45
    // must stay instead.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Pr FROM ElementArt WHERE Code = '%1'").arg(c.code)).toDouble(), c.pr)
            << c.code;
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Pv FROM ElementArt WHERE Code = '%1'").arg(c.code)).toDouble(), c.pv)
            << c.code;
    }
}

TEST_F(MaintenanceCommandsTest, StockInitialisationGivesEverySupplyItsRowAndCountsThem)
{
    // A supply without a row: added at its dry cost.
    add("ElementArt", {{"Code", "A"}, {"Type", "F"}, {"PA", 4.0}});
    // A row without average price: priced from the dry cost.
    add("ElementArt", {{"Code", "C"}, {"Type", "F"}, {"PA", 6.0}});
    add("ElementStock", {{"CodeElem", "C"}, {"QttAppro", 2.0}, {"PAMP", 0.0}});
    // A row with its price, and labour: left alone.
    add("ElementArt", {{"Code", "D"}, {"Type", "F"}, {"PA", 6.0}});
    add("ElementStock", {{"CodeElem", "D"}, {"PAMP", 5.0}});
    add("ElementArt", {{"Code", "E"}, {"Type", "M"}, {"PA", 6.0}});

    // The result counts rows added plus rows priced: A is added and C gets its price, which makes
    // 2. D already has a price and E is of type M, so neither counts.
    EXPECT_EQ(debugtools::ReInitStock(*base), 2);
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'A'").toDouble(), 4.0);
    // Pricing an existing row must not touch its quantity.
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'C'").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'C'").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'D'").toDouble(), 5.0);
    EXPECT_EQ(count("SELECT Count(*) FROM ElementStock WHERE CodeElem = 'E'"), 0);
    EXPECT_EQ(debugtools::ReInitStock(*base), 0) << "a second run finds nothing to do";
}

TEST_F(MaintenanceCommandsTest, ACompanyWithoutTheArticleTableIsToldAndKeepsItsStock)
{
    base->TableDefs().Delete(QStringLiteral("ElementArt"));
    // A row without average price is one the command would normally update, so it shows that the
    // error comes before the stock is changed.
    add("ElementStock", {{"CodeElem", "A"}, {"PAMP", 0.0}});
    EXPECT_THROW(debugtools::ReInitStock(*base), runtime::RuntimeError);
    EXPECT_THROW(debugtools::RecalculeElements(*base, 2), runtime::RuntimeError);
    EXPECT_EQ(count("SELECT Count(*) FROM ElementStock"), 1);
}

// The three commands on a company as the program creates it.
TEST(MaintenanceCommandsOnTemplatesTest, RunOnACompanyMadeFromTheTemplates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    // Writes the complete schema, so the commands meet the real columns and rules rather than the
    // reduced tables of the fixture.
    schema::writeDatabase(schema::companyDatabase(), path);
    auto base = dao::OpenDatabase(path, false, false);
    base->Execute(QStringLiteral("INSERT INTO ElementArt (Code, Type, PA, Fg, Ben, libellestd) "
                                 "VALUES ('PARP20', 'F', 1.5, 10, 20, 'Parpaing de 20')"));
    EXPECT_NO_THROW(debugtools::RecalculeElements(*base, 2));
    EXPECT_NO_THROW(EXPECT_EQ(debugtools::ReInitStock(*base), 1));
    EXPECT_NO_THROW(debugtools::ModifElements(*base));
    auto rs = base->OpenRecordset(QStringLiteral("SELECT Pv, LibelleTec FROM ElementArt"), dao::dbOpenSnapshot);
    // 1.5 with 10 percent is 1.65, and 20 percent more is 1.98. The technical label was left null
    // by the insert and takes the standard label.
    EXPECT_DOUBLE_EQ(rs->Fields(0).Value().toDouble(), 1.98);
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("Parpaing de 20"));
    // The recordset and then the database are closed while the temporary folder still exists, so
    // that it can be removed afterwards.
    rs->Close();
    base->Close();
}

TEST_F(MaintenanceCommandsTest, OnlyFamiliesThatNoElementFilesUnderAreDeleted)
{
    for (const char* code : {"MAC.", "MAC.BRI.", "PEI.", "ZZ."})
        add("FamilleArticle", {{"Code", code}, {"Niveau", 1}});
    add("FamilleOuvrage", {{"Code", "GO."}, {"Niveau", 1}});

    // No article at all: the article families are left as they are.
    debugtools::SupprimeFamillesNonUtilisees(*base);
    EXPECT_EQ(count("SELECT Count(*) FROM FamilleArticle"), 4);
    EXPECT_EQ(count("SELECT Count(*) FROM FamilleOuvrage"), 1);

    // Keeps two families: its own, "MAC.BRI.", and the parent "MAC.", whose code begins it.
    add("ElementArt", {{"Code", "BRIQUE"}, {"Type", "F"}, {"Famille", "MAC.BRI."}});
    // "PEIN." resembles "PEI." but does not begin with it, because the dot closes the code. "PEI."
    // is therefore unused and deleted, as is "ZZ.".
    add("ElementArt", {{"Code", "ROULEAU"}, {"Type", "F"}, {"Famille", "PEIN."}});
    add("ElementOuv", {{"Code", "MUR"}, {"Famille", "GO."}});
    debugtools::SupprimeFamillesNonUtilisees(*base);
    EXPECT_EQ(codes("SELECT Code FROM FamilleArticle ORDER BY Code"), QStringList({"MAC.", "MAC.BRI."}));
    EXPECT_EQ(count("SELECT Count(*) FROM FamilleOuvrage"), 1);
}

TEST_F(MaintenanceCommandsTest, ThePurgeEmptiesTheDataButKeepsSettingsAndImportModels)
{
    add("ElementArt", {{"Code", "BRIQUE"}, {"Type", "F"}});
    add("FamilleArticle", {{"Code", "MAC."}, {"Niveau", 1}});
    add("SysVues", {{"ParamType", "ELEMART"}});
    createTable(*base, QStringLiteral("ImportModele"), {{"Code", dao::dbText, 10}});
    createTable(*base, QStringLiteral("Tmp_Tri"), {{"Code", dao::dbText, 10}});
    add("ImportModele", {{"Code", "M1"}});
    add("Tmp_Tri", {{"Code", "T"}});
    // Links the family code to the Famille column of the articles. The purge must remove this
    // relation as well as empty both tables.
    dao::Relation r = base->CreateRelation(QStringLiteral("FamilleArticleElementArt"), QStringLiteral("FamilleArticle"),
                                           QStringLiteral("ElementArt"));
    dao::Field f = r.CreateField(QStringLiteral("Code"));
    f.SetForeignName(QStringLiteral("Famille"));
    r.Fields().Append(f);
    base->Relations().Append(r);

    debugtools::PurgeBase(*base);
    EXPECT_EQ(base->Relations().Count(), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM ElementArt"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM FamilleArticle"), 0);
    // Settings and import models keep their rows, whereas the Tmp_ table is dropped altogether and
    // not just emptied.
    EXPECT_EQ(count("SELECT Count(*) FROM SysVues"), 1);
    EXPECT_EQ(count("SELECT Count(*) FROM ImportModele"), 1);
    EXPECT_FALSE(base->TableDefs().Contains(QStringLiteral("Tmp_Tri")));
}

TEST_F(MaintenanceCommandsTest, TheExampleDataReplacesEachTableAndATableThatFailsKeepsItsRows)
{
    add("ElementArt", {{"Code", "OLD"}, {"Type", "F"}});
    add("FamilleArticle", {{"Code", "OLD."}, {"Niveau", 1}});
    const QString path = dir.filePath(QStringLiteral("Exemple.mdb"));
    {
        auto exemple = dao::CreateDatabase(path);
        const schema::DatabaseDecl company = schema::companyDatabase();
        // Uses the company's own declaration, so that the example rows fit the target table.
        schema::createTable(*exemple, *company.table(QStringLiteral("ElementArt")));
        // No key here: the duplicate code fails in the company's table.
        createTable(*exemple, QStringLiteral("FamilleArticle"), {{"Code", dao::dbText, 16}, {"Niveau", dao::dbInteger}});
        // A table that the company does not have; the copy must pass over it without stopping.
        createTable(*exemple, QStringLiteral("Inconnue"), {{"Code", dao::dbText, 16}});
        for (const char* code : {"BRIQUE", "SABLE"}) {
            auto rs = exemple->OpenRecordset(QStringLiteral("ElementArt"), dao::dbOpenTable);
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QString::fromLatin1(code));
            rs->Fields(QStringLiteral("Type")).SetValue(QStringLiteral("F"));
            rs->Update();
        }
        // Two rows with the same code are accepted here and fail on the company's key. By then the
        // old rows have been replaced, so the command must undo the whole table: "OLD." comes back
        // and "DUP." does not stay.
        for (int i = 0; i < 2; ++i) {
            auto rs = exemple->OpenRecordset(QStringLiteral("FamilleArticle"), dao::dbOpenTable);
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("DUP."));
            rs->Update();
        }
        // The file is closed before the command opens it by its path.
        exemple->Close();
    }
    debugtools::CopieDonneesExemple(*base, path);
    EXPECT_EQ(codes("SELECT Code FROM ElementArt ORDER BY Code"), QStringList({"BRIQUE", "SABLE"}));
    EXPECT_EQ(codes("SELECT Code FROM FamilleArticle"), QStringList({"OLD."}));

    // Without the example company nothing changes.
    debugtools::CopieDonneesExemple(*base, dir.filePath(QStringLiteral("Absente.mdb")));
    EXPECT_EQ(count("SELECT Count(*) FROM ElementArt"), 2);
}

TEST_F(MaintenanceCommandsTest, ViewsAndTechnicalLabelsAreSetOnEveryRow)
{
    for (int i = 0; i < 3; ++i)
        add("SysVues", {{"ParamType", "ELEMART"}, {"ParamNum", i}, {"Modifiable", i == 0}});
    // The rows start mixed, one true and two false. Setting false and then true must reach all
    // three, whatever they held.
    debugtools::marqueModifiable(*base, QStringLiteral("SysVues"), false);
    EXPECT_EQ(count("SELECT Count(*) FROM SysVues WHERE Modifiable"), 0);
    debugtools::marqueModifiable(*base, QStringLiteral("SysVues"), true);
    EXPECT_EQ(count("SELECT Count(*) FROM SysVues WHERE Modifiable"), 3);

    // A label made of blanks counts as empty and is filled from the standard label, while "Sable
    // 0/4" is kept as it was written.
    add("ElementArt", {{"Code", "A"}, {"libellestd", "Brique"}, {"LibelleTec", "  "}});
    add("ElementArt", {{"Code", "B"}, {"libellestd", "Sable"}, {"LibelleTec", "Sable 0/4"}});
    add("ElementOuv", {{"Code", "O"}, {"libellestd", "Mur en briques"}});
    debugtools::ModifElements(*base);
    EXPECT_EQ(codes("SELECT LibelleTec FROM ElementArt ORDER BY Code"), QStringList({"Brique", "Sable 0/4"}));
    EXPECT_EQ(codes("SELECT LibelleTec FROM ElementOuv"), QStringList({"Mur en briques"}));
}

TEST_F(MaintenanceCommandsTest, RubricTypesMissingFromTheLayoutsAreCommentedOutWhenAgreed)
{
    const QString layouts = dir.filePath(QStringLiteral("PrmEdt.mdb"));
    schema::writeDatabase(schema::layoutDatabase(), layouts);
    auto prm = OuvreBase({layouts});
    {
        // DEVIS is the one type that the layouts know, so VIEUX in the text below has no
        // counterpart.
        auto rs = prm->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("TypParam")).SetValue(QStringLiteral("DEVIS"));
        rs->Fields(QStringLiteral("NumParam")).SetValue(1);
        rs->Update();
    }
    const QString source = dir.filePath(QStringLiteral("ParamRub.Txt"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SYS_MODELE has no layout either, but it must not be asked about and its line must stay
    // active.
    f.write("' rubriques\r\nTYPE   DEVIS\r\nRUBRIQ Total\r\nTYPE   VIEUX\r\nRUBRIQ Ancien\r\nSCRIPT x\r\n"
            "TYPE   SYS_MODELE\r\nRUBRIQ Modele\r\n");
    f.close();
    QStringList asked;
    // Returning true agrees to comment out the type; the list records which types were asked
    // about.
    const QString written = debugtools::ParamRubTxtGeneration(source, *prm, [&](const QString& type) {
        asked << type;
        return true;
    });
    FermeBase(prm);
    EXPECT_EQ(asked, QStringList({"VIEUX"}));
    // The command returns the path of the file it wrote, and the result is read from there.
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(out.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("RUBRIQ Total")));
    // A line of the missing type stays in the file behind an apostrophe, with a notice, so that
    // nothing is lost.
    EXPECT_TRUE(lines.contains(QStringLiteral("'RUBRIQ Ancien")));
    EXPECT_TRUE(lines.contains(QStringLiteral("' xxxxxxxxx TYPE INEXISTANT")));
    EXPECT_TRUE(lines.contains(QStringLiteral("RUBRIQ Modele")));

    const QString mail = dir.filePath(QStringLiteral("mail.txt"));
    QFile m(mail);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // The two header lines are dropped. CR LF and the lone CR at the end both become a single line
    // feed, which gives "Bonjour," and "A demain", each on its own line.
    m.write("Objet : essai\r\nDe : support\r\nBonjour,\r\nA demain\r");
    m.close();
    EXPECT_EQ(debugtools::LitMail(mail), QStringLiteral("Bonjour,\nA demain\n"));
}

} // namespace
