/*
 * Stores rows through RowWriter and reads them back with recordsets, so the expectations rest on
 * stored data and not on the writer's own state. Values are bound by their position in the column
 * list given to the constructor, and Append stores the row made of them. A refusal may come from
 * the constructor, from a setter or from Append, and row counts show what it left behind. The
 * later tests run the writer inside transactions, next to an open recordset and on a second handle
 * to the same file.
 */
#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/WriteFault.h"

#include <QDateTime>
#include <functional>

// Rows appended through one prepared INSERT must be what AddNew, SetValue
// and Update of a table recordset write, refuse what they refuse, and
// leave nothing behind when they fail.
using namespace dao;

namespace {

// Code and Id are not in this list because the two rows compared must differ there.
const char* const kFields[] = {"Libelle", "Famille", "Prix", "Actif", "Creation", "Qte", "Notes"};

// Counts with a new query at every call. The handle passed in decides whose view is counted, which
// is how a second handle is shown not to see uncommitted rows.
int rowCount(Database& database, const QString& table = QStringLiteral("Article"))
{
    auto rs = database.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM [%1]").arg(table), dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

// Returns a snapshot standing on the row found. The code goes into the SQL between single quotes,
// so it must not hold a quote itself.
std::unique_ptr<Recordset> writtenArticle(Database& database, const char* code)
{
    auto rs = database.OpenRecordset(
        QStringLiteral("SELECT * FROM Article WHERE Code = '%1'").arg(QString::fromUtf8(code)), dbOpenSnapshot);
    // A missing row marks the test as failed but does not stop it: the caller still gets the
    // recordset, then at its end.
    EXPECT_FALSE(rs->Eof()) << code;
    return rs;
}

class RowWriterTest : public DaoTest {
protected:
    // Fiche(Code text 4 required, zero length refused; Nom text 10;
    // Stamp date defaulting to now), PrimaryKey(Code).
    void createFiche()
    {
        TableDef td = db->CreateTableDef(QStringLiteral("Fiche"));
        Field code = td.CreateField(QStringLiteral("Code"), dbText, 4);
        // Zero length is left as a new text field has it; the case "empty text refused" relies on
        // that.
        code.SetRequired(true);
        td.Fields().Append(code);
        td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dbText, 10));
        Field stamp = td.CreateField(QStringLiteral("Stamp"), dbDate);
        stamp.SetDefaultValue(QStringLiteral("Now()"));
        td.Fields().Append(stamp);
        Index pk = td.CreateIndex(QStringLiteral("PrimaryKey"));
        pk.SetPrimary(true);
        pk.Fields().Append(pk.CreateField(QStringLiteral("Code")));
        td.Indexes().Append(pk);
        // Fields and key are put together in the definition first; this last Append is what gives
        // the table to the database.
        db->TableDefs().Append(td);
    }
};

} // namespace

TEST_F(RowWriterTest, RowsHoldWhatAddNewAndUpdateWouldWrite)
{
    const QDateTime when(QDate(2004, 5, 6), QTime(7, 8, 9));
    // The same values through a recordset...
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("REF"));
    rs->Fields("Libelle").SetValue(QStringLiteral("Tuile écaille « Œil »"));
    rs->Fields("Prix").SetValue(2.123456);
    rs->Fields("Creation").SetValue(when);
    rs->Fields("Qte").SetValue(12.5);
    // A null QString, not an empty one. Whatever the recordset stores for it, the writer must
    // store too, which the loop over kFields checks through Notes.
    rs->Fields("Notes").SetValue(QString());
    rs->Update();
    // ...and through a writer naming the fields in another case, leaving
    // out Actif (default True) and Famille (Null), setting Creation and Qte
    // through the generic and the double setters.
    RowWriter w(*db, QStringLiteral("article"), {"CODE", "libelle", "Prix", "creation", "Qte", "Notes", "Famille"});
    // Index 0 is CODE, the first name in the list. Index 6, Famille, is listed but gets no value,
    // while Actif is not listed at all: two different ways for a column to be left out.
    w.SetText(0, QStringLiteral("NEW"));
    w.SetText(1, QStringLiteral("Tuile écaille « Œil »"));
    w.SetDouble(2, 2.123456);
    w.SetValue(3, when);
    w.SetDouble(4, 12.5);
    w.SetText(5, QString());
    w.Append();

    auto ref = writtenArticle(*db, "REF");
    auto got = writtenArticle(*db, "NEW");
    for (const char* name : kFields)
        EXPECT_EQ(got->Fields(name).Value(), ref->Fields(name).Value()) << name;
    // Prix keeps four decimals: 2.123456 lies between 2.1234 and 2.1235, and the remaining 56
    // takes it up.
    EXPECT_EQ(got->Fields("Prix").Value().toDouble(), 2.1235);
    EXPECT_EQ(got->Fields("Qte").Value().toInt(), 12);   // banker's rounding
    EXPECT_EQ(got->Fields("Actif").Value(), QVariant(true));
    EXPECT_TRUE(got->Fields("Famille").Value().isNull());
    // Neither row sets Id. NEW was written second, so its number must be the greater one; the
    // exact step is left open.
    EXPECT_GT(got->Fields("Id").Value().toInt(), ref->Fields("Id").Value().toInt());
}

// Row A sets every listed column, B only its Code, and C sets Actif to Null. B shows that A's
// values are gone after Append, and C that an explicit Null is not the same as no value: Actif is
// True in B but Null in C.
TEST_F(RowWriterTest, EachRowStartsAgainFromTheDefaults)
{
    RowWriter w(*db, QStringLiteral("Article"), {"Code", "Libelle", "Actif", "Qte"});
    w.SetText(0, QStringLiteral("A"));
    w.SetText(1, QStringLiteral("Premier"));
    w.SetInt(2, 0);
    w.SetInt(3, 3);
    w.Append();
    w.SetText(0, QStringLiteral("B"));
    w.Append();
    w.SetText(0, QStringLiteral("C"));
    w.SetNull(2);
    w.SetValue(3, QVariant());
    w.Append();

    auto a = writtenArticle(*db, "A");
    EXPECT_EQ(a->Fields("Actif").Value(), QVariant(false));
    EXPECT_EQ(a->Fields("Qte").Value().toInt(), 3);
    auto b = writtenArticle(*db, "B");
    EXPECT_TRUE(b->Fields("Libelle").Value().isNull());
    EXPECT_EQ(b->Fields("Actif").Value(), QVariant(true));
    EXPECT_TRUE(b->Fields("Qte").Value().isNull());
    auto c = writtenArticle(*db, "C");
    EXPECT_TRUE(c->Fields("Actif").Value().isNull());
}

TEST_F(RowWriterTest, RefusesWhatARecordsetRefusesAndWritesNothingOfThatRow)
{
    createFiche();
    // Gives the duplicate key case a row to collide with: "abc" differs from "ABC" in case only
    // and must still be refused.
    addArticles({{"ABC", "", "F", 1}});
    // One refusal: the writer to build, what to do with it and the error expected. fill calls
    // Append itself where the error is due only when the row is stored; otherwise the setter must
    // already throw.
    struct Case {
        const char* name;
        const char* table;
        QStringList columns;
        std::function<void(RowWriter&)> fill;
        int error;
    };
    // The values sit just past the limits. "CINQ5" has 5 characters for 4 and "onze lettre" 11 for
    // 10. Qte takes -32768 to 32767, so -32769 is one too low, and -32768.6 rounds to that same
    // -32769. The last two cases fail in the constructor, so their fill does nothing.
    const Case cases[] = {
        {"text too long", "Fiche", {"Code"}, [](RowWriter& w) { w.SetText(0, QStringLiteral("CINQ5")); }, err::FieldTooSmall},
        {"text too long, generic", "Fiche", {"Nom"}, [](RowWriter& w) { w.SetValue(0, QStringLiteral("onze lettre")); },
         err::FieldTooSmall},
        {"integer out of range", "Article", {"Code", "Qte"},
         [](RowWriter& w) { w.SetText(0, QStringLiteral("Q")); w.SetInt(1, 40000); }, err::Overflow},
        {"integer below range", "Article", {"Code", "Qte"},
         [](RowWriter& w) { w.SetText(0, QStringLiteral("Q")); w.SetInt(1, -32769); }, err::Overflow},
        {"integer out of range as double", "Article", {"Code", "Qte"},
         [](RowWriter& w) { w.SetText(0, QStringLiteral("Q")); w.SetDouble(1, -32768.6); }, err::Overflow},
        {"date from no date", "Article", {"Code", "Creation"},
         [](RowWriter& w) { w.SetText(0, QStringLiteral("Q")); w.SetText(1, QStringLiteral("demain")); },
         err::TypeMismatch},
        {"required left out", "Fiche", {"Nom"}, [](RowWriter& w) { w.SetText(0, QStringLiteral("x")); w.Append(); },
         err::NullNotAllowed},
        {"required set to Null", "Fiche", {"Code"}, [](RowWriter& w) { w.SetNull(0); w.Append(); }, err::NullNotAllowed},
        {"empty text refused", "Fiche", {"Code"}, [](RowWriter& w) { w.SetText(0, QStringLiteral("")); w.Append(); },
         err::ZeroLengthNotAllowed},
        {"key differing in case only", "Article", {"Code"},
         [](RowWriter& w) { w.SetText(0, QStringLiteral("abc")); w.Append(); }, err::DuplicateKey},
        {"no such column", "Article", {"Code", "Couleur"}, [](RowWriter&) {}, err::ItemNotFound},
        {"no such table", "Client", {"Code"}, [](RowWriter&) {}, err::TableNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are summed, so one comparison serves whichever table the case names.
        const int before = rowCount(*db) + rowCount(*db, QStringLiteral("Fiche"));
        // The writer is built inside the checked block because a wrong column or table is refused
        // by its constructor. A new writer for every case also keeps the values of a refused row
        // out of the next.
        EXPECT_DAO_ERROR(
            {
                RowWriter w(*db, QString::fromLatin1(c.table), c.columns);
                c.fill(w);
            },
            c.error);
        EXPECT_EQ(rowCount(*db) + rowCount(*db, QStringLiteral("Fiche")), before);
    }

    // After a refused row the writer goes on with the next.
    RowWriter w(*db, QStringLiteral("Fiche"), {"Code", "Nom"});
    // Nom is set once, before the refused Append, and not again. Finding "Durand" in the stored
    // row shows that a refused Append keeps the values already set, unlike one that succeeds.
    w.SetText(1, QStringLiteral("Durand"));
    EXPECT_DAO_ERROR(w.Append(), err::NullNotAllowed);
    w.SetText(0, QStringLiteral("F1"));
    w.Append();
    auto rs = db->OpenRecordset(QStringLiteral("Fiche"), dbOpenTable);
    EXPECT_EQ(rs->Fields("Nom").Value().toString(), QStringLiteral("Durand"));
    // A default read from the clock is read for the row.
    EXPECT_LE(qAbs(rs->Fields("Stamp").Value().toDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(RowWriterTest, AFailureMidwayOrARollbackLeavesNoRowOfTheRun)
{
    // Opens no transaction of its own: the caller decides whether the rows are kept. An error
    // leaves the loop at once and takes the writer with it.
    auto run = [&](int rows) {
        RowWriter w(*db, QStringLiteral("Article"), {"Code", "Libelle"});
        for (int i = 0; i < rows; ++i) {
            w.SetText(0, QStringLiteral("R%1").arg(i));
            w.SetText(1, QStringLiteral("ligne"));
            w.Append();
        }
    };
    {
        // Declared before the transaction and so destroyed after it: the transaction is undone
        // while the fault still stands. The third row fails, which leaves R0 and R1 to be counted
        // below.
        faults::WriteFault fault(3, path);
        Transaction tx(*db);
        EXPECT_DAO_ERROR(run(5), err::DiskFull);
        EXPECT_EQ(rowCount(*db), 2);   // inside the transaction
    }
    // The block ended without a Commit, which undoes the two rows that had been written.
    EXPECT_EQ(rowCount(*db), 0);
    {
        Transaction tx(*db);
        run(4);
        // The rollback goes through the database and not through tx, whose destructor then runs
        // with the transaction already ended.
        db->Rollback();
    }
    EXPECT_EQ(rowCount(*db), 0);
    // The statement the failed runs used serves the next run.
    Transaction tx(*db);
    // The codes R0 to R2 are used again, so a row left over from the earlier runs would show up as
    // a duplicate key.
    run(3);
    tx.Commit();
    EXPECT_EQ(rowCount(*db), 3);
    EXPECT_EQ(writtenArticle(*db, "R2")->Fields("Libelle").Value().toString(), QStringLiteral("ligne"));
}

TEST_F(RowWriterTest, OpenRecordsetsAndOtherHandlesSeeTheRowsOnceWritten)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}});
    auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    // The walk follows Code, so "AA" belongs between "A", the current row, and "B".
    table->SetIndex(QStringLiteral("PrimaryKey"));
    table->MoveFirst();
    EXPECT_EQ(table->Fields("Code").Value().toString(), QStringLiteral("A"));
    auto other = OpenDatabase(path);

    // Outside a transaction: the walk's rows read ahead are stale at once.
    RowWriter w(*db, QStringLiteral("Article"), {"Code"});
    w.SetText(0, QStringLiteral("AA"));
    w.Append();
    // Had the row read ahead been kept, this move would land on "B".
    table->MoveNext();
    EXPECT_EQ(table->Fields("Code").Value().toString(), QStringLiteral("AA"));
    {
        Transaction tx(*db);
        w.SetText(0, QStringLiteral("C"));
        w.Append();
        // Three rows are A, B and AA. C is written but not committed, so the other handle must not
        // count it yet.
        EXPECT_EQ(rowCount(*other), 3);
        tx.Commit();
    }
    EXPECT_EQ(rowCount(*other), 4);
    // The recordset opened before reads the new rows in its order.
    QStringList codes;
    for (table->MoveFirst(); !table->Eof(); table->MoveNext())
        codes.append(table->Fields("Code").Value().toString());
    EXPECT_EQ(codes, QStringList({"A", "AA", "B", "C"}));

    // A read-only handle and a closed one refuse to write.
    auto readOnly = OpenDatabase(path, false, true);
    EXPECT_DAO_ERROR(RowWriter refused(*readOnly, QStringLiteral("Article"), {"Code"}), err::ReadOnly);
    // Built while the handle is still open, so that the refusal has to come from Append after
    // Close and not from the constructor.
    RowWriter closing(*other, QStringLiteral("Article"), {"Code"});
    closing.SetText(0, QStringLiteral("D"));
    other->Close();
    EXPECT_DAO_ERROR(closing.Append(), err::ObjectInvalid);
    EXPECT_EQ(rowCount(*db), 4);
}
