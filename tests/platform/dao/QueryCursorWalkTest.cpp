#include "Fixture.h"

#include "platform/dao/Transaction.h"

#include <QStringList>

// Finds and long walks of query record sets: a find stops at its match and
// lands where a walk with the criteria would; values let go far from the
// current row come back as the table holds them.
namespace {

using namespace dao;

class QueryWalkTest : public DaoTest {
protected:
    // Rows "A0000".."A<n-1>", Famille "F" + (i % 3), Prix i.
    void fillRows(int n)
    {
        db->BeginTrans();
        for (int i = 0; i < n; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Famille, Prix) VALUES ('A%1', 'L%2', 'F%3', %2)")
                            .arg(i, 4, 10, QChar('0'))
                            .arg(i)
                            .arg(i % 3));
        db->CommitTrans();
    }

    static QString code(Recordset& rs) { return rs.Fields("Code").Value().toString(); }
};

// What a walk of the record set with the criteria finds, as the engine
// defines a find: the first match after `from` (or before it), or none.
struct FindCase {
    const char* sql;
    const char* criteria;
    int from;       // the position the find starts from, -1: FindFirst / FindLast
    bool forward;
    const char* expected;   // nullptr: no match
};

TEST_F(QueryWalkTest, FindLandsWhereAWalkWouldWithTiesJoinsAndBothDirections)
{
    fillRows(30);
    const char* byFamily = "SELECT Code, Famille, Prix FROM Article ORDER BY Famille";
    const char* join = "SELECT a.Code, b.Prix FROM Article a INNER JOIN Article b ON a.Code = b.Code ORDER BY a.Prix DESC";
    const char* grouped = "SELECT Famille AS Code, Count(*) AS N FROM Article GROUP BY Famille";
    const FindCase cases[] = {
        {"SELECT * FROM Article ORDER BY Code", "Prix = 12", -1, true, "A0012"},
        {"SELECT * FROM Article ORDER BY Code", "Prix > 12", 20, true, "A0021"},
        {"SELECT * FROM Article ORDER BY Code", "Prix > 12", 29, true, nullptr},
        {"SELECT * FROM Article ORDER BY Code", "Prix < 12", 5, false, "A0004"},
        {"SELECT * FROM Article ORDER BY Code", "Prix < 12", -1, false, "A0011"},
        {"SELECT * FROM Article ORDER BY Code", "Prix > 100", -1, true, nullptr},
        {byFamily, "Famille = 'F1'", -1, true, nullptr},   // expected from the walk below
        {byFamily, "Prix > 20", 12, true, nullptr},
        {byFamily, "Prix < 10", 25, false, nullptr},
        {join, "Prix < 5", -1, true, "A0004"},
        {join, "Prix > 25", 10, false, "A0026"},
        {grouped, "N = 10 AND Code = 'F2'", -1, true, "F2"},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << " / " << c.criteria << " from " << c.from);
        // The expected row, from a walk of a record set on the same query.
        auto walk = db->OpenRecordset(QString::fromLatin1(c.sql), dbOpenSnapshot);
        QStringList order;
        for (; !walk->Eof(); walk->MoveNext())
            order << code(*walk);
        QString expected = c.expected ? QString::fromLatin1(c.expected) : QString();
        if (!c.expected && QByteArray(c.sql) == byFamily) {
            auto matches = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article WHERE ") + QString::fromLatin1(c.criteria),
                                             dbOpenSnapshot);
            QStringList matching;
            for (; !matches->Eof(); matches->MoveNext())
                matching << code(*matches);
            const int start = c.from < 0 ? (c.forward ? 0 : int(order.size()) - 1) : c.from + (c.forward ? 1 : -1);
            for (int i = start; i >= 0 && i < order.size() && expected.isEmpty(); i += c.forward ? 1 : -1)
                if (matching.contains(order[i]))
                    expected = order[i];
        }
        for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
            auto rs = db->OpenRecordset(QString::fromLatin1(c.sql), type);
            if (c.from >= 0)
                rs->SetAbsolutePosition(c.from);
            const QString before = code(*rs);
            if (c.from < 0)
                c.forward ? rs->FindFirst(QString::fromLatin1(c.criteria)) : rs->FindLast(QString::fromLatin1(c.criteria));
            else
                c.forward ? rs->FindNext(QString::fromLatin1(c.criteria)) : rs->FindPrevious(QString::fromLatin1(c.criteria));
            EXPECT_EQ(rs->NoMatch(), expected.isEmpty()) << type;
            EXPECT_EQ(code(*rs).toStdString(), (expected.isEmpty() ? before : expected).toStdString()) << type;
            if (!expected.isEmpty()) {
                EXPECT_EQ(rs->AbsolutePosition(), order.indexOf(expected)) << type;
            }
        }
    }
}

// Rows deleted here, or changed by another workstation since the keys were
// read, leave the query's rows out of step with the record set's: the find
// still lands on a row of the record set, never on one it does not hold.
TEST_F(QueryWalkTest, FindKeepsToTheRowsHeldWhenTheQueryNoLongerReturnsThem)
{
    fillRows(20);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dbOpenDynaset);
    rs->MoveLast();
    rs->SetAbsolutePosition(4);
    rs->Delete();   // A0004, deleted here: it keeps its place, gone
    rs->FindNext(QStringLiteral("Prix >= 4 AND Prix <= 6"));
    EXPECT_EQ(code(*rs), QStringLiteral("A0005"));

    auto other = OpenDatabase(path);
    other->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'A0008'"));
    other->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Famille, Prix) VALUES ('A0009B', 'x', 'F0', 9)"));
    rs->FindNext(QStringLiteral("Prix >= 8"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(code(*rs), QStringLiteral("A0009")) << "the row inserted since is not in the record set";
    EXPECT_EQ(rs->AbsolutePosition(), 9) << "A0004 and A0008 keep their places";
    rs->FindPrevious(QStringLiteral("Prix = 4 OR Prix = 3"));
    EXPECT_EQ(code(*rs), QStringLiteral("A0003"));
    rs->FindLast(QStringLiteral("Famille = 'F0'"));
    EXPECT_EQ(code(*rs), QStringLiteral("A0018"));
}

// A find far down a long query reads the keys on its way, not the values:
// the rows around its match, and any row walked back to, read as stored.
TEST_F(QueryWalkTest, ValuesLetGoFarFromTheCurrentRowComeBackAsStored)
{
    constexpr int kRows = 9000;
    fillRows(kRows);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Prix FROM Article ORDER BY Code"), dbOpenDynaset);
    rs->FindFirst(QStringLiteral("Prix = 8990"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->AbsolutePosition(), 8990);
    for (int i = 8990; i < kRows; ++i, rs->MoveNext())
        ASSERT_EQ(rs->Fields("Prix").Value().toInt(), i);
    EXPECT_TRUE(rs->Eof());
    // Back to the top and down again past every row: each has its own values.
    rs->MoveFirst();
    for (int i = 0; i < kRows; ++i, rs->MoveNext()) {
        ASSERT_FALSE(rs->Eof()) << i;
        ASSERT_EQ(rs->Fields("Prix").Value().toInt(), i) << i;
    }
    // Up from the end, past the rows kept, and a jump into the middle.
    rs->MoveLast();
    for (int i = kRows - 1; i >= kRows - 5000; --i, rs->MovePrevious())
        ASSERT_EQ(rs->Fields("Prix").Value().toInt(), i) << i;
    rs->SetAbsolutePosition(100);
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("A0100"));
    rs->Edit();
    rs->Fields("Prix").SetValue(-1);
    rs->Update();
    rs->MoveLast();
    rs->SetAbsolutePosition(100);
    EXPECT_EQ(rs->Fields("Prix").Value().toInt(), -1);
}

} // namespace
