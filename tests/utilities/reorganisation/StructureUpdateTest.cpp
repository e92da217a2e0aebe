/*
 * Builds two small databases in a temporary folder, a reference and an older company, runs
 * updateStructure on the pair and reads the company back to see what changed and what was kept.
 * SetUp creates both with deliberate differences, and some tests add their own before the update.
 * Without a third argument the update adds what is missing; with {true} it also brings types and
 * sizes into line, rebuilding a table where needed. A MessageRecorder created before the call lets
 * a test check what the user is told. Two further tests call emptyValueUpdate and
 * EffaceTablesTemporaires directly.
 */
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/dao/WriteFault.h"
#include "schema/Table.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"
#include "utilities/reorganisation/StructureUpdate.h"
#include "utilities/reorganisation/TemporaryTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reorg;

namespace {

// The reference's customer table; the company's older one lacks `Ville`,
// has a shorter `Nom` and a smaller `Visites`.
schema::TableDecl customers(bool reference)
{
    schema::TableDecl t(QStringLiteral("Client"));
    t.text(QStringLiteral("Code"), 8).isRequired();
    t.text(QStringLiteral("Nom"), reference ? 30 : 20).caption(QStringLiteral("Nom"));
    // Ville comes between Nom and Visites, so the update has to insert it in the middle; a field
    // simply added at the end would fail the order check.
    if (reference)
        t.text(QStringLiteral("Ville"), 25).caption(QStringLiteral("Ville"));
    // Together with Nom's 20 against 30, this is the difference in Client that the thorough update
    // has to remove and the simple one leaves alone.
    t.add(QStringLiteral("Visites"), reference ? schema::FieldType::Long : schema::FieldType::Integer);
    t.currency(QStringLiteral("Solde")).byDefault(QStringLiteral("0"));
    t.primaryKey(QStringLiteral("Code"));
    // One index over two fields, given as a single text with a semicolon between the names. The
    // company's table goes without it so that the update has an index to add.
    if (reference)
        t.index(QStringLiteral("Nom"), QStringLiteral("Nom;Code"));
    return t;
}

schema::TableDecl families()
{
    schema::TableDecl t(QStringLiteral("Famille"));
    t.text(QStringLiteral("Code"), 8);
    t.text(QStringLiteral("Libelle"), 30);
    t.primaryKey(QStringLiteral("Code"));
    return t;
}

schema::TableDecl articles()
{
    schema::TableDecl t(QStringLiteral("Article"));
    t.text(QStringLiteral("Code"), 8);
    t.text(QStringLiteral("Famille"), 8);
    t.primaryKey(QStringLiteral("Code"));
    return t;
}

// Created in the reference alone, so this is the whole table the company lacks. The caption on
// Code is read back later as the property NomClair, which shows that properties come along with a
// new table.
schema::TableDecl tariffs()
{
    schema::TableDecl t(QStringLiteral("Tarif"));
    t.text(QStringLiteral("Code"), 8).caption(QStringLiteral("Code tarif"));
    t.real(QStringLiteral("Prix"));
    t.primaryKey(QStringLiteral("Code"));
    return t;
}

class StructureUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reference = dao::CreateDatabase(dir.filePath(QStringLiteral("Reference.mdb")));
        for (const auto& t : {customers(true), families(), articles(), tariffs()})
            schema::createTable(*reference, t);
        schema::RelationDecl r;
        r.name = QStringLiteral("FamilleArticle");
        r.table = QStringLiteral("Famille");
        r.foreignTable = QStringLiteral("Article");
        r.fields = {{QStringLiteral("Code"), QStringLiteral("Famille")}};
        // Left unenforced, the relation accepts articles whose family has no row: tests insert
        // articles of family 'F' without adding that family.
        r.enforced = false;
        schema::createRelation(*reference, r);

        base = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        for (const auto& t : {customers(false), families(), articles()})
            schema::createTable(*base, t);
        addCustomer(QStringLiteral("C1"), QStringLiteral("Martin"), 3, 12.5);
        // Covers two values a copy could spoil: a Null name, and 30000, which is close to the
        // 32767 an Integer field can hold.
        addCustomer(QStringLiteral("C2"), QVariant(), 30000, 0.0);
    }

    void addCustomer(const QString& code, const QVariant& name, int visits, double balance)
    {
        auto rs = base->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("Nom")).SetValue(name);
        rs->Fields(QStringLiteral("Visites")).SetValue(visits);
        rs->Fields(QStringLiteral("Solde")).SetValue(balance);
        rs->Update();
    }

    // Every customer as "code|name|visits|balance", in code order.
    QStringList customerRows(const QString& extra = {})
    {
        // A Null and an empty text both give an empty part here, so C2 starts with "C2||30000|". A
        // test that must tell them apart has to read the value itself.
        QStringList rows;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM Client ORDER BY Code"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Fields are read by name and in a fixed order, so the rows taken before and after an
            // update stay comparable even when Ville has been added between them.
            QStringList values;
            for (const char* f : {"Code", "Nom", "Visites", "Solde"})
                values << rs->Fields(QString::fromLatin1(f)).Value().toString();
            if (!extra.isEmpty())
                values << rs->Fields(extra).Value().toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    QStringList fieldNames(const QString& table)
    {
        QStringList names;
        // The collection is refreshed first, since the update may have changed the tables after it
        // was last read.
        base->TableDefs().Refresh();
        const dao::Fields fields = base->TableDefs()[table].Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields[i].Name();
        return names;
    }

    bool hasTemporaryTable()
    {
        base->TableDefs().Refresh();
        return base->TableDefs().Contains(QStringLiteral("Temp_Client"));
    }

    // Declared before the databases so that it is destroyed after them: both are released before
    // the folder and its files are removed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> reference;
    std::unique_ptr<dao::Database> base;
};

TEST_F(StructureUpdateTest, MissingTableFieldIndexAndRelationAreAddedAndTheRowsKept)
{
    const QStringList before = customerRows();
    MessageRecorder messages;
    EXPECT_TRUE(updateStructure(*base, *reference));

    EXPECT_EQ(fieldNames(QStringLiteral("Client")),
              QStringList({"Code", "Nom", "Ville", "Visites", "Solde"}))
        << "the new field takes the reference's place";
    EXPECT_EQ(base->TableDefs()[QStringLiteral("Client")].Fields()[QStringLiteral("Ville")].Size(), 25);
    EXPECT_EQ(customerRows(), before);
    EXPECT_TRUE(base->TableDefs()[QStringLiteral("Client")].Indexes().Contains(QStringLiteral("Nom")));

    ASSERT_TRUE(base->TableDefs().Contains(QStringLiteral("Tarif")));
    const dao::TableDef tariff = base->TableDefs()[QStringLiteral("Tarif")];
    EXPECT_TRUE(tariff.Indexes()[QStringLiteral("PrimaryKey")].Primary());
    EXPECT_EQ(tariff.Fields()[QStringLiteral("Code")].Properties()[QStringLiteral("NomClair")].Value().toString(),
              QStringLiteral("Code tarif"));

    ASSERT_TRUE(base->Relations().Contains(QStringLiteral("FamilleArticle")));
    EXPECT_EQ(base->Relations()[QStringLiteral("FamilleArticle")].ForeignTable(), QStringLiteral("Article"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();

    // Without the thorough comparison the type and size stay the company's.
    EXPECT_EQ(base->TableDefs()[QStringLiteral("Client")].Fields()[QStringLiteral("Nom")].Size(), 20);

    // This run starts with Nom still at 20 and Visites still an Integer, so it also shows that
    // differences left alone by the simple update do not make it fail.
    EXPECT_TRUE(updateStructure(*base, *reference)) << "a second run finds nothing to do";
    EXPECT_EQ(customerRows(), before);
}

// One field type with its default as the database stores it, and the SQL expected for filling that
// field's Nulls. An empty statement means that there is nothing to run.
struct EmptyValueCase {
    int type;
    const char* defaultValue;
    const char* statement;
};

class StructureUpdateEmptyValueTest : public ::testing::TestWithParam<EmptyValueCase> {};

TEST_P(StructureUpdateEmptyValueTest, TheDefaultIsWrittenAsTheEngineReadsIt)
{
    const EmptyValueCase& c = GetParam();
    // A text default may arrive in double quotes or bare: "Néant" with its quotes and abc without
    // them both end up between single quotes, while the currency's 0 goes in as a plain number.
    // The texts are read as UTF-8 because of the accent.
    EXPECT_EQ(emptyValueUpdate(QStringLiteral("Client"), QStringLiteral("X"), c.type, QString::fromUtf8(c.defaultValue)),
              QString::fromUtf8(c.statement));
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, StructureUpdateEmptyValueTest,
    ::testing::Values(EmptyValueCase{dao::dbText, "", "UPDATE Client SET [X] = '' WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbText, "\"\"", "UPDATE Client SET [X] = '' WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbMemo, "\"Néant\"", "UPDATE Client SET [X] = 'Néant' WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbText, "abc", "UPDATE Client SET [X] = 'abc' WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbCurrency, "0", "UPDATE Client SET [X] = 0 WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbLong, "", "UPDATE Client SET [X] = 0 WHERE ISNULL([X])"},
                      EmptyValueCase{dao::dbDate, "", ""}));

TEST_F(StructureUpdateTest, AFieldMadeRequiredHasItsEmptyValuesFilled)
{
    reference->TableDefs()[QStringLiteral("Famille")].Fields()[QStringLiteral("Libelle")].SetRequired(true);
    // Libelle is not given, so it is Null in this row. The update must fill it before the field
    // can become required.
    base->Execute(QStringLiteral("INSERT INTO Famille (Code) VALUES ('F1')"));

    EXPECT_TRUE(updateStructure(*base, *reference, {true}));

    auto rs = base->OpenRecordset(QStringLiteral("SELECT Libelle FROM Famille"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    // Needed beside the comparison below, which would also pass for a row left Null, because
    // toString() then gives an empty text as well.
    EXPECT_FALSE(rs->Fields(QStringLiteral("Libelle")).Value().isNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("Libelle")).Value().toString(), QString());
    EXPECT_TRUE(base->TableDefs()[QStringLiteral("Famille")].Fields()[QStringLiteral("Libelle")].Required());
}

// Gives the company's Client a field of its own, with properties and a value in both rows. A
// rebuild that followed the reference alone would lose all three.
class StructureUpdateRebuildTest : public StructureUpdateTest {
protected:
    void SetUp() override
    {
        StructureUpdateTest::SetUp();
        // The user's own field, which the reference does not know.
        dao::TableDef client = base->TableDefs()[QStringLiteral("Client")];
        client.Fields().Append(client.CreateField(QStringLiteral("Perso"), dao::dbText, 12));
        // The field is fetched back from the table before its properties are added, since DAO
        // accepts user-defined properties only on an object already saved.
        dao::Field perso = client.Fields()[QStringLiteral("Perso")];
        perso.Properties().Append(perso.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, true));
        perso.Properties().Append(perso.CreateProperty(QStringLiteral("FormatSaisie"), dao::dbText, QStringLiteral("A12")));
        // The value is built from the row's code, "à moi C1" and "à moi C2", so a value that
        // landed in the wrong row would show up in the comparison.
        base->Execute(QStringLiteral("UPDATE Client SET Perso = 'à moi ' & Code"));
    }
};

TEST_F(StructureUpdateRebuildTest, AChangedTypeRebuildsTheTableWithEveryRowAndTheUsersFields)
{
    // Perso is part of the compared rows, so the user's data is checked as well as the fields
    // known to the reference.
    const QStringList before = customerRows(QStringLiteral("Perso"));
    MessageRecorder messages;
    EXPECT_TRUE(updateStructure(*base, *reference, {true}));

    const dao::TableDef client = base->TableDefs()[QStringLiteral("Client")];
    EXPECT_EQ(client.Fields()[QStringLiteral("Visites")].Type(), dao::dbLong);
    EXPECT_EQ(client.Fields()[QStringLiteral("Nom")].Size(), 30);
    EXPECT_TRUE(client.Fields().Contains(QStringLiteral("Ville")));
    const dao::Field perso = client.Fields()[QStringLiteral("Perso")];
    EXPECT_EQ(perso.Properties()[QStringLiteral("FormatSaisie")].Value().toString(), QStringLiteral("A12"));
    EXPECT_TRUE(client.Indexes()[QStringLiteral("PrimaryKey")].Primary());
    EXPECT_TRUE(client.Indexes().Contains(QStringLiteral("Nom")));

    EXPECT_EQ(customerRows(QStringLiteral("Perso")), before);
    EXPECT_FALSE(hasTemporaryTable());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StructureUpdateRebuildTest, AFailureDuringTheCopyLeavesTheOldTableAndNoTemporaryOne)
{
    // With three customers, writes 5 to 7 are the copied rows, so a failure at the sixth comes
    // with one row copied and one still to come. C3 is added before the fault exists, so its own
    // write is not counted.
    addCustomer(QStringLiteral("C3"), QStringLiteral("Durand"), 1, 1.0);
    const QStringList before = customerRows(QStringLiteral("Perso"));
    MessageRecorder messages;
    {
        // The new table's four properties are written first: the sixth write
        // is the copy's second row.
        dao::faults::WriteFault fault(6, base->Name());
        // The fault lives only as long as this block, so the checks that follow read the database
        // without it.
        EXPECT_FALSE(updateStructure(*base, *reference, {true}));
    }

    EXPECT_EQ(customerRows(QStringLiteral("Perso")), before);
    // Still an Integer: the table named Client is the old one, not a half-filled new one with the
    // right name.
    EXPECT_EQ(base->TableDefs()[QStringLiteral("Client")].Fields()[QStringLiteral("Visites")].Type(), dao::dbInteger);
    EXPECT_FALSE(hasTemporaryTable());
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Table   : 'Client'"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Champ : '"))) << messages.texts[0].toStdString();
}

// A field made shorter than a value it holds stops the rebuild, which names
// that field, whatever its place in the table.
TEST_F(StructureUpdateTest, ARebuildRefusedByALongTextNamesItsField)
{
    // The reference's Code now holds 4 characters, while the company's 'ART00001' needs 8. Famille
    // keeps its 8 and 'F' fits, so Code is the one field here that can refuse its value.
    reference->TableDefs().Delete(QStringLiteral("Article"));
    reference->Execute(QStringLiteral("CREATE TABLE Article (Code TEXT(4), Famille TEXT(8))"));
    base->Execute(QStringLiteral("INSERT INTO Article (Code, Famille) VALUES ('ART00001', 'F')"));
    MessageRecorder messages;

    EXPECT_FALSE(updateStructure(*base, *reference, {true}));

    // Exactly one message: the changes Client also needs in this thorough run must raise none.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Table   : 'Article'\nChamp : 'Code'")))
        << messages.texts[0].toStdString();
    EXPECT_EQ(base->TableDefs()[QStringLiteral("Article")].Fields()[QStringLiteral("Code")].Size(), 8);
}

TEST_F(StructureUpdateTest, AUniqueIndexRefusedByDuplicatesIsToldAndTheRestGoesOn)
{
    // The index receives its unique flag and its field inside the lambda, before Append, because
    // DAO fixes an index's definition once it joins the table.
    reference->TableDefs()[QStringLiteral("Article")].Indexes().Append([&] {
        dao::TableDef def = reference->TableDefs()[QStringLiteral("Article")];
        dao::Index index = def.CreateIndex(QStringLiteral("Famille"));
        index.SetUnique(true);
        index.Fields().Append(index.CreateField(QStringLiteral("Famille")));
        return index;
    }());
    base->Execute(QStringLiteral("INSERT INTO Article (Code, Famille) VALUES ('A1', 'F')"));
    // A1 and A2 differ in Code, so the primary key holds, but they share family 'F', which a
    // unique index on Famille cannot accept.
    base->Execute(QStringLiteral("INSERT INTO Article (Code, Famille) VALUES ('A2', 'F')"));
    MessageRecorder messages;

    // True in spite of the refused index: it is reported and the update carries on to the missing
    // table and relation. A refused rebuild, by contrast, returns false.
    EXPECT_TRUE(updateStructure(*base, *reference));

    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Index : 'Famille'")));
    EXPECT_TRUE(base->TableDefs().Contains(QStringLiteral("Tarif")));
    EXPECT_TRUE(base->Relations().Contains(QStringLiteral("FamilleArticle")));
}

TEST_F(StructureUpdateTest, AMissingReferenceIsTold)
{
    MessageRecorder messages;
    // This call passes a path instead of an open database. No test creates Absente.mdb, so the
    // update has to stop before adding anything, which the check on Tarif confirms.
    EXPECT_FALSE(updateStructure(*base, dir.filePath(QStringLiteral("Absente.mdb"))));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Base de données du logiciel inexistante !"));
    EXPECT_FALSE(base->TableDefs().Contains(QStringLiteral("Tarif")));
}

TEST_F(StructureUpdateTest, TemporaryTablesGoWhateverTheCaseOfTheirPrefix)
{
    // The first three names begin with "tmp" in differing case and must go. Tampon shares just its
    // first letter, and ATmp has the prefix one letter too late, so both stay.
    for (const char* name : {"TMPListe", "tmpcalcul", "Tmp_Devis", "Tampon", "ATmp"})
        base->Execute(QStringLiteral("CREATE TABLE [%1] (X LONG)").arg(QString::fromLatin1(name)));
    EffaceTablesTemporaires(*base);
    base->TableDefs().Refresh();
    for (const char* gone : {"TMPListe", "tmpcalcul", "Tmp_Devis"})
        EXPECT_FALSE(base->TableDefs().Contains(QString::fromLatin1(gone))) << gone;
    for (const char* kept : {"Tampon", "ATmp", "Client"})
        EXPECT_TRUE(base->TableDefs().Contains(QString::fromLatin1(kept))) << kept;
}

// A company made when the payroll folder held 50 characters: the thorough
// update widens it to what the program delivers and keeps the folder saved.
TEST_F(StructureUpdateTest, ThePayrollFolderOfAnOlderCompanyIsWidenedWithItsValue)
{
    // The reference's table is made from the program's own declaration, so the 255 expected below
    // fails if the delivered size changes.
    const schema::DatabaseDecl delivered = schema::companyDatabase();
    schema::createTable(*reference, *delivered.table(QStringLiteral("DefStePaye")));
    base->Execute(QStringLiteral("CREATE TABLE DefStePaye (NumSoc TEXT(2), Soc TEXT(8), Rep TEXT(50))"));
    const QString folder = QStringLiteral("/srv/partage/Logiciels/Paye de l'entreprise");
    // The apostrophe in the folder has to be doubled inside the SQL text. This is done on a copy,
    // because replace() changes its string in place and the original is compared at the end.
    base->Execute(QStringLiteral("INSERT INTO DefStePaye (NumSoc, Soc, Rep) VALUES ('01', 'SOC01', '%1')")
                      .arg(QString(folder).replace(QLatin1Char('\''), QStringLiteral("''"))));
    MessageRecorder messages;

    EXPECT_TRUE(updateStructure(*base, *reference, {true}));

    base->TableDefs().Refresh();
    EXPECT_EQ(base->TableDefs()[QStringLiteral("DefStePaye")].Fields()[QStringLiteral("Rep")].Size(), 255);
    // Read by position in the order of this SELECT, so Fields(0) is Rep and Fields(1) is Soc,
    // whatever the order in the rebuilt table.
    auto rs = base->OpenRecordset(QStringLiteral("SELECT Rep, Soc, NumSoc FROM DefStePaye"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), folder);
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("SOC01"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
