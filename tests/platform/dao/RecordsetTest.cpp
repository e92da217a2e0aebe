/*
 * Checks what dao recordsets read, write and refuse, using the Article table, db and path that the
 * DaoTest fixture supplies. Rows come from addArticles, from AddNew or from SQL given to Execute,
 * and the tests then move, seek, find or jump by bookmark and compare the Code reached. A write
 * runs from AddNew or Edit through SetValue or AppendChunk to Update, and a refused Update leaves
 * the edit open until it is mended or dropped by CancelUpdate. Where a second workstation matters,
 * the same path is opened again with OpenDatabase, so that changes arrive without passing through
 * the recordset under test.
 */
#include "Fixture.h"

#include "platform/dao/Transaction.h"

#include <QDateTime>

using namespace dao;

namespace {

// Walks the whole recordset in its present order, by index or ORDER BY. The caller's position is
// lost: rs is left at Eof, so a test must move again before it reads a field.
QStringList codesInOrder(Recordset& rs)
{
    QStringList codes;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        codes << rs.Fields("Code").Value().toString();
    return codes;
}

} // namespace

using RecordsetTest = DaoTest;

TEST_F(RecordsetTest, FieldTypesKeepTheEngineValues)
{
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->AddNew();
    EXPECT_EQ(rs->Fields("Actif").Value(), QVariant(true)); // default "True"
    rs->Fields("Code").SetValue(QStringLiteral("A"));
    // More decimals than the field keeps: the value is rounded to four, so 12.345678 reads back as
    // 12.3457 below.
    rs->Fields("Prix").SetValue(12.345678);
    rs->Fields("Actif").SetValue(true);
    const QDateTime when(QDate(2003, 2, 1), QTime(14, 30));
    rs->Fields("Creation").SetValue(when);
    // Text is converted to the type of the field, and the value reads back as the number 42.
    rs->Fields("Qte").SetValue(QStringLiteral("42"));
    rs->Fields("Notes").SetValue(QString(1000, QChar('x')));
    // The range is checked at once by SetValue, not at the save. The refused 40000 leaves the
    // earlier 42 in the edit, and that is what Update stores.
    EXPECT_DAO_ERROR(rs->Fields("Qte").SetValue(40000), 6);
    // A text too long is refused at the save, the edit kept to be mended.
    rs->Fields("Code").SetValue(QStringLiteral("ONZE CARACT"));
    // The text has 11 characters and Code takes 10. The edit stays in add mode, so one corrected
    // SetValue is enough and the other fields need not be set again.
    EXPECT_DAO_ERROR(rs->Update(), dao::err::FieldTooSmall);
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->Fields("Code").SetValue(QStringLiteral("A"));
    rs->Update();
    EXPECT_EQ(rs->EditMode(), dbEditNone);

    // Saving an added record does not make it the current one; LastModified holds its bookmark,
    // and going there is the way to read it back.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("Id").Value().toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->Fields("Prix").Value().toDouble(), 12.3457);
    EXPECT_EQ(rs->Fields("Actif").Value(), QVariant(true));
    EXPECT_EQ(rs->Fields("Creation").Value().toDateTime(), when);
    EXPECT_EQ(rs->Fields("Qte").Value().toInt(), 42);
    // Libelle was never set in the edit, so it is stored as null.
    EXPECT_TRUE(rs->Fields("Libelle").Value().isNull());
    EXPECT_EQ(rs->Fields("Code").Type(), dbText);
    EXPECT_EQ(rs->Fields("Code").Size(), 10);
    // FieldSize measures the value held by the current record, while Size above is the limit
    // declared for the field.
    EXPECT_EQ(rs->Fields("Notes").FieldSize(), 1000);

    // True is stored -1, as SQL written for the engine expects.
    auto check = db->OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM Article WHERE Actif = -1"), dbOpenSnapshot);
    EXPECT_EQ(check->Fields("n").Value().toInt(), 1);
}

TEST_F(RecordsetTest, UpdateChecksRequiredEmptyTextAndDuplicates)
{
    addArticles({{"A", "Un", "F", 1}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->AddNew();
    // Nothing has been set yet, so the required Code is still null. The same edit then goes on to
    // the duplicate check, since a failure does not close it.
    EXPECT_DAO_ERROR(rs->Update(), dao::err::NullNotAllowed);
    rs->Fields("Code").SetValue(QStringLiteral("a")); // case-insensitive duplicate
    EXPECT_DAO_ERROR(rs->Update(), dao::err::DuplicateKey);
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    // Once the edit is dropped, both saving and setting a field raise the same error: SetValue
    // never opens an edit by itself.
    rs->CancelUpdate();
    EXPECT_DAO_ERROR(rs->Update(), dao::err::UpdateWithoutEdit);
    EXPECT_DAO_ERROR(rs->Fields("Code").SetValue(QStringLiteral("B")), dao::err::UpdateWithoutEdit);

    // The definition is built apart from the database: its fields are appended first, and the
    // table can be opened by name once the definition is in TableDefs.
    TableDef td = db->CreateTableDef(QStringLiteral("Strict"));
    td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dbText, 20)); // empty text refused by default
    db->TableDefs().Append(td);
    auto strict = db->OpenRecordset(QStringLiteral("Strict"));
    strict->AddNew();
    strict->Fields("Nom").SetValue(QString(""));
    EXPECT_DAO_ERROR(strict->Update(), dao::err::ZeroLengthNotAllowed);
}

TEST_F(RecordsetTest, CounterFieldsNumberNewRowsAndTakeAnExplicitValue)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 1}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("C"));
    // A counter accepts a value while the record is being added. A and B took 1 and 2, C takes
    // 100, and the numbering goes on from the highest, so D gets 101.
    rs->Fields("Id").SetValue(100);
    rs->Update();
    addArticles({{"D", "", "F", 1}});
    // The index orders by Code, so A, B, C, D give their Ids in the order the rows were added.
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    QList<int> ids;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        ids << rs->Fields("Id").Value().toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2, 100, 101}));
    rs->MoveFirst();
    rs->Edit();
    // On an existing record the counter is fixed, and the refusal comes from SetValue without
    // waiting for Update.
    EXPECT_DAO_ERROR(rs->Fields("Id").SetValue(5), dao::err::FieldNotUpdatable);
}

TEST_F(RecordsetTest, MovesFollowTheCurrentIndexInFrenchOrder)
{
    addArticles({{"B", "Élan", "F", 1}, {"a", "elan", "F", 2}, {"C", "côte", "G", 3}, {"é", "cote", "G", 4}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    // The index is found whatever the case of the name, and Index() answers with the spelling it
    // was declared with.
    rs->SetIndex(QStringLiteral("primarykey"));
    EXPECT_EQ(rs->Index(), QStringLiteral("PrimaryKey"));
    // Case does not count in the order: "a" comes before "B", where a comparison of bytes would
    // put the capitals first and give B, C, a, é.
    EXPECT_EQ(codesInOrder(*rs), (QStringList{"a", "B", "C", "é"}));
    EXPECT_EQ(rs->RecordCount(), 4);

    rs->MoveLast();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("é"));
    // Positions count from 0, so the last of four records is at 3.
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("C"));
    // From C at position 2, two steps back reach position 0.
    rs->Move(-2);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("a"));
    // Stepping back from the first record is allowed once and leads to Bof, where there is no
    // record to read. A further step back raises an error, but MoveNext returns to the first
    // record.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_DAO_ERROR(rs->Fields("Code").Value(), dao::err::NoCurrentRecord);
    EXPECT_DAO_ERROR(rs->MovePrevious(), dao::err::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("a"));
    // A jump past the end stops at Eof without an error, even from position 0 with only four
    // records. Only a further MoveNext from there is refused, and MovePrevious comes back to the
    // last record.
    rs->Move(10);
    EXPECT_TRUE(rs->Eof());
    EXPECT_DAO_ERROR(rs->MoveNext(), dao::err::NoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("é"));

    rs->SetAbsolutePosition(1);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
    rs->SetIndex(QStringLiteral("PrixDesc"));
    // The prices are B 1, a 2, C 3 and é 4, so the descending index gives them in reverse.
    EXPECT_EQ(codesInOrder(*rs), (QStringList{"é", "C", "a", "B"}));
    EXPECT_DAO_ERROR(rs->SetIndex(QStringLiteral("Absent")), dao::err::IndexNotFound);

    auto empty = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Prix > 100"));
    // A recordset with no rows is at both ends at once, which is how a caller can tell it from one
    // that has merely been walked to its end.
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
}

TEST_F(RecordsetTest, NullKeysSortFirstAndWalkBothWays)
{
    addArticles({{"B", "", nullptr, 1}, {"A", "", "X", 1}, {"C", "", nullptr, 1}, {"D", "", "Y", 1}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("FamCode"));
    // FamCode orders by Famille, then Code: B and C have no family and come first, then A in X and
    // D in Y.
    EXPECT_EQ(codesInOrder(*rs), (QStringList{"B", "C", "A", "D"}));
    QStringList backwards;
    // In SQL a comparison with null is never true, so a walk that looked for the next key with a
    // bare < or > would lose B and C. Going backwards must cross from X into the null keys and
    // still give both.
    for (rs->MoveLast(); !rs->Bof(); rs->MovePrevious())
        backwards << rs->Fields("Code").Value().toString();
    EXPECT_EQ(backwards, (QStringList{"D", "A", "C", "B"}));
}

TEST_F(RecordsetTest, EditAddNewDeleteAndCancel)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "F", 2}, {"C", "Trois", "F", 3}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("B")});
    rs->Edit();
    rs->Fields("Libelle").SetValue(QStringLiteral("Modifié"));
    // While an edit is open the fields show its pending values; CancelUpdate brings back those of
    // the stored record.
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Modifié"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Deux"));

    rs->Edit();
    rs->Fields("Code").SetValue(QStringLiteral("Z")); // the record moves in the index
    rs->Update();
    // The recordset stays on the record it saved, at its new place. The order is now A, C, Z, so
    // the previous record is C and no longer A.
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("Z"));
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("C"));

    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("N"));
    rs->Update();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("C")); // current stays
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("N"));

    // The deleted record remains the current position although its fields can't be read. MoveNext
    // goes on from where N stood, between C and Z, and so reaches Z.
    rs->Delete();
    EXPECT_DAO_ERROR(rs->Fields("Code").Value(), dao::err::RecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("Z"));
    EXPECT_EQ(codesInOrder(*rs), (QStringList{"A", "C", "Z"}));
}

TEST_F(RecordsetTest, BookmarksSurviveRequeryAndDetectDeletedRecords)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}, {"C", "", "F", 3}});
    for (int type : {dbOpenTable, dbOpenDynaset}) {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), type);
        rs->MoveNext();
        // The mark names the record and not a place in the rows fetched, so it still leads to B
        // after Requery has started again from the first row.
        const QByteArray mark = rs->Bookmark();
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
        rs->Requery();
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("A"));
        rs->SetBookmark(mark);
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
        rs->MoveNext();
        EXPECT_NE(rs->Bookmark(), mark);

        // A clone takes over the current index and understands the marks of its original, but
        // moves on its own.
        auto clone = rs->Clone();
        EXPECT_EQ(clone->Index(), rs->Index());
        clone->SetBookmark(mark);
        EXPECT_EQ(clone->Fields("Code").Value().toString(), QStringLiteral("B"));
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    rs->MoveLast();
    const QByteArray mark = rs->Bookmark();
    // The deletion goes through SQL, so the recordset is not told of it and finds out when it is
    // sent back to the mark.
    db->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'C'"));
    EXPECT_EQ(db->RecordsAffected(), 1);
    rs->MoveFirst();
    EXPECT_DAO_ERROR(rs->SetBookmark(mark), dao::err::RecordDeleted);
    auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    // The mark was taken from a dynaset and is given to a table recordset: both kinds understand
    // it, and both report the record as deleted instead of landing on a neighbour.
    EXPECT_DAO_ERROR(table->SetBookmark(mark), dao::err::RecordDeleted);
}

// A query over two tables has no key to read a row again by: a bookmark
// goes back to the row it holds.
TEST_F(RecordsetTest, BookmarksOfAJoinGoBackToTheirRow)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "F", 2}, {"C", "Trois", "F", 3}});
    for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT a.Code, b.Libelle FROM Article AS a LEFT JOIN Article AS b "
                                                   "ON b.Code = a.Code ORDER BY a.Code"),
                                    type);
        rs->MoveNext();
        const QByteArray mark = rs->Bookmark();
        rs->MoveLast();
        rs->SetBookmark(mark);
        EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("B")) << type;
        EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("Deux")) << type;
        // The position comes back along with the values: the next row after B is C, although the
        // walk had already been to the end.
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("C")) << type;
    }
}

TEST_F(RecordsetTest, FindWalksTheRecordsetWithCriteria)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "G", 2}, {"C", "", "F", 3}, {"D", "", "G", 4}});
    for (int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), type);
        // Only the table kind walks on an index. The other two are opened on the bare table name
        // and take no SetIndex here.
        if (type == dbOpenTable)
            rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->FindFirst(QStringLiteral("Famille = 'G'"));
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
        rs->FindNext(QStringLiteral("Famille = 'G'"));
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("D"));
        rs->FindNext(QStringLiteral("Famille = 'G'"));
        EXPECT_TRUE(rs->NoMatch());
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("D")); // stays where it was
        // The search starts from D, where the failed FindNext left it. Going back, C at price 3
        // does not satisfy the condition and B at price 2 does.
        rs->FindPrevious(QStringLiteral("Prix < 3"));
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
        // Field names and text are both compared without regard to case, so 'f' finds family F,
        // whose last record is C.
        rs->FindLast(QStringLiteral("famille = 'f'"));
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("C"));
    }
}

TEST_F(RecordsetTest, DynasetsKnowTheirSourcesAndWriteToTheirTable)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "G", 2}, {"C", "Trois", "F", 3}});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT a.Code, a.Libelle AS Nom, Prix * 2 AS Double FROM Article a "
                                               "WHERE Famille = 'F' ORDER BY Code DESC"),
                                dbOpenDynaset);
    EXPECT_EQ(rs->Fields().Count(), 3);
    // An alias does not hide the origin of a column: Nom leads back to Libelle in Article, and
    // that is where an edit of Nom is written.
    EXPECT_EQ(rs->Fields("Nom").SourceTable(), QStringLiteral("Article"));
    EXPECT_EQ(rs->Fields("Nom").SourceField(), QStringLiteral("Libelle"));
    EXPECT_EQ(rs->Fields("Nom").Type(), dbText);
    EXPECT_EQ(rs->Fields(2).Name(), QStringLiteral("Double"));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("C"));
    EXPECT_TRUE(rs->Updatable());

    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Trois bis"));
    // A computed column has no field to write to. The refusal leaves the edit open, and the change
    // to Nom is still saved.
    EXPECT_DAO_ERROR(rs->Fields("Double").SetValue(1), dao::err::FieldNotUpdatable);
    rs->Update();
    EXPECT_EQ(rs->Fields("Nom").Value().toString(), QStringLiteral("Trois bis"));
    rs->MoveNext();
    // The row after C in this descending list is A. Its deletion removes it from the table and
    // from the count of the dynaset, which falls from 2 to 1.
    rs->Delete();
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 1);

    auto snap = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article"), dbOpenSnapshot);
    EXPECT_FALSE(snap->Updatable());
    EXPECT_DAO_ERROR(snap->Edit(), dao::err::ReadOnly);
    auto grouped = db->OpenRecordset(QStringLiteral("SELECT Famille, count(*) AS n FROM Article GROUP BY Famille"));
    EXPECT_FALSE(grouped->Updatable());
    // B in family G and C in family F are left, so each group counts one row, whichever comes
    // first.
    EXPECT_EQ(grouped->Fields("n").Value().toInt(), 1);
}

// The whole row at once gives what the fields give one by one, and a row
// taken before a change keeps the values it had.
TEST_F(RecordsetTest, ValuesGiveTheRowAsTheFieldsDo)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "F", 2}});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle, Prix * 2 AS Double FROM Article ORDER BY Code"),
                                dbOpenDynaset);
    // Takes rs by reference, so each call reads the row and the pending edit as they are at that
    // moment.
    auto fieldByField = [&] {
        QVector<QVariant> values;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            values << rs->Fields(i).Value();
        return values;
    };
    // A copy kept through the edit below: it must still say "Un" once the record says "Un bis".
    const QVector<QVariant> first = rs->Values();
    EXPECT_EQ(first, fieldByField());
    EXPECT_EQ(first, (QVector<QVariant>{QStringLiteral("A"), QStringLiteral("Un"), 2.0}));

    rs->Edit();
    rs->Fields("Libelle").SetValue(QStringLiteral("Un bis"));
    EXPECT_EQ(rs->Values(), fieldByField());
    EXPECT_EQ(rs->Values().at(1).toString(), QStringLiteral("Un bis"));
    rs->Update();
    EXPECT_EQ(rs->Values(), fieldByField());
    EXPECT_EQ(first.at(1).toString(), QStringLiteral("Un"));

    rs->MoveNext();
    EXPECT_EQ(rs->Values(), fieldByField());
    rs->Delete();
    // The two errors differ: after Delete there is still a position, on a deleted record; after
    // MoveNext, B having been the last, there is no current record at all.
    EXPECT_DAO_ERROR(rs->Values(), dao::err::RecordDeleted);
    rs->MoveNext();
    EXPECT_DAO_ERROR(rs->Values(), dao::err::NoCurrentRecord);
}

TEST_F(RecordsetTest, LongBinaryIsWrittenAndReadInChunks)
{
    QByteArray data(200000, '\0');
    // The pattern repeats every 251 bytes, which does not divide the chunk of 50000, so chunks put
    // back in the wrong order or read twice would not compare equal.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 % 251);
    constexpr int chunk = 50000;
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("P"));
    // Successive pieces are added to the same pending value: 200000 bytes go in as four pieces,
    // and are stored together by Update.
    for (int at = 0; at < data.size(); at += chunk)
        rs->Fields("Photo").AppendChunk(data.mid(at, chunk));
    rs->Update();
    rs->SetBookmark(rs->LastModified());
    Field photo = rs->Fields("Photo");
    ASSERT_EQ(photo.FieldSize(), data.size());
    QByteArray back;
    for (qint64 at = 0; at < photo.FieldSize(); at += chunk)
        back += photo.GetChunk(at, chunk);
    EXPECT_EQ(back, data);

    rs->Edit(); // the first piece after Edit replaces the value
    rs->Fields("Photo").AppendChunk(QByteArray("abc"));
    rs->Update();
    // Three bytes and not 200003: the old picture is not what the piece was added to.
    EXPECT_EQ(rs->Fields("Photo").Value().toByteArray(), QByteArray("abc"));
}

TEST_F(RecordsetTest, TransactionsNestAndRollBack)
{
    EXPECT_DAO_ERROR(db->CommitTrans(), dao::err::CommitWithoutBegin);
    EXPECT_DAO_ERROR(db->Rollback(), dao::err::CommitWithoutBegin);
    db->BeginTrans();
    addArticles({{"A", "", "F", 1}});
    db->BeginTrans();
    addArticles({{"B", "", "F", 1}});
    EXPECT_EQ(db->TransactionLevel(), 2);
    // Ends the inner level only: B is undone while A stays pending until the outer CommitTrans.
    db->Rollback();
    db->CommitTrans();
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    EXPECT_EQ(rs->RecordCount(), 1);
    {
        // Leaving the block without Commit rolls back, so C is missing from the list below while
        // D, committed, is there.
        Transaction tx(*db);
        addArticles({{"C", "", "F", 1}});
    }
    {
        Transaction tx(*db);
        addArticles({{"D", "", "F", 1}});
        tx.Commit();
    }
    // The temporary recordset lives until the end of the whole expression, long enough for the
    // walk to use it by reference.
    EXPECT_EQ(codesInOrder(*db->OpenRecordset(QStringLiteral("SELECT Code FROM Article ORDER BY Code"))),
              (QStringList{"A", "D"}));

    // These functions name no database, yet they cover the one that is open: E is undone and the
    // count stays at 2. The rollback also closes the level, so a commit after it has nothing to
    // end.
    workspace::BeginTrans();
    addArticles({{"E", "", "F", 1}});
    workspace::Rollback();
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("Article"))->RecordCount(), 2);
    EXPECT_DAO_ERROR(workspace::CommitTrans(), dao::err::CommitWithoutBegin);
}

TEST_F(RecordsetTest, ExecuteReportsRowsAndRefusesSelects)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}, {"C", "", "G", 3}});
    // The comparison ignores case, so 'f' reaches A and B and the count is 2.
    db->Execute(QStringLiteral("UPDATE Article SET Prix = Prix + 1 WHERE Famille = 'f'"));
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("SELECT * FROM Article")), 3065);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("DELETE FROM Absente")), dao::err::TableNotFound);
}

TEST_F(RecordsetTest, LargeRecordsetsPageWithoutLosingRows)
{
    constexpr int rows = 5000;
    {
        Transaction tx(*db);
        auto rs = db->OpenRecordset(QStringLiteral("Article"));
        for (int i = 0; i < rows; ++i) {
            rs->AddNew();
            // Padding to five digits makes the text order the same as the number order, so the
            // walks below can work out each expected code from a counter.
            rs->Fields("Code").SetValue(QStringLiteral("C%1").arg(i, 5, 10, QChar('0')));
            rs->Fields("Qte").SetValue(i % 7);
            rs->Update();
        }
        tx.Commit();
    }
    // Table: walks cross the fetched pages in both directions.
    auto table = db->OpenRecordset(QStringLiteral("Article"));
    table->SetIndex(QStringLiteral("PrimaryKey"));
    int forward = 0;
    for (table->MoveFirst(); !table->Eof(); table->MoveNext())
        ASSERT_EQ(table->Fields("Code").Value().toString(), QStringLiteral("C%1").arg(forward++, 5, 10, QChar('0')));
    EXPECT_EQ(forward, rows);
    int backward = rows;
    for (table->MoveLast(); !table->Bof(); table->MovePrevious())
        ASSERT_EQ(table->Fields("Code").Value().toString(), QStringLiteral("C%1").arg(--backward, 5, 10, QChar('0')));
    EXPECT_EQ(backward, 0);
    table->Seek(QStringLiteral("="), {QStringLiteral("C01234")});
    // Codes start at C00000 and none is missing, so the number in the code is also its position.
    // Seek must know that position without having walked there.
    EXPECT_EQ(table->AbsolutePosition(), 1234);

    // Dynaset: a jump to the end keeps keys, and rows far behind are read again.
    auto dyn = db->OpenRecordset(QStringLiteral("SELECT Code, Qte FROM Article WHERE Qte < 7 ORDER BY Code DESC"),
                                 dbOpenDynaset);
    // Qte is i % 7, so the condition lets all the rows through.
    EXPECT_EQ(dyn->RecordCount(), rows);
    dyn->MoveLast();
    EXPECT_EQ(dyn->Fields("Code").Value().toString(), QStringLiteral("C00000"));
    dyn->SetAbsolutePosition(10);
    // In descending order position 0 is C04999, so position 10 is 4999 - 10 = 4989.
    EXPECT_EQ(dyn->Fields("Code").Value().toString(), QStringLiteral("C04989"));
    EXPECT_EQ(dyn->Fields("Qte").Value().toInt(), 4989 % 7);
}

// A table recordset walked on an index while each row is written, with rows
// added behind and ahead of it by this workstation and ahead of it by
// another: every row present and ahead is visited once, in index order,
// whether the index walks one way (FamCode) or both (PrixDesc).
TEST_F(RecordsetTest, TableRecordsetWalkedWhileWritingVisitsEachRowOnce)
{
    struct Case {
        const char* index;
        QStringList expected;
    };
    // Order of FamCode: the rows without a family first, then family F by code, where F99 follows
    // F19, then G1 and the added Z1.
    QStringList byFamily{"N1", "N2"};
    for (int i = 0; i < 20; ++i)
        byFamily << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
    byFamily << "F99" << "G1" << "Z1";
    // Order of PrixDesc: F19 costs 20 and F00 costs 1, then come F99 at 0.9, G1 at 0.7, N1 and N2
    // at 0.5 and Z1 at 0.1. The equal prices fall in ascending order of Code although N2 is added
    // before N1.
    QStringList byPrice;
    for (int i = 19; i >= 0; --i)
        byPrice << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
    byPrice << "F99" << "G1" << "N1" << "N2" << "Z1";
    for (const Case& c : {Case{"FamCode", byFamily}, Case{"PrixDesc", byPrice}}) {
        SCOPED_TRACE(c.index);
        db->Execute(QStringLiteral("DELETE FROM Article"));
        addArticles({{"N2", "", nullptr, 0.5}, {"G1", "", "G", 0.7}, {"N1", "", nullptr, 0.5}});
        // Scattered, so that rowids do not follow the index.
        for (int i = 0; i < 20; ++i) {
            // 7 and 20 share no factor, so n takes each value from 0 to 19 once, in the order 0,
            // 7, 14, 1, 8 and so on.
            const int n = (i * 7) % 20;
            // Kept in a variable because addArticles is handed a bare pointer into it, which must
            // stay valid through the call.
            const QByteArray code = QStringLiteral("F%1").arg(n, 2, 10, QLatin1Char('0')).toUtf8();
            addArticles({{code.constData(), "", "F", 1.0 + n}});
        }
        auto rs = db->OpenRecordset(QStringLiteral("Article"));
        rs->SetIndex(QString::fromLatin1(c.index));
        auto writer = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        // A second opening of the same file plays the other workstation, while writer shares the
        // database of the walk.
        auto other = OpenDatabase(path);
        QStringList visited;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->Fields("Code").Value().toString();
            visited << code;
            rs->Edit();
            // Marks the row as visited in the table itself, which the query after the walk relies
            // on.
            rs->Fields("Libelle").SetValue(QStringLiteral("vu"));
            rs->Update();
            if (code == QLatin1String("F05")) {
                // Behind the walk on either index: never visited.
                writer->AddNew();
                writer->Fields("Code").SetValue(QStringLiteral("A1"));
                writer->Fields("Famille").SetValue(QStringLiteral("A"));
                // A price of 100 is above all the others and family A comes before F, so this row
                // lies behind F05 on both indexes.
                writer->Fields("Prix").SetValue(100.0);
                writer->Update();
                // Ahead: visited in its place.
                writer->AddNew();
                writer->Fields("Code").SetValue(QStringLiteral("Z1"));
                writer->Fields("Famille").SetValue(QStringLiteral("Z"));
                // FamCode puts Z1 last by its family whatever the price; on PrixDesc only a price
                // below all the others keeps it ahead of the walk.
                writer->Fields("Prix").SetValue(c.index == QLatin1String("FamCode") ? 100.0 : 0.1);
                writer->Update();
            }
            // F10 comes after F05 on one index and before it on the other. Either way F99 is still
            // ahead: it follows F19 by code and F00 by price.
            if (code == QLatin1String("F10"))
                other->Execute(QStringLiteral("INSERT INTO Article(Code, Famille, Prix) VALUES('F99', 'F', 0.9)"));
        }
        EXPECT_EQ(visited, c.expected);
        auto unseen = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article WHERE Libelle IS NULL ORDER BY Code"),
                                        dbOpenSnapshot);
        QStringList left;
        for (; !unseen->Eof(); unseen->MoveNext())
            left << unseen->Fields("Code").Value().toString();
        // Z1 and F99 were also added without a Libelle and would be listed here if the walk had
        // not reached and written them.
        EXPECT_EQ(left, (QStringList{"A1"}));
    }
}

// Dynasets and table recordsets show the values their Update wrote as a
// read of the table gives them (neither reads the row again), the table
// recordset goes on to the next row after it, and a snapshot finds by
// bookmark rows it has not read yet.
TEST_F(RecordsetTest, RecordsetsShowWhatTheyWroteAndSnapshotBookmarksReachUnreadRows)
{
    for (const bool dynaset : {true, false}) {
        SCOPED_TRACE(dynaset ? "dynaset" : "table");
        db->Execute(QStringLiteral("DELETE FROM Article"));
        addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}});
        auto rs = dynaset ? db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset)
                          : db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        if (!dynaset)
            rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->Edit();
        // The values set here are not all in their stored form: the price has too many decimals
        // and the quantity is text. The recordset must show what the table holds, not what it was
        // given.
        rs->Fields("Prix").SetValue(12.345678);
        rs->Fields("Qte").SetValue(QStringLiteral("42"));
        rs->Fields("Creation").SetValue(QDateTime(QDate(2003, 2, 1), QTime(14, 30, 5, 250)));
        rs->Fields("Libelle").SetValue(QStringLiteral("écrit"));
        rs->Update();
        auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        table->SetIndex(QStringLiteral("PrimaryKey"));
        // Id and Actif are not part of the edit; they are compared to show that the rest of the
        // row survives the Update unchanged.
        for (const char* field : {"Code", "Prix", "Qte", "Creation", "Libelle", "Id", "Actif"})
            EXPECT_EQ(rs->Fields(field).Value(), table->Fields(field).Value()) << field;
        rs->MoveNext();
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
    }

    db->Execute(QStringLiteral("DELETE FROM Article"));
    {
        auto writer = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        dao::Transaction transaction(*db);
        for (int i = 0; i < 30000; ++i) {
            writer->AddNew();
            writer->Fields("Code").SetValue(QString::number(i));
            writer->Update();
        }
        transaction.Commit();
    }
    auto marks = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    marks->MoveLast();
    marks->MovePrevious();
    // No index is set, so the rows come in the order they were added: the last but one of 30000 is
    // 29998.
    const QByteArray late = marks->Bookmark();
    marks->MoveFirst();
    const QByteArray early = marks->Bookmark();
    auto snapshot = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article"), dbOpenSnapshot);
    // The snapshot has just been opened and must read on to a row near the end to honour a mark
    // made by another recordset. Going back to the first row and then on to the next shows that
    // its position follows the jump.
    snapshot->SetBookmark(late);
    EXPECT_EQ(snapshot->Fields("Code").Value().toString(), QStringLiteral("29998"));
    snapshot->SetBookmark(early);
    EXPECT_EQ(snapshot->Fields("Code").Value().toString(), QStringLiteral("0"));
    snapshot->MoveNext();
    EXPECT_EQ(snapshot->Fields("Code").Value().toString(), QStringLiteral("1"));
}

namespace {

// The Code of each row ValuesAt gives, "-" for a record gone.
QStringList codesAt(Recordset& rs, const QList<QByteArray>& marks)
{
    // A full row of Article has Code in second place; a query that selects a single column has it
    // in the first.
    const int code = rs.Fields().Count() > 1 ? 1 : 0;
    QStringList codes;
    // The answer has one entry for each mark, in the order asked, and an empty row stands for a
    // mark that leads to no record. Results can therefore be matched to marks by position.
    for (const QVector<QVariant>& row : rs.ValuesAt(marks))
        codes << (row.isEmpty() ? QStringLiteral("-") : row[code].toString());
    return codes;
}

} // namespace

TEST_F(RecordsetTest, BookmarksAndValuesAtReadManyRecordsFromTheFile)
{
    addArticles({{"A", "", "F", 3}, {"B", "", "F", 5}, {"C", "", "F", 1}, {"D", "", "F", 4}, {"E", "", "F", 2},
                 {"F", "", "F", 6}});
    const QStringList byPrice{"F", "B", "D", "A", "E", "C"};
    struct Kind {
        const char* source;
        int type;
    };
    for (const Kind& k : {Kind{"Article", dbOpenTable}, Kind{"SELECT * FROM Article ORDER BY Prix DESC", dbOpenDynaset},
                          Kind{"SELECT * FROM Article ORDER BY Prix DESC", dbOpenSnapshot}}) {
        SCOPED_TRACE(k.source);
        auto rs = db->OpenRecordset(QString::fromLatin1(k.source), k.type);
        if (k.type == dbOpenTable)
            rs->SetIndex(QStringLiteral("PrixDesc"));
        rs->MoveNext();
        // The number is an upper limit: six rows give six marks. They start from the first row,
        // not from B where the recordset stands.
        const QList<QByteArray> marks = rs->Bookmarks(100);
        EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B")) << "the current record stays";
        EXPECT_EQ(codesAt(*rs, marks), byPrice);
        EXPECT_EQ(codesAt(*rs, rs->Bookmarks(2)), byPrice.mid(0, 2));
        EXPECT_TRUE(rs->Bookmarks(0).isEmpty());

        // Keys far apart with what is no bookmark; close together with one
        // not asked for between them, and repeated.
        EXPECT_EQ(codesAt(*rs, {marks[0], marks[3], QByteArray(), QByteArray("x")}),
                  QStringList({"F", "A", "-", "-"}));
        // marks[3] is A and marks[5] is C, with E between them, which must not slip into the
        // answer. A mark given twice gives its row twice.
        EXPECT_EQ(codesAt(*rs, {marks[3], marks[5], marks[5]}), QStringList({"A", "C", "C"}));
    }

    // Read from the file: another workstation's change and deletion show.
    auto table = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    auto dynaset = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    // Taken before the other workstation writes, so reading through them afterwards shows whether
    // the rows come from the file or from what was already fetched.
    const QList<QByteArray> tableMarks = table->Bookmarks(100);
    const QList<QByteArray> dynasetMarks = dynaset->Bookmarks(100);
    {
        auto other = OpenDatabase(path);
        other->Execute(QStringLiteral("UPDATE Article SET Code = 'Bb' WHERE Code = 'B'"));
        other->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'D'"));
        other->Close();
    }
    // The mark of B still finds the record under its new code, and D leaves a gap in its own place
    // instead of shifting the rows after it.
    const QStringList now{"A", "Bb", "C", "-", "E", "F"};
    EXPECT_EQ(codesAt(*table, tableMarks), now);
    EXPECT_EQ(codesAt(*dynaset, dynasetMarks), now);
    // A new list of marks leaves the deleted record out, where the old list kept an entry for it.
    EXPECT_EQ(table->Bookmarks(100).size(), 5);
}

// A conflict reported once stays one: Update again never writes the edit
// over the other workstation's change. A new Edit starts from the row as it
// is then.
TEST_F(RecordsetTest, UpdateAfterReportedConflictNeverOverwritesThatChange)
{
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}, {"C", "c", "F", 3}});
    auto other = OpenDatabase(path);
    // Captured by reference in change, so each pass adds its own number to the texts. With the
    // same text in both passes, the second would alter nothing and there would be no conflict to
    // report.
    int kind = 0;
    // Each pass of the loop writes texts of its own.
    auto change = [&](const char* code, const char* libelle) {
        other->Execute(QStringLiteral("UPDATE Article SET Libelle = '%1%2' WHERE Code = '%3'")
                           .arg(QLatin1String(libelle)).arg(kind).arg(QLatin1String(code)));
    };
    // Reads through the other connection and joins both fields as "Libelle|Prix", so one
    // comparison shows whose label and whose price are in the file.
    auto seenThere = [&](const char* code) {
        auto rs = other->OpenRecordset(
            QStringLiteral("SELECT Libelle, Prix FROM Article WHERE Code = '%1'").arg(QLatin1String(code)),
            dbOpenSnapshot);
        return rs->Fields("Libelle").Value().toString() + '|' + QString::number(rs->Fields("Prix").Value().toDouble());
    };
    for (const int k : {int(dbOpenTable), int(dbOpenDynaset)}) {
        kind = k;
        SCOPED_TRACE(kind);
        auto rs = kind == dbOpenTable ? db->OpenRecordset(QStringLiteral("Article"))
                                      : db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"),
                                                          dbOpenDynaset);
        // Edit then holds no lock on the record, which lets the other workstation write between
        // Edit and Update; the conflict is found at the save.
        rs->SetLockEdits(false);
        auto editPrice = [&](const char* code, double price) {
            rs->FindFirst(QStringLiteral("Code = '%1'").arg(QLatin1String(code)));
            // Inside a lambda ASSERT leaves only the lambda, which must return void for that. The
            // test itself goes on, without an edit having been opened.
            ASSERT_FALSE(rs->NoMatch());
            rs->Edit();
            rs->Fields("Prix").SetValue(price);
        };

        auto priceThere = [&](const char* code) { return seenThere(code).section(QLatin1Char('|'), 1); };
        // Read anew in each pass: B is saved at 21 at the end of the first pass, so its starting
        // price in the second is no longer 2.
        const QString priceA = priceThere("A");
        const QString priceB = priceThere("B");
        editPrice("A", 10 + kind);
        change("A", "autre A");
        EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
        // The edit is still open after the first refusal, so the answer is again the conflict and
        // not UpdateWithoutEdit.
        EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
        rs->CancelUpdate();
        EXPECT_EQ(seenThere("A"), QStringLiteral("autre A%1|").arg(kind) + priceA);

        // Changed again after the report: reported again, nothing written.
        editPrice("B", 20);
        change("B", "b1");
        EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
        change("B", "b2");
        EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
        rs->CancelUpdate();
        EXPECT_EQ(seenThere("B"), QStringLiteral("b2%1|").arg(kind) + priceB);

        // A new Edit starts from the row as it is now: no conflict.
        editPrice("B", 21);
        rs->Update();
        // The save writes the new price and keeps the label of the other workstation: the text is
        // "b2" with the number of the pass, then 21.
        EXPECT_EQ(seenThere("B"), QStringLiteral("b2%1|21").arg(kind));

        // Done in one pass only, because C is really deleted and is not there for the dynaset pass
        // that follows.
        if (kind == dbOpenTable) {
            editPrice("C", 30);
            change("C", "c1");
            EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
            other->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'C'"));
            // Each Update looks at the record again: the same edit that met a changed row now
            // meets a missing one, and the error says so.
            EXPECT_DAO_ERROR(rs->Update(), err::RecordDeleted);
            rs->CancelUpdate();
        }
    }
}
