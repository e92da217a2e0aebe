/*
 * Runs the filter builder and the field property helpers against a database created in a temporary
 * directory. Criterion rows go through ConstruitFiltreSql, which returns the condition, the
 * parameter declarations and a validity flag, and which extends the FROM text it is handed when a
 * row names a related table. Each test gets its own fixture, so captions and priorities written by
 * one are not seen by the next. Where a refusal is expected, a MessageRecorder is set up before
 * the call and then read for what was shown.
 */
#include "QtPrinters.h"
#include "support/MessageRecorder.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/FieldPriority.h"
#include "lists/sql/FilterSql.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// Devis(Code, Date, CodeClient, Etat, Montant) and Client(Code, Nom 30, Note
// memo), related by Client.Code = Devis.CodeClient.
class FilterTest : public ::testing::Test {
protected:
    // Both tables are appended before the relation that names them. The captions come last,
    // because they are put on the stored definitions looked up again in db, not on the local
    // objects used to create the tables.
    void SetUp() override
    {
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        dao::TableDef client = db->CreateTableDef(QStringLiteral("Client"));
        client.Fields().Append(client.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        client.Fields().Append(client.CreateField(QStringLiteral("Nom"), dao::dbText, 30));
        client.Fields().Append(client.CreateField(QStringLiteral("Note"), dao::dbMemo));
        db->TableDefs().Append(client);
        dao::TableDef devis = db->CreateTableDef(QStringLiteral("Devis"));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Date"), dao::dbDate));
        devis.Fields().Append(devis.CreateField(QStringLiteral("CodeClient"), dao::dbText, 8));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Etat"), dao::dbInteger));
        devis.Fields().Append(devis.CreateField(QStringLiteral("Montant"), dao::dbLong));
        db->TableDefs().Append(devis);
        // Client is the primary side and Devis the foreign one. The relation's field carries the
        // name of Client's column, and the foreign name gives the matching one in Devis; the ON
        // clause expected by the join test comes from this pair.
        dao::Relation r = db->CreateRelation(QStringLiteral("ClientDevis"), QStringLiteral("Client"), QStringLiteral("Devis"));
        dao::Field f = r.CreateField(QStringLiteral("Code"));
        f.SetForeignName(QStringLiteral("CodeClient"));
        r.Fields().Append(f);
        db->Relations().Append(r);
        db->TableDefs()[QStringLiteral("Client")].Fields()[QStringLiteral("Nom")].Properties().Append(
            client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Nom du client")));
        dao::TableDef stored = db->TableDefs()[QStringLiteral("Client")];
        stored.Properties().Append(stored.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Clients")));
    }

    // The FROM text is both input and output: it must already hold the base table, and may come
    // back with a join added. The base table is fixed to Devis, so any row on Client needs the
    // relation.
    SqlFilter build(const QList<FilterCriterion>& rows, QString& from)
    {
        return ConstruitFiltreSql(db.get(), rows, from, QStringLiteral("Devis"));
    }

    // Declared before db on purpose: members are destroyed in reverse order, so the database is
    // let go before the directory that holds its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

// One criterion as a user would type it, with the exact condition expected. The expected text
// starts with a blank because callers put it straight after WHERE.
struct RowCase {
    const char* field;
    const char* op;
    const char* value;
    const char* condition;
};

// Joins the fixture's database to a table of cases; SetUp runs again for each case.
class FilterRowsTest : public FilterTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(FilterRowsTest, GiveTheCondition)
{
    const RowCase c = GetParam();
    QString from = QStringLiteral("Devis");
    MessageRecorder messages;
    const SqlFilter f = build({{QString::fromUtf8(c.field), QString::fromUtf8(c.op), QString::fromUtf8(c.value)}}, from);
    EXPECT_EQ(f.condition, QString::fromUtf8(c.condition));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Day-first dates come out month-first between # signs. Comme adds a final * only to a value
// without a wildcard, so DUP becomes DUP* while DU?ONT stays as typed. On the Long column Montant,
// 12,5 gives 12. Quotes inside a text are doubled, which keeps the whole input within one literal.
// Of the operator "= 1 OR 1", only the = reaches the SQL.
INSTANTIATE_TEST_SUITE_P(
    Operators, FilterRowsTest,
    ::testing::Values(RowCase{"Devis.Montant", "Entre", "100,200", " (Devis.Montant BETWEEN 100 AND 200)"},
                      RowCase{"[Devis].[Date]", "entre", "01/01/1999, 31/12/1999",
                              " ([Devis].[Date] BETWEEN #01/01/1999# AND #12/31/1999#)"},
                      RowCase{"Client.Nom", "Comme", "DUP", " Client.Nom LIKE \"DUP*\""},
                      RowCase{"Client.Nom", "Comme", "DU?ONT", " Client.Nom LIKE \"DU?ONT\""},
                      RowCase{"Client.Note", "Comme", "DUP", " Client.Note LIKE \"DUP*\""},
                      RowCase{"Devis.Etat", "Dans", "1, 2,3", " Devis.Etat IN (1, 2, 3)"},
                      RowCase{"Devis.Montant", ">=", "12,5", " Devis.Montant >= 12"},
                      RowCase{"Devis.Code", "=", "A\" OR \"1\"=\"1", " Devis.Code = \"A\"\" OR \"\"1\"\"=\"\"1\""},
                      RowCase{"Devis.Code", "= 1 OR 1", "x", " Devis.Code = \"x\""}));

// A bracketed name and a bare word set against a numeric column both become parameters, typed
// after the column: Code gives Text, Montant gives Long. The condition brackets both names, while
// the declaration brackets only the one that holds a blank. The row without a field is skipped and
// must leave no stray AND behind.
TEST_F(FilterTest, SeveralRowsAndParameters)
{
    QString from = QStringLiteral("Devis");
    const SqlFilter f = build({{QStringLiteral("Devis.Code"), QStringLiteral("="), QStringLiteral("[Code voulu]")},
                               {QString(), QStringLiteral("="), QStringLiteral("ignored")},
                               {QStringLiteral("Devis.Montant"), QStringLiteral(">"), QStringLiteral("Seuil")}},
                              from);
    EXPECT_EQ(f.condition, QStringLiteral(" Devis.Code = [Code voulu] AND Devis.Montant > [Seuil]"));
    EXPECT_EQ(f.parametersClause, QStringLiteral("[Code voulu] Text, Seuil Long"));
}

// BETWEEN needs exactly two bounds. A single value, three values and an empty first bound each
// clear the valid flag and show one message; the recorder is created inside the loop so that the
// count starts from zero for each value.
TEST_F(FilterTest, EntreWithoutTwoBoundsIsRefused)
{
    for (const char* value : {"10", "1,2,3", ",5"}) {
        QString from = QStringLiteral("Devis");
        MessageRecorder messages;
        const SqlFilter f = build({{QStringLiteral("Devis.Montant"), QStringLiteral("Entre"), QString::fromUtf8(value)}}, from);
        EXPECT_FALSE(f.valid) << value;
        // Has to be an ASSERT: the next line reads the first message, which would be out of range
        // on an empty list.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text().contains(QStringLiteral("'ENTRE'")));
    }
}

// Client, [CLIENT] and client are the same table to the engine, so the builder must compare names
// without case or brackets. Otherwise the second and third rows would each add a join of their
// own.
TEST_F(FilterTest, JoinsTheRelatedTableOnceHoweverItIsWritten)
{
    QString from = QStringLiteral("Devis");
    const SqlFilter f = build({{QStringLiteral("Client.Nom"), QStringLiteral("Comme"), QStringLiteral("D")},
                               {QStringLiteral("[CLIENT].Code"), QStringLiteral("="), QStringLiteral("C1")},
                               {QStringLiteral("client.Nom"), QStringLiteral("<>"), QStringLiteral("X")}},
                              from);
    // The joined table keeps the upper case form in brackets, while the ON clause uses the names
    // held by the relation.
    EXPECT_EQ(from, QStringLiteral("Devis LEFT JOIN [CLIENT] ON Client.Code=Devis.CodeClient"));
    EXPECT_TRUE(f.valid);
    // The joined query runs.
    EXPECT_NO_THROW(db->OpenRecordset(QStringLiteral("SELECT Devis.Code FROM ") + from + QStringLiteral(" WHERE") + f.condition));
}

TEST_F(FilterTest, FieldInfoAndCaption)
{
    FieldInfo info;
    // Brackets and case are dropped in the lookup, and the names come back as the table stores
    // them. A field without its table, or one the table lacks, makes InfoChamp return false.
    ASSERT_TRUE(InfoChamp(db.get(), QStringLiteral("[client].[nom]"), info));
    EXPECT_EQ(info.table, QStringLiteral("Client"));
    EXPECT_EQ(info.field, QStringLiteral("Nom"));
    EXPECT_EQ(info.type, dao::dbText);
    EXPECT_EQ(info.size, 30);
    EXPECT_FALSE(InfoChamp(db.get(), QStringLiteral("Nom"), info));
    EXPECT_FALSE(InfoChamp(db.get(), QStringLiteral("Client.Absent"), info));
    // The second argument is the base table. A field of that table gives its caption alone, a
    // field of another table adds that table's caption in parentheses, and a field without a
    // caption gives an empty string.
    EXPECT_EQ(LibelleChamp(db.get(), QStringLiteral("Client"), QStringLiteral("Client.Nom")), QStringLiteral("Nom du client"));
    EXPECT_EQ(LibelleChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Client.Nom")),
              QStringLiteral("Nom du client (Clients)"));
    EXPECT_EQ(LibelleChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Devis.Code")), QString());
    // A related table without a caption of its own adds no empty "()".
    dao::TableDef devis = db->TableDefs()[QStringLiteral("Devis")];
    devis.Fields()[QStringLiteral("Montant")].Properties().Append(
        devis.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Montant HT")));
    EXPECT_EQ(LibelleChamp(db.get(), QStringLiteral("Client"), QStringLiteral("Devis.Montant")), QStringLiteral("Montant HT"));
}

// Runs the condition instead of comparing its text. The name is inserted through a single-quoted
// literal and searched through a double-quoted one, so the doubled quote must be read back as one
// for C1 to be found; C2 is there to be filtered out.
TEST_F(FilterTest, QuotedValuesRunAsTheValueTheyHold)
{
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C1', 'O\"Neil')"));
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C2', 'Autre')"));
    QString from = QStringLiteral("Client");
    const SqlFilter f = ConstruitFiltreSql(db.get(), {{QStringLiteral("Client.Nom"), QStringLiteral("="), QStringLiteral("O\"Neil")}},
                                           from, QStringLiteral("Client"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Client WHERE") + f.condition, dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("C1"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

// Values as the sort, criteria and search choices list them: the position of
// each expected value sets its bit.
struct PriorityCase {
    QList<int> values;
    bool sort, criteria, search;
};

class FilterPriorityCasesTest : public FilterTest, public ::testing::WithParamInterface<PriorityCase> {};

// Writes with one helper and reads with the other, so it holds only while both agree on how the
// choices are stored.
TEST_P(FilterPriorityCasesTest, BitsFollowThePositionsOfTheValues)
{
    const PriorityCase c = GetParam();
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Montant"), c.values);
    EXPECT_EQ(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Montant"), kSortPriority), c.sort);
    EXPECT_EQ(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Montant"), kCriterionPriority), c.criteria);
    EXPECT_EQ(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Montant"), kSearchPriority), c.search);
}

// The value 0 allows sorting, 1 criteria and 2 search, in any order: {2, 1, 0} allows all three,
// {0, 5, 5} sorting alone and {5, 5, 2} search alone. An empty list allows everything.
INSTANTIATE_TEST_SUITE_P(Masks, FilterPriorityCasesTest,
                         ::testing::Values(PriorityCase{{}, true, true, true}, PriorityCase{{2, 1, 0}, true, true, true},
                                           PriorityCase{{0, 5, 5}, true, false, false},
                                           PriorityCase{{5, 5, 2}, false, false, true}));

TEST_F(FilterTest, PriorityIsRewrittenAndAMissingOneOffersNothing)
{
    // A field that was never given a priority is offered for nothing, unlike one given an empty
    // list, which is offered for all three uses.
    EXPECT_FALSE(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Etat"), kSortPriority));
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Etat"));
    // The second call must replace what the first stored. Of {9, 1, 9} only the 1 counts, so the
    // field is left for criteria and not for sorting.
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Etat"), {9, 1, 9});
    EXPECT_FALSE(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Etat"), kSortPriority));
    EXPECT_TRUE(LitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Etat"), kCriterionPriority));
    MessageRecorder messages;
    // An unknown field is reported with one message and no exception reaches the caller.
    DefinitProprieteChamp(db.get(), QStringLiteral("Devis"), QStringLiteral("Absent"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Affectation dynamique des priorités"));
}

} // namespace
