/*
 * Checks how texts are ordered and how the definition of a database is kept. The collation tests
 * compare byte strings directly and need no database. The others change tables, fields, indexes,
 * properties or relations through the collections of the open database, then fetch them again,
 * some after closing and reopening the file, so that stored definitions are read and not the
 * objects that were just built. Wrong names and duplicates are expected to fail with a given error
 * code.
 */
#include "Fixture.h"

#include "platform/dao/storage/Collation.h"

#include <QStringList>

#include <functional>

using namespace dao;

// Takes compareGeneral as the reference and runs every text against every other and itself, in
// both directions, so equal texts and swapped arguments are covered as well.
TEST(SchemaCollationTest, TheAsciiWayGivesTheGeneralWaysOrder)
{
    // Some texts are broken UTF-8: "ab\xc3" ends on a lead byte without its follower, \x80 is a
    // follower without a lead, and \xff occurs in no valid sequence. A literal such as "\xc3" "A"
    // is split because the escape would otherwise take the A as one more hex digit.
    const char* texts[] = {"",      "a",     "A",      "ab",     "aB",    "abc",   "ABD",  "a b",    "a-b",
                           "a_b",   "[x]",   "{x}",    "Z",      "z",     "zz",    "10",   "9",      "élan",
                           "ELAN",  "Élan",  "elano",  "cote",   "coté",  "côte",  "COTE", "œuf",    "oeuf",
                           "OEUF",  "Œuf",   "ofuf",   "Ça",     "ca",    "cb",    "Äb",   "ab\xc3", "ab\x80",
                           "a\xff", "straße", "strasse", "STRASSE", "ŷ",    "Ÿ",     "ÿ",    "Ĳ",      "ĳ",
                           // Long texts alike up to an accent, a case or a broken sequence.
                           "Article numéro 999999", "Article numéro 12345", "ARTICLE NUMÉRO 999999", "Article numero 999999",
                           "Article numèro 999999", "Article numéro 99999é", "Article numéro 99999e", "Article numéro\xc3" "A",
                           "Article numéro\xc3\xa9", "Article numéro\xc3", "Article num\xc3\xa9ro", "Article num\xe9" "ro",
                           "àààààààààà", "ààààààààààa", "àààààààààá", "ÀÀÀÀÀÀÀÀÀÀ"};
    for (const char* a : texts) {
        for (const char* b : texts) {
            // Lengths are in bytes, so an accented letter counts for two here.
            const int na = int(strlen(a));
            const int nb = int(strlen(b));
            const int fast = collation::compare(a, na, b, nb);
            const int general = collation::compareGeneral(a, na, b, nb);
            // Only the signs are compared, brought down to -1, 0 or 1: the two functions may
            // return different magnitudes for the same order.
            EXPECT_EQ((fast > 0) - (fast < 0), (general > 0) - (general < 0)) << a << " vs " << b;
        }
    }
}

TEST(SchemaCollationTest, OrdersCaseInsensitiveWithStableAccents)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Letters are compared first without case or accents. "élan" comes before "elano" because
    // "elan" is the shorter, and the accent is not looked at. "coté" and "côte" have the same
    // letters, so the first accent that differs decides: o comes before ô. "œuf" counts as "oeuf"
    // and follows it only on the tie. "10" comes before "9" because digits are compared as
    // characters.
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"élan", "ÉLAN", 0},
        {"elan", "élan", -1},            // unaccented first
        {"élan", "elano", -1},           // accents only break ties
        {"cote", "coté", -1},
        {"coté", "côte", -1},
        {"côte", "côté", -1},
        {"Zèbre", "zebu", -1},
        {"œuf", "oeuf", 1},
        {"oeuf", "ofuf", -1},
        {"a", "ab", -1},
        {"", "a", -1},
        {"10", "9", -1},
        {"Ça", "cb", -1},
    };
    for (const auto& c : cases) {
        const int r = collation::compare(c.a, int(strlen(c.a)), c.b, int(strlen(c.b)));
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must turn the sign round, and a 0 must stay 0; a sort built on
        // compare depends on this.
        const int back = collation::compare(c.b, int(strlen(c.b)), c.a, int(strlen(c.a)));
        EXPECT_EQ((back > 0) - (back < 0), -c.expected) << c.b << " vs " << c.a;
    }
}

using SchemaDaoTest = DaoTest;

TEST_F(SchemaDaoTest, TableDefinitionRoundTripsThroughTheFile)
{
    // Fetched as "article" and later read back as "Article": lookups ignore case, but the stored
    // spelling is kept.
    TableDef td = db->TableDefs()[QStringLiteral("article")];
    td.Properties().Append(td.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Articles")));
    Field prix = td.Fields()[QStringLiteral("Prix")];
    prix.Properties().Append(prix.CreateProperty(QStringLiteral("ZUVFormat"), dbText, QStringLiteral("# ##0,00")));
    // Closing and reopening makes the checks below read the file and not objects still in memory.
    db->Close();

    db = OpenDatabase(path);
    // The definition held so far came from the closed handle, so it is fetched again from the new
    // one.
    td = db->TableDefs()[QStringLiteral("Article")];
    EXPECT_EQ(td.Name(), QStringLiteral("Article"));
    const QStringList names{"Id", "Code", "Libelle", "Famille", "Prix", "Actif", "Creation", "Qte", "Photo", "Notes"};
    // Goes by index with names: entry i is the type of field i.
    const int types[] = {dbLong, dbText, dbText, dbText, dbCurrency, dbBoolean, dbDate, dbInteger, dbLongBinary, dbMemo};
    // Stops the test on a wrong count, because the loop below uses the index on the collection.
    ASSERT_EQ(td.Fields().Count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(td.Fields()[i].Name(), names[i]);
        EXPECT_EQ(td.Fields()[i].Type(), types[i]) << names[i].toStdString();
        EXPECT_EQ(td.Fields()[i].OrdinalPosition(), i);
    }
    EXPECT_EQ(td.Fields()["Code"].Size(), 10);
    EXPECT_TRUE(td.Fields()["Code"].Required());
    EXPECT_TRUE(td.Fields()["Libelle"].AllowZeroLength());
    EXPECT_EQ(td.Fields()["Actif"].DefaultValue(), QStringLiteral("True"));
    // One bit is tested and not the whole value, as a field may carry other attributes as well.
    EXPECT_TRUE(td.Fields()["Id"].Attributes() & dbAutoIncrField);

    ASSERT_EQ(td.Indexes().Count(), 3);
    Index pk = td.Indexes()[QStringLiteral("primarykey")];
    EXPECT_TRUE(pk.Primary());
    EXPECT_TRUE(pk.Unique());
    Index desc = td.Indexes()[QStringLiteral("PrixDesc")];
    // Direction belongs to a field within the index and not to the index: Prix is descending,
    // while the second field has no attribute and is ascending.
    ASSERT_EQ(desc.Fields().Count(), 2);
    EXPECT_EQ(desc.Fields()[0].Name(), QStringLiteral("Prix"));
    EXPECT_EQ(desc.Fields()[0].Attributes(), dbDescending);
    EXPECT_EQ(desc.Fields()[1].Attributes(), 0);

    EXPECT_EQ(td.Properties()[QStringLiteral("NomClair")].Value().toString(), QStringLiteral("Articles"));
    EXPECT_EQ(td.Fields()["Prix"].Properties()[QStringLiteral("ZUVFormat")].Value().toString(), QStringLiteral("# ##0,00"));
}

TEST_F(SchemaDaoTest, TableDefsSkipSystemTablesAndReportTheirErrors)
{
    TableDef other = db->CreateTableDef(QStringLiteral("Famille"));
    other.Fields().Append(other.CreateField(QStringLiteral("Code"), dbText, 10));
    db->TableDefs().Append(other);

    QStringList names;
    for (int i = 0; i < db->TableDefs().Count(); ++i)
        names << db->TableDefs()[i].Name();
    // The database also has tables such as MSysFields for its own use. They are left out of the
    // count and of the names, and asking for one by name below fails just as for a table that does
    // not exist.
    EXPECT_EQ(names, (QStringList{"Article", "Famille"}));

    // Differs from "Famille" in case only. Building the definition is accepted; the clash is
    // reported when it is appended.
    TableDef again = db->CreateTableDef(QStringLiteral("famille"));
    again.Fields().Append(again.CreateField(QStringLiteral("X"), dbLong));
    EXPECT_DAO_ERROR(db->TableDefs().Append(again), dao::err::TableExists);
    EXPECT_DAO_ERROR(db->TableDefs()[QStringLiteral("Absente")], dao::err::ItemNotFound);
    EXPECT_DAO_ERROR(db->TableDefs()[QStringLiteral("MSysFields")], dao::err::ItemNotFound);
    // The same absent table gives another error here: a collection reports a missing item,
    // OpenRecordset a missing table.
    EXPECT_DAO_ERROR(db->OpenRecordset(QStringLiteral("Absente"), dbOpenTable), dao::err::TableNotFound);

    db->TableDefs().Delete(QStringLiteral("Famille"));
    EXPECT_FALSE(db->TableDefs().Contains(QStringLiteral("Famille")));
    // The second deletion must fail, which shows that the first one really removed the table and
    // that deleting an absent one is not passed over in silence.
    EXPECT_DAO_ERROR(db->TableDefs().Delete(QStringLiteral("Famille")), dao::err::ItemNotFound);
}

TEST_F(SchemaDaoTest, FieldsAndIndexesChangeOnAStoredTable)
{
    // A row has to exist before the column is added, to show what the new column holds in old
    // rows.
    addArticles({{"A1", "Un", "F", 1.0}});
    TableDef td = db->TableDefs()[QStringLiteral("Article")];
    Field remise = td.CreateField(QStringLiteral("Remise"), dbDouble);
    remise.SetDefaultValue(QStringLiteral("0"));
    td.Fields().Append(remise);
    // Field names are compared without case, so "remise" counts as the field just added.
    EXPECT_DAO_ERROR(td.Fields().Append(td.CreateField(QStringLiteral("remise"), dbDouble)), dao::err::FieldDefinedTwice);
    // Each name breaks the rule in its own way: a dot, an exclamation mark, brackets, a leading
    // space and a backtick.
    for (const char* name : {"a.b", "Prix!", "[x]", " lead", "back`tick"})
        EXPECT_DAO_ERROR(td.Fields().Append(td.CreateField(QString::fromLatin1(name), dbDouble)), dao::err::InvalidName);

    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    EXPECT_EQ(rs->Fields("Remise").Type(), dbDouble);
    EXPECT_EQ(rs->Fields("Remise").Value().toDouble(), 0.0); // the default filled the old rows
    // Let go before the columns change, so that no recordset is open on the table when Remise is
    // removed.
    rs.reset();

    // Famille is part of an index and cannot go while the index exists. Remise is in none, so the
    // next line may delete it.
    EXPECT_DAO_ERROR(td.Fields().Delete(QStringLiteral("Famille")), dao::err::CannotDeleteIndexedField);
    td.Fields().Delete(QStringLiteral("Remise"));
    EXPECT_FALSE(db->TableDefs()[QStringLiteral("Article")].Fields().Contains(QStringLiteral("Remise")));

    // A unique index is built over the rows already stored; with a single article its values
    // cannot clash. It bears the same name as its field, which is allowed.
    Index byLib = td.CreateIndex(QStringLiteral("Libelle"));
    byLib.SetUnique(true);
    byLib.Fields().Append(byLib.CreateField(QStringLiteral("Libelle")));
    td.Indexes().Append(byLib);
    EXPECT_TRUE(db->TableDefs()[QStringLiteral("Article")].Indexes().Contains(QStringLiteral("libelle")));
    Index second = td.CreateIndex(QStringLiteral("Autre"));
    // Name and field both differ from those of the existing key; being a second primary index is
    // enough for the refusal.
    second.SetPrimary(true);
    second.Fields().Append(second.CreateField(QStringLiteral("Qte")));
    EXPECT_DAO_ERROR(td.Indexes().Append(second), dao::err::PrimaryKeyExists);
    td.Indexes().Delete(QStringLiteral("Libelle"));
    EXPECT_FALSE(db->TableDefs()[QStringLiteral("Article")].Indexes().Contains(QStringLiteral("Libelle")));
}

TEST_F(SchemaDaoTest, PropertiesOfTheDatabaseAreCreatedReadWrittenAndEnumerated)
{
    Properties props = db->Properties();
    // Reading a property that was not created is an error and does not create it, so callers have
    // to append it first.
    EXPECT_DAO_ERROR(props[QStringLiteral("AccessVersion")], dao::err::PropertyNotFound);
    props.Append(db->CreateProperty(QStringLiteral("AccessVersion"), dbText, QStringLiteral("07.52")));
    props.Append(db->CreateProperty(QStringLiteral("Priorite"), dbInteger, 3));
    EXPECT_DAO_ERROR(props.Append(db->CreateProperty(QStringLiteral("accessversion"), dbText, QStringLiteral("x"))),
                     dao::err::PropertyExists);
    // Written over after being created, so the value found once the file is reopened must be the
    // second, 07.53, and not 07.52.
    props[QStringLiteral("AccessVersion")].SetValue(QStringLiteral("07.53"));
    db->Close();

    db = OpenDatabase(path);
    props = db->Properties();
    ASSERT_EQ(props.Count(), 2);
    EXPECT_EQ(props[0].Name(), QStringLiteral("AccessVersion"));
    EXPECT_EQ(props[1].Name(), QStringLiteral("Priorite"));
    EXPECT_EQ(props[QStringLiteral("AccessVersion")].Value().toString(), QStringLiteral("07.53"));
    EXPECT_EQ(props[QStringLiteral("Priorite")].Value().toInt(), 3);
    // The type is stored next to the value, so the property comes back as an integer and not as
    // text.
    EXPECT_EQ(props[QStringLiteral("Priorite")].Type(), dbInteger);
    props.Delete(QStringLiteral("Priorite"));
    EXPECT_FALSE(props.Contains(QStringLiteral("Priorite")));
}

TEST_F(SchemaDaoTest, FieldPropertiesAreSeenThroughRecordsetFields)
{
    Field f = db->TableDefs()[QStringLiteral("Article")].Fields()[QStringLiteral("Libelle")];
    f.Properties().Append(f.CreateProperty(QStringLiteral("Supplement"), dbBoolean, true));
    // The query's columns must lead back to the fields of the table. Code is the counterpart: it
    // shows that the property belongs to Libelle alone and not to the whole table.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle FROM Article"), dbOpenDynaset);
    EXPECT_TRUE(rs->Fields("Libelle").Properties().Contains(QStringLiteral("Supplement")));
    EXPECT_FALSE(rs->Fields("Code").Properties().Contains(QStringLiteral("Supplement")));
}

// A field's properties are read at every save (its bounds) and kept
// between reads: each way one can change goes with the next read.
TEST_F(SchemaDaoTest, AFieldPropertyReadAgainShowsEveryChangeMadeSince)
{
    Field f = db->TableDefs()[QStringLiteral("Article")].Fields()[QStringLiteral("Qte")];
    f.Properties().Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dbText, QStringLiteral("##0")));
    // A second handle on the same file plays the part of another workstation.
    auto other = OpenDatabase(path);
    // Opens a recordset at every call and reads through its field, not through f, so a value kept
    // from an earlier read would show here.
    const auto format = [&] {
        auto rs = db->OpenRecordset(QStringLiteral("Article"));
        const Properties p = rs->Fields("Qte").Properties();
        // An absent property would throw when read by name, so it is asked for first and reported
        // as "none". The two spellings also show that the lookup ignores case.
        return p.Contains(QStringLiteral("zuvformat")) ? p[QStringLiteral("ZUVFormat")].Value().toString()
                                                       : QStringLiteral("none");
    };
    // The cases run in order on the same property, and each starts from what the one before left.
    // The rolled-back case expects "0" because the SQL case before it wrote that, and "added
    // again" works only because the property has just been deleted.
    const struct {
        const char* how;
        std::function<void()> change;
        const char* seen;
    } cases[] = {
        {"set here", [&] { f.Properties()[QStringLiteral("ZUVFormat")].SetValue(QStringLiteral("#0.0")); }, "#0.0"},
        {"by another workstation",
         [&] { other->Execute(QStringLiteral("UPDATE MSysProperties SET Value = '#0.00' WHERE Name = 'ZUVFormat'")); },
         "#0.00"},
        {"by SQL here", [&] { db->Execute(QStringLiteral("UPDATE MSysProperties SET Value = '0' WHERE Name = 'ZUVFormat'")); },
         "0"},
        {"in a transaction rolled back",
         [&] {
             db->BeginTrans();
             f.Properties()[QStringLiteral("ZUVFormat")].SetValue(QStringLiteral("#"));
             // Reading inside the transaction gives the new value a chance to be kept; after the
             // rollback it must be forgotten, and "0" read again.
             EXPECT_EQ(format(), QStringLiteral("#"));
             db->Rollback();
         },
         "0"},
        {"deleted", [&] { f.Properties().Delete(QStringLiteral("ZUVFormat")); }, "none"},
        {"added again", [&] { f.Properties().Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dbText, QStringLiteral("00"))); },
         "00"},
    };
    // Read once before any change, so that there is already a kept value for the first case to
    // make stale.
    EXPECT_EQ(format(), QStringLiteral("##0"));
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(format(), QString::fromLatin1(c.seen)) << c.how;
    }
}

// A loop over a table's fields asks the file once whether another
// workstation changed something; its own writes show at once, and the
// next lookup after the loop sees the other's change.
TEST_F(SchemaDaoTest, PropertyLookupsHeldTogetherAskTheFileOnce)
{
    Field f = db->TableDefs()[QStringLiteral("Article")].Fields()[QStringLiteral("Qte")];
    f.Properties().Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dbText, QStringLiteral("##0")));
    auto other = OpenDatabase(path);
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    // Taken once and used inside and after the block below, so what changes between reads is the
    // hold on lookups and not the object read through.
    const Properties p = rs->Fields("Qte").Properties();
    const auto format = [&] { return p[QStringLiteral("ZUVFormat")].Value().toString(); };
    {
        // Holds the lookups together for as long as it lives; the closing brace of this block ends
        // that.
        const PropertyLookups once(p);
        EXPECT_EQ(format(), QStringLiteral("##0"));
        other->Execute(QStringLiteral("UPDATE MSysProperties SET Value = '#0.00' WHERE Name = 'ZUVFormat'"));
        // The other handle has already written "#0.00", but the file is not asked again within the
        // block, so the earlier "##0" still stands.
        EXPECT_EQ(format(), QStringLiteral("##0"));
        f.Properties()[QStringLiteral("ZUVFormat")].SetValue(QStringLiteral("#0.0"));
        EXPECT_EQ(format(), QStringLiteral("#0.0"));
        // A last change from outside while lookups are still held: after the block the value must
        // be this "0", and not the "#0.0" written here.
        other->Execute(QStringLiteral("UPDATE MSysProperties SET Value = '0' WHERE Name = 'ZUVFormat'"));
    }
    EXPECT_EQ(format(), QStringLiteral("0"));
}

TEST_F(SchemaDaoTest, RelationsAreCreatedEnumeratedInOrderAndDeleted)
{
    // The tables of a relation have to exist before it is appended. Article is already there;
    // these are the two others.
    for (const char* name : {"Famille", "Ligne"}) {
        TableDef td = db->CreateTableDef(QString::fromLatin1(name));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 10));
        td.Fields().Append(td.CreateField(QStringLiteral("CodeArt"), dbText, 10));
        db->TableDefs().Append(td);
    }
    Relation r1 = db->CreateRelation(QStringLiteral("ArticleLigne"), QStringLiteral("Article"), QStringLiteral("Ligne"),
                                     dbRelationDontEnforce);
    Field f = r1.CreateField(QStringLiteral("Code"));
    // A relation field pairs two columns: its name is the column in the first table, its foreign
    // name the one in the second. Here Article.Code goes with Ligne.CodeArt.
    f.SetForeignName(QStringLiteral("CodeArt"));
    r1.Fields().Append(f);
    db->Relations().Append(r1);
    Relation r2 = db->CreateRelation(QStringLiteral("FamilleArticle"), QStringLiteral("Famille"), QStringLiteral("Article"));
    Field g = r2.CreateField(QStringLiteral("Code"));
    // In this relation Article is the foreign side: Famille.Code goes with Article.Famille.
    g.SetForeignName(QStringLiteral("Famille"));
    r2.Fields().Append(g);
    db->Relations().Append(r2);
    // The same relation appended a second time is refused, which leaves the count at two below.
    EXPECT_DAO_ERROR(db->Relations().Append(r2), dao::err::ObjectExists);

    Relations rels = db->Relations();
    ASSERT_EQ(rels.Count(), 2);
    EXPECT_EQ(rels[0].Name(), QStringLiteral("ArticleLigne"));
    EXPECT_EQ(rels[0].Table(), QStringLiteral("Article"));
    EXPECT_EQ(rels[0].ForeignTable(), QStringLiteral("Ligne"));
    EXPECT_EQ(rels[0].Attributes(), dbRelationDontEnforce);
    EXPECT_EQ(rels[0].Fields()[0].Name(), QStringLiteral("Code"));
    EXPECT_EQ(rels[0].Fields()[0].ForeignName(), QStringLiteral("CodeArt"));
    EXPECT_EQ(rels[1].Name(), QStringLiteral("FamilleArticle"));

    rels.Delete(QStringLiteral("ArticleLigne"));
    // Counted through a collection fetched anew, so the deletion is seen in the database and not
    // just in the collection it was made through.
    EXPECT_EQ(db->Relations().Count(), 1);
    // Building a relation on an absent table and giving it a field are both accepted; the tables
    // are looked up when it is appended.
    Relation bad = db->CreateRelation(QStringLiteral("X"), QStringLiteral("Absente"), QStringLiteral("Article"));
    bad.Fields().Append(bad.CreateField(QStringLiteral("Code")));
    EXPECT_DAO_ERROR(db->Relations().Append(bad), dao::err::ObjectNotFound);
}

// The error is expected from CreateQueryDef itself, so a wrong query is found when it is defined
// and not when it is first opened.
TEST_F(SchemaDaoTest, QueryDefValidatesItsSql)
{
    QueryDef ok = db->CreateQueryDef(QString(), QStringLiteral("SELECT Code FROM Article WHERE Prix > 2"));
    EXPECT_EQ(ok.SQL(), QStringLiteral("SELECT Code FROM Article WHERE Prix > 2"));
    EXPECT_DAO_ERROR(db->CreateQueryDef(QString(), QStringLiteral("SELECT Code FROM Absente")), dao::err::TableNotFound);
}

// The indexes of a new table are built before it is stored, in the order the
// callers write it; the collections stay usable while the caller holds them.
TEST_F(SchemaDaoTest, IndexesOfANewTableAreBuiltBeforeItIsAppended)
{
    auto define = [&](const QString& name) {
        TableDef td = db->CreateTableDef(name);
        // The index names the field Code before the definition has a field of that name, so the
        // name cannot be checked at this point.
        Index primary = td.CreateIndex(QStringLiteral("PrimaryKey"));
        primary.SetPrimary(true);
        primary.Fields().Append(primary.CreateField(QStringLiteral("Code")));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dbText, 30));
        // Taken while still empty, then used for appending. The count of 2 read through td below
        // shows that both work on the same definition.
        Indexes indexes = td.Indexes();
        EXPECT_EQ(indexes.Count(), 0);
        indexes.Append(primary);
        Index byName = td.CreateIndex(QStringLiteral("Nom"));
        // The second argument gives the sort direction here; it is read back from Attributes once
        // the table is stored.
        byName.Fields().Append(byName.CreateField(QStringLiteral("Nom"), dbDescending));
        indexes.Append(byName);
        EXPECT_EQ(td.Indexes().Count(), 2);
        EXPECT_TRUE(td.Indexes()[QStringLiteral("PrimaryKey")].Primary());
        // The definition is handed back by value and must keep its fields and indexes, since it
        // reaches the database only after the lambda has returned.
        return td;
    };
    TableDef client = define(QStringLiteral("Client"));
    db->TableDefs().Append(client);

    // Collections taken from a definition nobody else holds.
    Indexes indexes = db->CreateTableDef(QStringLiteral("Fournisseur")).Indexes();
    EXPECT_EQ(indexes.Count(), 0);
    // The definition itself is a temporary that ends with this statement, so the collection has to
    // keep alive what it reads. The name serves twice without a clash because neither definition
    // is appended.
    Fields fields = db->CreateTableDef(QStringLiteral("Fournisseur")).Fields();
    EXPECT_EQ(fields.Count(), 0);
    EXPECT_EQ(db->TableDefs()[QStringLiteral("Client")].Indexes().Count(), 2);

    TableDef stored = db->TableDefs()[QStringLiteral("Client")];
    ASSERT_EQ(stored.Indexes().Count(), 2);
    EXPECT_TRUE(stored.Indexes()[QStringLiteral("PrimaryKey")].Primary());
    EXPECT_EQ(stored.Indexes()[QStringLiteral("Nom")].Fields()[0].Attributes() & dbDescending, dbDescending);
    auto rs = db->OpenRecordset(QStringLiteral("Client"));
    // Shows that the stored index is enforced and not merely listed: C1 is accepted once and
    // refused the second time.
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("C1"));
    rs->Update();
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("C1"));
    EXPECT_DAO_ERROR(rs->Update(), err::DuplicateKey);
}

// A text default is one quoted literal with its quotes doubled inside: the
// row gets the text, through AddNew as through SQL naming other fields.
TEST_F(SchemaDaoTest, TextDefaultsUndoubleTheirQuotes)
{
    // The raw strings hold the default as it is written, with the expected text on the right. The
    // outer quotes go and each doubled quote inside becomes one, so four quotes give a single
    // quote and two give an empty text. The apostrophe is left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {R"("abc")", "abc"},
        {R"("a""b")", R"(a"b)"},
        {R"("""")", R"(")"},
        {R"("l'eau")", "l'eau"},
        {R"("")", ""},
    };
    TableDef td = db->CreateTableDef(QStringLiteral("Defaut"));
    // The one field both inserts set, so all the T fields have to come from their defaults.
    td.Fields().Append(td.CreateField(QStringLiteral("Cle"), dbLong));
    int n = 0;
    for (const auto& [written, expected] : cases) {
        Field f = td.CreateField(QStringLiteral("T%1").arg(n++), dbText, 20);
        // Needed for the last case, whose default is an empty text.
        f.SetAllowZeroLength(true);
        f.SetDefaultValue(QString::fromUtf8(written));
        td.Fields().Append(f);
    }
    db->TableDefs().Append(td);

    auto rs = db->OpenRecordset(QStringLiteral("Defaut"), dbOpenTable);
    rs->AddNew();
    rs->Fields("Cle").SetValue(1);
    rs->Update();
    // The second row goes through SQL, so both ways of filling in defaults are checked against the
    // same table.
    db->Execute(QStringLiteral("INSERT INTO Defaut (Cle) VALUES (2)"));
    auto rows = db->OpenRecordset(QStringLiteral("SELECT * FROM Defaut ORDER BY Cle"), dbOpenSnapshot);
    for (; !rows->Eof(); rows->MoveNext()) {
        // Starts again for each row, so that T0 meets the first case as it did when the fields
        // were created.
        n = 0;
        for (const auto& [written, expected] : cases) {
            SCOPED_TRACE(testing::Message() << "row " << rows->Fields("Cle").Value().toInt() << " default " << written);
            EXPECT_EQ(rows->Fields(QStringLiteral("T%1").arg(n++)).Value().toString().toStdString(), expected);
        }
    }
}
