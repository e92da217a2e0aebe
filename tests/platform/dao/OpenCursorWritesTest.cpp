#include "Fixture.h"

#include <functional>

using namespace dao;

// A list keeps its dynaset open, partly read, while the user saves records
// on the same workstation and other workstations save theirs: the open read
// must never make this workstation's writes fail.
namespace {

class OpenCursorWritesTest : public DaoTest {
protected:
    static constexpr int kRows = 60;

    void SetUp() override
    {
        DaoTest::SetUp();
        fill();
        other = OpenDatabase(path);
    }

    // Articles A01 to A60, and nothing else: more than a list reads ahead
    // when it lets go of its statement.
    void fill()
    {
        db->Execute(QStringLiteral("DELETE FROM Article"));
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        for (int i = 1; i <= kRows; ++i) {
            rs->AddNew();
            rs->Fields("Code").SetValue(code(i));
            rs->Fields("Prix").SetValue(i);
            rs->Fields("Qte").SetValue(0);
            rs->Update();
        }
    }

    static QString code(int i) { return QStringLiteral("A%1").arg(i, 2, 10, QChar('0')); }

    // The other workstation commits a row of its own.
    void otherInserts(const QString& c)
    {
        other->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('%1', 9)").arg(c));
    }

    void otherInsertsInList(const QString& c)
    {
        other->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('%1', 0)").arg(c));
    }

    QString seenByOther(const QString& c, const char* field)
    {
        auto rs = other->OpenRecordset(
            QStringLiteral("SELECT %1 FROM Article WHERE Code = '%2'").arg(QLatin1String(field), c), dbOpenSnapshot);
        return rs->Eof() ? QStringLiteral("<none>") : rs->Fields(0).Value().toString();
    }

    // Codes from the current record to the end.
    static QStringList rest(Recordset& rs)
    {
        QStringList codes;
        for (; !rs.Eof(); rs.MoveNext())
            codes << rs.Fields("Code").Value().toString();
        return codes;
    }

    static QStringList codes(int from, int to)
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << code(i);
        return list;
    }

    std::unique_ptr<Database> other;
};

} // namespace

// Each kind of write, after the other workstation committed while a dynaset
// stood on its fifth row; the dynaset then goes on where it was.
TEST_F(OpenCursorWritesTest, WritesSucceedWhileAPartlyReadQueryHoldsAnOlderSnapshot)
{
    struct Case {
        const char* name;
        std::function<void(Recordset& list)> write;
        const char* code;      // the row the write leaves, and its Libelle
    };
    auto tableEdit = [this](bool pessimistic) {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->SetLockEdits(pessimistic);
        rs->Seek(QStringLiteral("="), {code(2)});
        rs->Edit();
        rs->Fields("Libelle").SetValue(pessimistic ? QStringLiteral("pessimiste") : QStringLiteral("optimiste"));
        rs->Update();
    };
    const Case cases[] = {
        {"Execute", [this](Recordset&) {
             db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'execute' WHERE Code = 'A01'"));
         }, "A01"},
        {"table Edit pessimistic", [&](Recordset&) { tableEdit(true); }, "A02"},
        {"table Edit optimistic", [&](Recordset&) { tableEdit(false); }, "A02"},
        {"table AddNew", [this](Recordset&) {
             auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
             rs->AddNew();
             rs->Fields("Code").SetValue(QStringLiteral("Y1"));
             rs->Fields("Libelle").SetValue(QStringLiteral("ajout"));
             rs->Update();
         }, "Y1"},
        {"dynaset Edit of its own row", [](Recordset& list) {
             list.Edit();
             list.Fields("Libelle").SetValue(QStringLiteral("liste"));
             list.Update();
         }, "A05"},
        {"table Delete", [this](Recordset&) {
             auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
             rs->SetIndex(QStringLiteral("PrimaryKey"));
             rs->Seek(QStringLiteral("="), {code(kRows)});
             rs->Delete();
         }, nullptr},
        {"BeginTrans", [this](Recordset&) {
             db->BeginTrans();
             db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'transaction' WHERE Code = 'A03'"));
             db->CommitTrans();
         }, "A03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code >= 'A' ORDER BY Code"),
                                      dbOpenDynaset);
        list->MoveNext();
        list->MoveNext();
        const QByteArray third = list->Bookmark();
        list->MoveNext();
        list->MoveNext();
        ASSERT_EQ(list->Fields("Code").Value().toString(), code(5));

        // Before the list's position, after it, and after its end.
        otherInserts(QStringLiteral("A00"));
        otherInserts(QStringLiteral("A10b"));
        otherInserts(QStringLiteral("Z1"));
        try {
            c.write(*list);
        } catch (const runtime::RuntimeError& e) {
            FAIL() << e.number() << " " << e.description().toStdString();
        }
        if (c.code)
            EXPECT_NE(seenByOther(QString::fromLatin1(c.code), "Libelle"), QStringLiteral("<none>"));
        else
            EXPECT_EQ(seenByOther(code(kRows), "Code"), QStringLiteral("<none>"));

        ASSERT_EQ(list->Fields("Code").Value().toString(), code(5));
        // The rows it had, in order; a new row shows only past where it stood.
        QStringList expected = codes(5, kRows);
        if (!c.code)
            expected.removeAll(code(kRows));
        QStringList seen = rest(*list);
        EXPECT_EQ(seen.removeDuplicates(), 0);
        EXPECT_FALSE(seen.contains(QStringLiteral("A00")));
        for (const QString& added : {QStringLiteral("A10b"), QStringLiteral("Y1"), QStringLiteral("Z1")})
            seen.removeAll(added);
        EXPECT_EQ(seen.join(' ').toStdString(), expected.join(' ').toStdString());
        list->SetBookmark(third);
        EXPECT_EQ(list->Fields("Code").Value().toString(), code(3));
        list->MovePrevious();
        EXPECT_EQ(list->Fields("Code").Value().toString(), code(2));
    }
}

// A row read already that a write moves further down the order is not read
// again there.
TEST_F(OpenCursorWritesTest, ARowReadAlreadyIsNotReadTwice)
{
    auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    list->MoveNext();
    list->MoveNext();
    otherInserts(QStringLiteral("Z1"));
    db->Execute(QStringLiteral("UPDATE Article SET Code = 'B1' WHERE Code = 'A02'"));
    QStringList seen = rest(*list);
    seen.removeAll(QStringLiteral("Z1"));
    EXPECT_EQ(seen.join(' ').toStdString(), codes(3, kRows).join(' ').toStdString());
}

// The last row read before a suspension was deleted since: the list goes on
// after the last row it read that is still there, without the rows new before it.
TEST_F(OpenCursorWritesTest, AfterItsLastRowWasDeletedAListGoesOnFromTheLastOneLeft)
{
    auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    list->MoveNext();
    other->Execute(QStringLiteral("DELETE FROM Article WHERE Code > 'A09'"));
    otherInserts(QStringLiteral("A05b"));
    otherInserts(QStringLiteral("Z2"));
    db->Execute(QStringLiteral("UPDATE Article SET Qte = 1 WHERE Code = 'A01'"));
    QStringList seen = rest(*list);
    EXPECT_EQ(seen.mid(0, 8), codes(2, 9));
    EXPECT_FALSE(seen.contains(QStringLiteral("A05b")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Z2")));
    EXPECT_EQ(seen.removeDuplicates(), 0);
}

// A query read through no single key (DISTINCT) goes on by count.
TEST_F(OpenCursorWritesTest, AQueryWithoutKeysGoesOnByCount)
{
    auto list = db->OpenRecordset(QStringLiteral("SELECT DISTINCT Code, Prix FROM Article ORDER BY Code"),
                                  dbOpenSnapshot);
    for (int i = 1; i < 8; ++i)
        list->MoveNext();
    otherInserts(QStringLiteral("Z1"));
    db->Execute(QStringLiteral("UPDATE Article SET Qte = 1"));
    EXPECT_EQ(rest(*list).join(' ').toStdString(), (codes(8, kRows) << QStringLiteral("Z1")).join(' ').toStdString());
}

// A loop that walks a list and changes each row, the change taking the row
// out of the list's query, while the other workstation commits in between:
// every row visited once, in order.
TEST_F(OpenCursorWritesTest, WalkAndEditVisitsEveryRowOnce)
{
    // Each row changed through the list, or by a statement naming it.
    enum Mode { Plain, TransactionPerRow, TransactionAroundWalk, ExecutePerRow };
    for (const Mode mode : {Plain, TransactionPerRow, TransactionAroundWalk, ExecutePerRow}) {
        for (const bool pessimistic : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " pessimistic " << pessimistic);
            fill();
            auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Qte = 0 ORDER BY Code"),
                                          dbOpenDynaset);
            list->SetLockEdits(pessimistic);
            otherInsertsInList(QStringLiteral("A00"));
            if (mode == TransactionAroundWalk)
                db->BeginTrans();
            QStringList visited;
            int n = 0;
            for (; !list->Eof(); list->MoveNext()) {
                const QString c = list->Fields("Code").Value().toString();
                visited << c;
                if (mode == ExecutePerRow) {
                    db->Execute(QStringLiteral("UPDATE Article SET Qte = 1 WHERE Code = '%1'").arg(c));
                } else {
                    if (mode == TransactionPerRow)
                        db->BeginTrans();
                    list->Edit();
                    list->Fields("Qte").SetValue(1);
                    list->Update();
                    if (mode == TransactionPerRow)
                        db->CommitTrans();
                }
                // Rows the list would show, before where it stands.
                if (mode != TransactionAroundWalk && ++n % 3 == 0)
                    otherInsertsInList(QStringLiteral("A00-%1").arg(n));
            }
            if (mode == TransactionAroundWalk)
                db->CommitTrans();
            EXPECT_EQ(visited.join(' ').toStdString(), codes(1, kRows).join(' ').toStdString());
            EXPECT_EQ(seenByOther(code(kRows), "Qte"), QStringLiteral("1"));
        }
    }
}

// A table walk that edits each row keeps the rows it read ahead; any other
// change since they were read, made before the row's own edit, must still
// show when the walk reaches it.
TEST_F(OpenCursorWritesTest, ATableWalkThatEditsEachRowStillSeesEveryOtherChange)
{
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(testing::Message() << "in transaction " << inTransaction);
        fill();
        auto walk = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        walk->SetIndex(QStringLiteral("PrimaryKey"));
        auto side = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        side->SetIndex(QStringLiteral("PrimaryKey"));
        QStringList visited;
        QMap<QString, double> prices;
        QMap<QString, double> edited; // as Edit showed them
        int n = 0;
        walk->MoveFirst();
        for (; !walk->Eof(); walk->MoveNext(), ++n) {
            const QString c = walk->Fields("Code").Value().toString();
            visited << c;
            prices[c] = walk->Fields("Prix").Value().toDouble();
            if (c == code(5)) { // another workstation, on this row and the next
                other->Execute(QStringLiteral("UPDATE Article SET Prix = 500 WHERE Code = 'A05'"));
                other->Execute(QStringLiteral("UPDATE Article SET Prix = 600 WHERE Code = 'A06'"));
            }
            if (c == code(10)) // a statement of this workstation
                db->Execute(QStringLiteral("UPDATE Article SET Prix = 1100 WHERE Code = 'A11'"));
            if (c == code(20)) { // another record set of this workstation
                side->Seek(QStringLiteral("="), {code(21)});
                side->Edit();
                side->Fields("Prix").SetValue(2100);
                side->Update();
            }
            if (inTransaction)
                db->BeginTrans();
            walk->Edit();
            edited[c] = walk->Fields("Prix").Value().toDouble();
            walk->Fields("Qte").SetValue(1);
            walk->Update();
            if (inTransaction)
                db->CommitTrans();
            if (c == code(30)) { // the walk's own key: the walk goes on from its new place
                walk->Edit();
                walk->Fields("Code").SetValue(QStringLiteral("A30B"));
                walk->Update();
            }
        }
        EXPECT_EQ(visited.join(' ').toStdString(), codes(1, kRows).join(' ').toStdString());
        EXPECT_EQ(edited.value(code(5)), 500) << "Edit reads what another workstation wrote";
        EXPECT_EQ(prices.value(code(6)), 600);
        EXPECT_EQ(prices.value(code(11)), 1100);
        EXPECT_EQ(prices.value(code(21)), 2100);
        EXPECT_EQ(prices.value(code(40)), 40) << "the rows read ahead keep their values";
        EXPECT_EQ(seenByOther(code(kRows), "Qte"), QStringLiteral("1"));
        EXPECT_EQ(seenByOther(QStringLiteral("A30B"), "Qte"), QStringLiteral("1"));
    }
}

// Edit starts from the row as the table holds it, whoever changed it since
// the walk read it.
TEST_F(OpenCursorWritesTest, EditStartsFromTheRowAsItIsNow)
{
    const std::function<void()> changes[] = {
        [&] { other->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'")); },
        [&] { db->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'")); },
        [&] {
            auto side = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = 'A02'"), dbOpenDynaset);
            side->Edit();
            side->Fields("Prix").SetValue(999);
            side->Update();
        },
    };
    for (const bool pessimistic : {true, false}) {
        for (size_t i = 0; i < std::size(changes); ++i) {
            SCOPED_TRACE(testing::Message() << "change " << i << " pessimistic " << pessimistic);
            fill();
            auto walk = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
            walk->SetIndex(QStringLiteral("PrimaryKey"));
            walk->SetLockEdits(pessimistic);
            walk->MoveFirst();
            walk->MoveNext(); // A02, with rows read ahead
            ASSERT_EQ(walk->Fields("Code").Value().toString(), code(2));
            changes[i]();
            walk->Edit();
            EXPECT_EQ(walk->Fields("Prix").Value().toInt(), 999);
            walk->Fields("Qte").SetValue(5);
            walk->Update();
            EXPECT_EQ(seenByOther(code(2), "Prix"), QStringLiteral("999")) << "the change is kept";
            walk->MoveNext();
            walk->Edit();
            EXPECT_EQ(walk->Fields("Prix").Value().toInt(), 3);
            walk->CancelUpdate();
        }
    }
}

// Inside a transaction a sought row is taken as read by Edit only while
// nothing was written to its table since.
TEST_F(OpenCursorWritesTest, EditAfterASeekInATransactionSeesThisWorkstationsChanges)
{
    const std::function<void()> changes[] = {
        [&] {},
        [&] { db->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'")); },
        [&] {
            auto side = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
            side->SetIndex(QStringLiteral("PrimaryKey"));
            side->Seek(QStringLiteral("="), {code(2)});
            side->Edit();
            side->Fields("Prix").SetValue(999);
            side->Update();
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(testing::Message() << "change " << i);
        fill();
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        db->BeginTrans();
        rs->Seek(QStringLiteral("="), {code(2)});
        ASSERT_FALSE(rs->NoMatch());
        changes[i]();
        rs->Edit();
        EXPECT_EQ(rs->Fields("Prix").Value().toInt(), i == 0 ? 2 : 999);
        rs->Fields("Qte").SetValue(7);
        rs->Update();
        db->CommitTrans();
        EXPECT_EQ(seenByOther(code(2), "Qte"), QStringLiteral("7"));
        EXPECT_EQ(seenByOther(code(2), "Prix"), i == 0 ? QStringLiteral("2") : QStringLiteral("999"));
    }
}

// Only this workstation's own stale read is let go: a write lock held
// elsewhere is still a lock conflict, for a transaction as for a write.
TEST_F(OpenCursorWritesTest, ALockHeldElsewhereIsStillAConflict)
{
    auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    list->MoveNext();
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE Article SET Libelle = 'autre' WHERE Code = 'A09'"));
    EXPECT_DAO_ERROR(db->BeginTrans(), err::CouldNotUpdateLocked);
    EXPECT_EQ(db->TransactionLevel(), 0);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Article SET Qte = 3")), err::CouldNotUpdateLocked);
    other->CommitTrans();
    db->BeginTrans();
    db->Execute(QStringLiteral("UPDATE Article SET Qte = 3"));
    db->CommitTrans();
    EXPECT_EQ(list->Fields("Code").Value().toString(), code(2));
    EXPECT_EQ(rest(*list).size(), kRows - 1);
}

// A dynaset walk read at once and edited row by row in a transaction (as a
// batch conversion does): Edit takes a row read under the write lock as it
// is, but only while nothing changed the table since.
TEST_F(OpenCursorWritesTest, EditOfADynasetRowReadInATransactionSeesLaterChanges)
{
    struct Change {
        const char* name;
        int price;   // as Edit must show it
        std::function<void()> make;
    };
    const Change changes[] = {
        {"none", 2, [] {}},
        {"another workstation, between two transactions", 999, [&] {
             db->CommitTrans();
             other->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'"));
             db->BeginTrans();
         }},
        {"a statement", 999, [&] { db->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'")); }},
        {"another record set", 999, [&] {
             auto side = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = 'A02'"), dbOpenDynaset);
             side->Edit();
             side->Fields("Prix").SetValue(999);
             side->Update();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fill();
        auto walk = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
        walk->SetLockEdits(false);
        walk->MoveLast();
        walk->MoveFirst();
        db->BeginTrans();
        walk->Edit();
        walk->Fields("Qte").SetValue(1);
        walk->Update();
        walk->MoveNext();
        ASSERT_EQ(walk->Fields("Code").Value().toString(), code(2));
        change.make();
        walk->Edit();
        EXPECT_EQ(walk->Fields("Prix").Value().toInt(), change.price);
        walk->Fields("Qte").SetValue(5);
        walk->Update();
        db->CommitTrans();
        EXPECT_EQ(seenByOther(code(2), "Prix"), QString::number(change.price)) << "the change is kept";
        EXPECT_EQ(seenByOther(code(2), "Qte"), QStringLiteral("5"));
        EXPECT_EQ(seenByOther(code(1), "Qte"), QStringLiteral("1"));
    }
}

// An optimistic Update finds every change made to its row since Edit, by
// whoever made it, for both kinds of record set and with or without a
// transaction around the edit.
TEST_F(OpenCursorWritesTest, OptimisticUpdateSeesEveryChangeSinceEdit)
{
    struct Change {
        const char* name;
        bool inTransaction;   // Edit and Update in one transaction
        std::function<void()> make;
    };
    auto statement = [&] { db->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'")); };
    auto otherRecordset = [&] {
        auto side = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        side->SetIndex(QStringLiteral("PrimaryKey"));
        side->Seek(QStringLiteral("="), {code(2)});
        side->Edit();
        side->Fields("Prix").SetValue(999);
        side->Update();
    };
    const Change changes[] = {
        {"another workstation", false, [&] {
             other->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'"));
         }},
        {"another workstation, once this one's transaction ended", true, [&] {
             db->CommitTrans();
             other->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'"));
             db->BeginTrans();
         }},
        {"a statement", false, statement},
        {"a statement, in a transaction", true, statement},
        {"another record set", false, otherRecordset},
        {"another record set, in a transaction", true, otherRecordset},
    };
    for (const bool dynaset : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << change.name << (dynaset ? ", dynaset" : ", table"));
            fill();
            auto rs = dynaset ? db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset)
                              : db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
            rs->SetLockEdits(false);
            if (!dynaset)
                rs->SetIndex(QStringLiteral("PrimaryKey"));
            if (change.inTransaction)
                db->BeginTrans();
            rs->MoveNext();
            ASSERT_EQ(rs->Fields("Code").Value().toString(), code(2));
            rs->Edit();
            rs->Fields("Qte").SetValue(5);
            change.make();
            EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
            if (rs->EditMode() != dbEditNone)
                rs->CancelUpdate();
            if (change.inTransaction)
                db->CommitTrans();
            EXPECT_EQ(seenByOther(code(2), "Qte"), QStringLiteral("0"));
            EXPECT_EQ(seenByOther(code(2), "Prix"), QStringLiteral("999"));
        }
    }
}

// A pessimistic Edit given up rolls back what was written under its lock;
// an optimistic edit that saw those writes meets the row as it is again.
TEST_F(OpenCursorWritesTest, WritesRolledBackWithAPessimisticEditCountAsAChange)
{
    auto locking = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    locking->Edit(); // A01, pessimistic: the write lock until Update or CancelUpdate
    db->Execute(QStringLiteral("UPDATE Article SET Prix = 999 WHERE Code = 'A02'"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    rs->SetLockEdits(false);
    rs->MoveNext();
    rs->Edit();
    ASSERT_EQ(rs->Fields("Prix").Value().toInt(), 999);
    rs->Fields("Qte").SetValue(5);
    locking->CancelUpdate();
    EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
    if (rs->EditMode() != dbEditNone)
        rs->CancelUpdate();
    EXPECT_EQ(seenByOther(code(2), "Prix"), QStringLiteral("2"));
    EXPECT_EQ(seenByOther(code(2), "Qte"), QStringLiteral("0"));
}

// The same, with no other workstation in between: the open statement sees
// this workstation's write, whichever way it was made, and meets the row
// again at its new place.
TEST_F(OpenCursorWritesTest, ARowThisWorkstationMovesDownIsNotReadTwice)
{
    enum Way { Statement, OtherRecordset, TheListItself };
    for (const Way way : {Statement, OtherRecordset, TheListItself}) {
        for (const int readFirst : {2, 10, 40}) {
            SCOPED_TRACE(testing::Message() << "way " << way << " rows read " << readFirst);
            fill();
            auto list = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
            for (int i = 1; i < readFirst; ++i)
                list->MoveNext();
            if (way == Statement) {
                db->Execute(QStringLiteral("UPDATE Article SET Code = 'Z1' WHERE Code = 'A01'"));
            } else if (way == OtherRecordset) {
                auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = 'A01'"), dbOpenDynaset);
                rs->Edit();
                rs->Fields("Code").SetValue(QStringLiteral("Z1"));
                rs->Update();
            } else {
                const QByteArray here = list->Bookmark();
                list->MoveFirst();
                list->Edit();
                list->Fields("Code").SetValue(QStringLiteral("Z1"));
                list->Update();
                list->SetBookmark(here);
            }
            EXPECT_EQ(rest(*list).join(' ').toStdString(), codes(readFirst, kRows).join(' ').toStdString());
            EXPECT_EQ(list->RecordCount(), kRows);
        }
    }
}
