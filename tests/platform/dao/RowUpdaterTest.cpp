/*
 * Puts RowUpdater to the test on a table of three articles and, in the last test, on lines
 * numbered within two documents. An updater is built from a table, the columns it may write and
 * the key columns; its setters name a column by its position in that list, and Update takes the
 * key values and returns how many rows it wrote. The values set serve one Update only: they are
 * forgotten whether it writes a row, finds none or raises an error. Results are read back through
 * snapshots opened afterwards, not from the updater itself.
 */
#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowUpdater.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/WriteFault.h"

#include <QDateTime>
#include <functional>

// Rows changed by their key through a prepared UPDATE must hold what Edit,
// SetValue and Update of a table recordset write, refuse what they refuse,
// touch no column left unset, and leave nothing behind when they fail.
using namespace dao;

namespace {

// EXPECT and not ASSERT, since gtest's ASSERT macros can only leave a function that returns void.
// When the code has no row the test is marked failed, yet the caller still gets a record set
// standing at its end.
std::unique_ptr<Recordset> article(Database& database, const char* code)
{
    auto rs = database.OpenRecordset(
        QStringLiteral("SELECT * FROM Article WHERE Code = '%1'").arg(QString::fromUtf8(code)), dbOpenSnapshot);
    EXPECT_FALSE(rs->Eof()) << code;
    return rs;
}

// The order matters to the caller that compares two rows: it drops the first three values, Code,
// Libelle and Famille, by position.
QVariantList values(Recordset& rs)
{
    QVariantList v;
    for (const char* name : {"Code", "Libelle", "Famille", "Prix", "Actif", "Creation", "Qte", "Notes"})
        v << rs.Fields(QString::fromLatin1(name)).Value();
    return v;
}

class RowUpdaterTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        // Later tests count on these values: prices 1.5 and 3 must come back after a rollback, and
        // the capital codes let a key of "b" show that case is ignored.
        addArticles({{"A", "Tuile", "COUV", 1.5}, {"B", "Brique", "MACO", 2}, {"C", "Enduit", "MACO", 3}});
    }
};

} // namespace

TEST_F(RowUpdaterTest, RowsHoldWhatEditAndUpdateWouldWriteAndNothingElse)
{
    const QDateTime when(QDate(2004, 5, 6), QTime(7, 8, 9));
    // The same values through a recordset...
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
    rs->Edit();
    rs->Fields("Libelle").SetValue(QStringLiteral("Tuile écaille « Œil »"));
    rs->Fields("Prix").SetValue(2.123456);
    rs->Fields("Actif").SetValue(false);
    rs->Fields("Creation").SetValue(when);
    rs->Fields("Qte").SetValue(12);
    rs->Fields("Notes").SetValue(QString());
    rs->Update();
    // ...and through an updater naming the fields in another case, the key
    // in another case too (the engine's texts compare without it).
    RowUpdater u(*db, QStringLiteral("article"), {"libelle", "PRIX", "Actif", "creation", "Qte", "Notes", "Famille"},
                 {"code"});
    // Positions follow the updater's list, not the table: 0 is libelle, 1 PRIX, up to 6 for
    // Famille, which is left unset on purpose.
    u.SetText(0, QStringLiteral("Tuile écaille « Œil »"));
    // More decimals than this currency column keeps, so both ways of writing must cut the number
    // down alike for the rows to compare equal.
    u.SetDouble(1, 2.123456);
    u.SetValue(2, false);
    u.SetValue(3, when);
    u.SetInt(4, 12);
    u.SetText(5, QString());
    EXPECT_EQ(u.Update({QStringLiteral("b")}), 1);

    QVariantList a = values(*article(*db, "A"));
    QVariantList b = values(*article(*db, "B"));
    // Neither the code nor Famille, which was named but not set.
    a.remove(0, 3);
    b.remove(0, 3);
    // The removal also took Libelle, which was set on both rows, so it goes back in front. Six
    // fields are then compared: Libelle, Prix, Actif, Creation, Qte and Notes.
    a.prepend(article(*db, "A")->Fields("Libelle").Value());
    b.prepend(article(*db, "B")->Fields("Libelle").Value());
    EXPECT_EQ(b, a);
    // Famille was named but not set: left as it was.
    EXPECT_EQ(article(*db, "B")->Fields("Famille").Value().toString(), QStringLiteral("MACO"));

    // Another set of columns on the next row, then the first set again.
    u.SetDouble(1, 9.87654);
    EXPECT_EQ(u.Update({QStringLiteral("C")}), 1);
    // Prix is not set again here. The check for 9.8765 below therefore proves that this second
    // UPDATE left alone a column the previous one wrote.
    u.SetNull(6);
    u.SetText(0, QStringLiteral("Enduit chaux"));
    EXPECT_EQ(u.Update({QStringLiteral("C")}), 1);
    auto c = article(*db, "C");
    EXPECT_DOUBLE_EQ(c->Fields("Prix").Value().toDouble(), 9.8765);   // currency: 4 decimals
    EXPECT_TRUE(c->Fields("Famille").Value().isNull());
    EXPECT_EQ(c->Fields("Libelle").Value().toString(), QStringLiteral("Enduit chaux"));
    // Qte is among the updater's columns but was never set for C, so it must still be Null rather
    // than 0 or the 12 given to B.
    EXPECT_EQ(c->Fields("Qte").Value(), QVariant());

    // No row of that key, or nothing set: nothing written.
    u.SetDouble(1, 1);
    EXPECT_EQ(u.Update({QStringLiteral("Z")}), 0);
    // The price of 1 went with the update that found no row Z. Had it stayed set, this call would
    // return 1 and C would cost 1 instead of 9.8765.
    EXPECT_EQ(u.Update({QStringLiteral("C")}), 0);
    EXPECT_DOUBLE_EQ(article(*db, "C")->Fields("Prix").Value().toDouble(), 9.8765);
}

TEST_F(RowUpdaterTest, RefusesWhatARecordsetRefusesAndChangesNothingOfThatRow)
{
    struct Case {
        const char* name;
        QStringList columns;
        std::function<void(RowUpdater&)> fill;
        int error;
    };
    // The cases fail at three different moments. Text too long, number out of range and bad date
    // are refused by the setter, with no Update called. Null and the duplicate key come out only
    // at Update. The counter and the unknown column have an empty fill, so the constructor itself
    // must refuse them.
    const Case cases[] = {
        {"text too long", {"Code"}, [](RowUpdater& u) { u.SetText(0, QStringLiteral("ONZE LETTRE")); },
         err::FieldTooSmall},
        {"integer out of range", {"Qte"}, [](RowUpdater& u) { u.SetInt(0, 40000); }, err::Overflow},
        {"date from no date", {"Creation"}, [](RowUpdater& u) { u.SetText(0, QStringLiteral("demain")); },
         err::TypeMismatch},
        {"required set to Null", {"Code"}, [](RowUpdater& u) { u.SetNull(0); u.Update({QStringLiteral("A")}); },
         err::NullNotAllowed},
        {"key differing in case only", {"Code"},
         [](RowUpdater& u) { u.SetText(0, QStringLiteral("b")); u.Update({QStringLiteral("A")}); }, err::DuplicateKey},
        {"a counter", {"Id"}, [](RowUpdater&) {}, err::FieldNotUpdatable},
        {"no such column", {"Couleur"}, [](RowUpdater&) {}, err::ItemNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DAO_ERROR(
            {
                RowUpdater u(*db, QStringLiteral("Article"), c.columns, {"Code"});
                c.fill(u);
            },
            c.error);
        EXPECT_EQ(values(*article(*db, "A"))[0].toString(), QStringLiteral("A"));
    }
    EXPECT_DAO_ERROR(RowUpdater(*db, QStringLiteral("Client"), {"Code"}, {"Code"}), err::TableNotFound);
    EXPECT_DAO_ERROR(RowUpdater(*db, QStringLiteral("Article"), {"Code"}, {"Couleur"}), err::ItemNotFound);

    // A column an older file lacks may be left out, and is then refused alone.
    RowUpdater older(*db, QStringLiteral("Article"), {"Couleur", "Libelle"}, {"Code"}, true);
    // The missing column keeps its place in the list: Couleur is still position 0 and Libelle
    // position 1, so callers need not renumber their setters for an older file.
    EXPECT_FALSE(older.Has(0));
    EXPECT_TRUE(older.Has(1));
    EXPECT_DAO_ERROR(older.SetText(0, QStringLiteral("rouge")), err::ItemNotFound);
    older.SetText(1, QStringLiteral("Brique pleine"));
    EXPECT_EQ(older.Update({QStringLiteral("B")}), 1);
    EXPECT_EQ(article(*db, "B")->Fields("Libelle").Value().toString(), QStringLiteral("Brique pleine"));

    // After a refused row the updater goes on with the next, from nothing set.
    RowUpdater u(*db, QStringLiteral("Article"), {"Code", "Libelle"}, {"Code"});
    // This text must never reach the file. It is set together with the Null that gets the row
    // refused, and the last check finds "Tuile" because the next Update wrote the code alone.
    u.SetText(1, QStringLiteral("Perdu"));
    u.SetNull(0);
    EXPECT_DAO_ERROR(u.Update({QStringLiteral("A")}), err::NullNotAllowed);
    u.SetText(0, QStringLiteral("A2"));
    EXPECT_EQ(u.Update({QStringLiteral("A")}), 1);
    auto a = article(*db, "A2");
    EXPECT_EQ(a->Fields("Libelle").Value().toString(), QStringLiteral("Tuile"));
}

TEST_F(RowUpdaterTest, AFailureMidwayOrARollbackLeavesEveryRowAsItWas)
{
    auto run = [&](double prix) {
        RowUpdater u(*db, QStringLiteral("Article"), {"Prix"}, {"Code"});
        for (const char* code : {"A", "B", "C"}) {
            u.SetDouble(0, prix);
            u.Update({QString::fromLatin1(code)});
        }
    };
    {
        faults::WriteFault fault(2, path);
        // Declared after the fault, so destroyed before it: with no Commit, the transaction is
        // undone while the fault is still in place.
        Transaction tx(*db);
        EXPECT_DAO_ERROR(run(7), err::DiskFull);
    }
    {
        Transaction tx(*db);
        run(8);
        // Rolled back through the database while tx is still in scope, so its destructor meets a
        // transaction already ended and must leave it at that.
        db->Rollback();
    }
    EXPECT_DOUBLE_EQ(article(*db, "A")->Fields("Prix").Value().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(article(*db, "C")->Fields("Prix").Value().toDouble(), 3);
    // A full commit after the two undone runs shows that neither left the connection stuck in a
    // transaction.
    Transaction tx(*db);
    run(9);
    tx.Commit();
    for (const char* code : {"A", "B", "C"})
        EXPECT_DOUBLE_EQ(article(*db, code)->Fields("Prix").Value().toDouble(), 9) << code;
}

TEST_F(RowUpdaterTest, OpenRecordsetsSeeTheChangeAndClosedOrReadOnlyHandlesRefuse)
{
    // Opened before any update and never requeried: standing on A, it must show B's new text on
    // moving forward, then A's new text on moving back, though it had already read A.
    auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    table->SetIndex(QStringLiteral("PrimaryKey"));
    table->MoveFirst();
    EXPECT_EQ(table->Fields("Libelle").Value().toString(), QStringLiteral("Tuile"));
    RowUpdater u(*db, QStringLiteral("Article"), {"Libelle"}, {"Code"});
    u.SetText(0, QStringLiteral("Ardoise"));
    u.Update({QStringLiteral("B")});
    table->MoveNext();
    EXPECT_EQ(table->Fields("Libelle").Value().toString(), QStringLiteral("Ardoise"));
    u.SetText(0, QStringLiteral("Tuile plate"));
    u.Update({QStringLiteral("A")});
    table->MovePrevious();
    EXPECT_EQ(table->Fields("Libelle").Value().toString(), QStringLiteral("Tuile plate"));

    auto readOnly = OpenDatabase(path, false, true);
    EXPECT_DAO_ERROR(RowUpdater refused(*readOnly, QStringLiteral("Article"), {"Libelle"}, {"Code"}), err::ReadOnly);
    auto other = OpenDatabase(path);
    // Built and filled while the database is open, so that the refusal comes from Update and not
    // from the constructor.
    RowUpdater closing(*other, QStringLiteral("Article"), {"Libelle"}, {"Code"});
    closing.SetText(0, QStringLiteral("Perdu"));
    other->Close();
    EXPECT_DAO_ERROR(closing.Update({QStringLiteral("A")}), err::ObjectInvalid);
    EXPECT_EQ(article(*db, "A")->Fields("Libelle").Value().toString(), QStringLiteral("Tuile plate"));
}

// The rows of one document are reached by the rowids read for its first
// row: rows renumbered, deleted or added behind the updater's back since
// must still be found by their keys, and no other row touched.
TEST_F(RowUpdaterTest, RowsOfADocumentMovedSinceTheirFirstUpdateAreStillFoundByTheirKeys)
{
    TableDef td = db->CreateTableDef(QStringLiteral("Ligne"));
    td.Fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 8));
    td.Fields().Append(td.CreateField(QStringLiteral("NumLig"), dbLong));
    td.Fields().Append(td.CreateField(QStringLiteral("Prix"), dbDouble));
    Index pk = td.CreateIndex(QStringLiteral("PrimaryKey"));
    pk.SetPrimary(true);
    pk.Fields().Append(pk.CreateField(QStringLiteral("Code")));
    pk.Fields().Append(pk.CreateField(QStringLiteral("NumLig")));
    td.Indexes().Append(pk);
    db->TableDefs().Append(td);
    for (const char* code : {"D1", "D2"})
        for (int n = 1; n <= 3; ++n)
            db->Execute(QStringLiteral("INSERT INTO Ligne (Code, NumLig, Prix) VALUES ('%1', %2, 0)")
                            .arg(QLatin1String(code))
                            .arg(n));
    // Gives -1 when no line has that number, which cannot be mistaken for a price: the lines start
    // at 0 and the test sets only positive values.
    auto prix = [&](const char* code, int n) {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Prix FROM Ligne WHERE Code = '%1' AND NumLig = %2").arg(QLatin1String(code)).arg(n),
            dbOpenSnapshot);
        return rs->Eof() ? -1.0 : rs->Fields(0).Value().toDouble();
    };

    // NumLig is both a column to write and part of the key. The key passed to Update holds the
    // number the line has now, the setter the number it is to take.
    RowUpdater u(*db, QStringLiteral("Ligne"), {"Prix", "NumLig"}, {"Code", "NumLig"});
    auto set = [&](const char* code, int n, double value) {
        u.SetDouble(0, value);
        return u.Update({QString::fromLatin1(code), n});
    };
    // D2 comes first so that the next call changes document, and rowids read for D2 must not serve
    // for D1.
    EXPECT_EQ(set("D2", 1, 21), 1);
    EXPECT_EQ(set("D1", 1, 11), 1);
    EXPECT_EQ(set("D1", 2, 12), 1);
    // Renumbered from elsewhere: line 1 is now the former line 3.
    db->Execute(QStringLiteral("UPDATE Ligne SET NumLig = 9 WHERE Code = 'D1' AND NumLig = 1"));
    db->Execute(QStringLiteral("UPDATE Ligne SET NumLig = 1 WHERE Code = 'D1' AND NumLig = 3"));
    EXPECT_EQ(set("D1", 1, 31), 1);
    EXPECT_EQ(set("d1", 2, 22), 1);   // the engine's texts compare without case
    EXPECT_EQ(set("D1", 3, 99), 0);   // gone
    db->Execute(QStringLiteral("INSERT INTO Ligne (Code, NumLig, Prix) VALUES ('D1', 3, 0)"));
    EXPECT_EQ(set("D1", 3, 33), 1);   // added since
    // Renumbered through the updater itself.
    u.SetInt(1, 7);
    // Only the number changes: the line keeps its price of 11 until the next call finds it under 7
    // and writes 77.
    EXPECT_EQ(u.Update({QStringLiteral("D1"), 9}), 1);
    EXPECT_EQ(set("D1", 7, 77), 1);

    EXPECT_EQ(prix("D1", 1), 31);
    EXPECT_EQ(prix("D1", 2), 22);
    EXPECT_EQ(prix("D1", 3), 33);
    EXPECT_EQ(prix("D1", 7), 77);
    EXPECT_EQ(prix("D1", 9), -1);
    EXPECT_EQ(prix("D2", 1), 21);
    EXPECT_EQ(prix("D2", 2), 0);
}
