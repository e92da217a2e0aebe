/*
 * Writes declarations to real database files, opens them through the dao layer and compares what
 * is stored with what was declared. The templates and a richer fixture go through the same
 * expectMatches helpers, the database one calling the table one for each table before it turns to
 * relations. Other tests cover defaults in new rows, refusals by error number, and what is left on
 * disk afterwards. Writing comes first in each test, since the comparison needs a finished file.
 */
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/templates/Templates.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace schema;

namespace {

// Reads a written database back and compares every declared detail.
void expectMatches(dao::Database& db, const TableDecl& decl)
{
    // The traces nest, so a failure names the table and the field or index. A failed ASSERT leaves
    // only this helper; the caller goes on with the next table.
    SCOPED_TRACE(decl.name.toStdString());
    ASSERT_TRUE(db.TableDefs().Contains(decl.name));
    dao::TableDef def = db.TableDefs()[decl.name];
    EXPECT_EQ(def.Name(), decl.name);

    dao::Fields fields = def.Fields();
    // Must stop on a mismatch, because the loop reads both lists by position. It also means that
    // the order of the fields is checked.
    ASSERT_EQ(fields.Count(), decl.fields.size());
    for (int i = 0; i < decl.fields.size(); ++i) {
        const FieldDecl& f = decl.fields[i];
        SCOPED_TRACE(f.name.toStdString());
        dao::Field field = fields[i];
        EXPECT_EQ(field.Name(), f.name);
        // The cast works because FieldType carries the same numbers as the engine's field types.
        EXPECT_EQ(field.Type(), static_cast<int>(f.type));
        // Only a text field has a size of its own choosing; for the other types it follows from
        // the type.
        if (f.type == FieldType::Text) {
            EXPECT_EQ(field.Size(), f.size);
        }
        EXPECT_EQ(field.Required(), f.required);
        EXPECT_EQ(field.AllowZeroLength(), f.allowZeroLength);
        EXPECT_EQ((field.Attributes() & dao::dbAutoIncrField) != 0, f.counter);
        EXPECT_EQ(field.DefaultValue(), f.defaultValue);
        // Goes from the declaration to the file only, so further properties on the stored field do
        // no harm.
        for (const Property& p : f.properties) {
            ASSERT_TRUE(field.Properties().Contains(p.name)) << p.name.toStdString();
            dao::Property stored = field.Properties()[p.name];
            EXPECT_EQ(stored.Type(), static_cast<int>(p.type));
            // Compared as text, so the two variants may hold different C++ types; the declared
            // type is checked separately above.
            EXPECT_EQ(stored.Value().toString(), p.value.toString());
        }
    }
    for (const Property& p : decl.properties) {
        ASSERT_TRUE(def.Properties().Contains(p.name));
        EXPECT_EQ(def.Properties()[p.name].Value().toString(), p.value.toString());
    }

    // Equal counts together with a lookup by name for each declared index leave no room for an
    // extra one. The order of the indexes is not compared.
    EXPECT_EQ(def.Indexes().Count(), decl.indexes.size());
    for (const IndexDecl& i : decl.indexes) {
        SCOPED_TRACE(i.name.toStdString());
        ASSERT_TRUE(def.Indexes().Contains(i.name));
        dao::Index index = def.Indexes()[i.name];
        EXPECT_EQ(index.Name(), i.name);
        EXPECT_EQ(index.Primary(), i.primary);
        EXPECT_EQ(index.Unique(), i.unique);
        ASSERT_EQ(index.Fields().Count(), i.fields.size());
        for (int k = 0; k < i.fields.size(); ++k) {
            EXPECT_EQ(index.Fields()[k].Name(), i.fields[k].name);
            EXPECT_EQ((index.Fields()[k].Attributes() & dao::dbDescending) != 0, i.fields[k].descending);
        }
    }

    auto rs = db.OpenRecordset(decl.name, dao::dbOpenSnapshot);
    EXPECT_EQ(rs->RecordCount(), decl.rows.size());
    // Rows are expected back in declared order. Only the fields a row names are compared, so those
    // left to a default or a counter are passed over.
    for (const Row& row : decl.rows) {
        ASSERT_FALSE(rs->Eof());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            QVariant stored = rs->Fields(it.key()).Value();
            stored.convert(it.value().metaType()); // a date reads back as a date and time
            EXPECT_EQ(stored, it.value()) << it.key().toStdString();
        }
        rs->MoveNext();
    }
}

void expectMatches(dao::Database& db, const DatabaseDecl& decl)
{
    for (const TableDecl& t : decl.tables)
        expectMatches(db, t);
    // Relations are declared on the tables but stored by the database, so they are gathered here
    // and compared once.
    const QList<RelationDecl> relations = decl.relations();
    EXPECT_EQ(db.Relations().Count(), relations.size());
    for (const RelationDecl& r : relations) {
        SCOPED_TRACE(r.name.toStdString());
        ASSERT_TRUE(db.Relations().Contains(r.name));
        dao::Relation rel = db.Relations()[r.name];
        EXPECT_EQ(rel.Table(), r.table);
        EXPECT_EQ(rel.ForeignTable(), r.foreignTable);
        // The engine's flag says the opposite of the declaration: it is set when the relation is
        // not enforced.
        EXPECT_EQ((rel.Attributes() & dao::dbRelationDontEnforce) != 0, !r.enforced);
        EXPECT_EQ((rel.Attributes() & dao::dbRelationUnique) != 0, r.unique);
        ASSERT_EQ(rel.Fields().Count(), r.fields.size());
        for (int k = 0; k < r.fields.size(); ++k) {
            // Each pair holds the field of the referenced table first and that of the foreign
            // table second.
            EXPECT_EQ(rel.Fields()[k].Name(), r.fields[k].first);
            EXPECT_EQ(rel.Fields()[k].ForeignName(), r.fields[k].second);
        }
    }
}

// Exercises what the templates do not use yet: relations, descending keys,
// typed properties, table captions and defaults.
DatabaseDecl fixture()
{
    DatabaseDecl db(QStringLiteral("Fixture.mdb"));
    TableDecl head(QStringLiteral("Devis"));
    head.text("Code", 8).isRequired().caption("Code").format("A8 Car=M RCH").priority(7);
    head.date("Date");
    head.currency("TotalHT").byDefault("0");
    // The inner quotes belong to the default, which is an expression: a new row gets the single
    // letter N, which fits the size of 1.
    head.text("Etat", 1).zeroLength().byDefault("\"N\"");
    head.memo("note").zeroLength();
    head.boolean("Avoir").property("Supplement", FieldType::Boolean, true);
    head.caption("Devis");
    head.primaryKey("Code");
    head.index("DateCode", "-Date;Code");
    // Leaves out Etat, note and Avoir, and gives the date as a plain QDate, which the comparison
    // has to convert back.
    head.row({{"Code", "D0001"}, {"Date", QDate(2024, 3, 1)}, {"TotalHT", 12.5}});
    db.add(head);

    TableDecl line(QStringLiteral("DevisLigne"));
    line.text("Code", 8);
    line.counter("NumLig");
    line.text("Libelle", 100).zeroLength();
    line.binary("Image");
    // The second argument names the index, so a primary key under a name other than PrimaryKey is
    // tried too.
    line.primaryKey("Code;NumLig", "CodeNumLig");
    // Not enforced, so the stored flag is set at least once in these tests.
    line.relation("Devis_DevisLigne", "Devis", {{"Code", "Code"}}).enforced = false;
    db.add(line);
    return db;
}

} // namespace

class RoundtripTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every one starts with an empty folder,
    // removed at its end, and the tests can share file names.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(RoundtripTest, TemplatesReadBackAsDeclared)
{
    const QStringList written = writeTemplates(dir.path());
    ASSERT_EQ(written.size(), templateDatabases().size());
    QStringList expected;
    for (const DatabaseDecl& decl : templateDatabases())
        expected << decl.fileName;
    expected.sort();
    // Hidden files and folders are listed as well, so a forgotten work file shows up. Both lists
    // are sorted before they are compared.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                                         QDir::Name),
              expected)
        << "nothing left beside the templates";
    for (const DatabaseDecl& decl : templateDatabases()) {
        SCOPED_TRACE(decl.fileName.toStdString());
        ASSERT_TRUE(written.contains(path(decl.fileName)));
        auto db = dao::OpenDatabase(path(decl.fileName));
        expectMatches(*db, decl);
        // expectMatches looks only for declared tables, so an extra one has to be caught by this
        // count.
        EXPECT_EQ(db->TableDefs().Count(), decl.tables.size()) << "no stray table";
    }
}

TEST_F(RoundtripTest, FixtureReadsBackAsDeclared)
{
    const DatabaseDecl decl = fixture();
    writeDatabase(decl, path(decl.fileName));
    auto db = dao::OpenDatabase(path(decl.fileName));
    expectMatches(*db, decl);
}

TEST_F(RoundtripTest, DefaultsApplyToNewRows)
{
    const DatabaseDecl decl = fixture();
    writeDatabase(decl, path(decl.fileName));
    auto db = dao::OpenDatabase(path(decl.fileName));
    // Opened as a table because SetIndex and Seek work on no other kind of recordset.
    auto rs = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("D0002"));
    rs->Update();
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    // The fixture's own row D0001 is in the table too, so the new row is sought by its key before
    // its values are read.
    rs->Seek(QStringLiteral("="), {QStringLiteral("D0002")});
    ASSERT_FALSE(rs->NoMatch());
    // The default was declared with quotes around the letter; finding N without them shows that it
    // was evaluated, not copied.
    EXPECT_EQ(rs->Fields(QStringLiteral("Etat")).Value().toString(), QStringLiteral("N"));
    EXPECT_EQ(rs->Fields(QStringLiteral("TotalHT")).Value().toDouble(), 0.0);
}

TEST_F(RoundtripTest, FaultyDeclarationWritesNothing)
{
    DatabaseDecl decl = fixture();
    decl.tables[0].text("Code", 8); // twice
    try {
        writeDatabase(decl, path(decl.fileName));
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "expected a refusal";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 3001);
        EXPECT_TRUE(e.description().contains(QLatin1String("field Code twice")));
    }
    // A refusal must leave no file behind: a remnant would make the next write of the corrected
    // declaration fail with 3204.
    EXPECT_FALSE(QFile::exists(path(decl.fileName)));
}

TEST_F(RoundtripTest, ExistingFileIsNotOverwritten)
{
    const DatabaseDecl decl = fixture();
    writeDatabase(decl, path(decl.fileName));
    try {
        // The same sound declaration as before, so the existing file is the only reason left to
        // refuse.
        writeDatabase(decl, path(decl.fileName));
        FAIL() << "expected a refusal";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 3204);
    }
}

TEST_F(RoundtripTest, TemplatesReplaceOlderCopies)
{
    QFile old(path(QStringLiteral("Date.mdb")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Such content cannot be opened as a database, so opening the file later proves that it was
    // replaced. writeTemplates thus differs from writeDatabase, which refuses an existing file.
    old.write("not a database");
    old.close();
    writeTemplates(dir.path());
    writeTemplates(dir.path()); // a second run replaces its own output too
    auto db = dao::OpenDatabase(path(QStringLiteral("Date.mdb")));
    EXPECT_TRUE(db->TableDefs().Contains(QStringLiteral("JoursAlarmes")));
}

TEST_F(RoundtripTest, TableAddedToAnOpenDatabaseOnlyOnce)
{
    auto db = dao::CreateDatabase(path(QStringLiteral("Company.mdb")));
    const TableDecl* vues = findTemplateTable(QStringLiteral("Pradel.mdb"), QStringLiteral("SysVues"));
    ASSERT_NE(vues, nullptr);
    // Adds a single table to a database that is already open, without going through writeDatabase.
    // The second call below meets the table just made and must be refused with 3010.
    createTable(*db, *vues);
    expectMatches(*db, *vues);
    try {
        createTable(*db, *vues);
        FAIL() << "expected a refusal";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 3010);
    }
}
