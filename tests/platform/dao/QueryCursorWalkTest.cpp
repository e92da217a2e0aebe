#include "Fixture.h"

#include "platform/dao/Transaction.h"

#include <QStringList>

// Finds and long walks of query record sets: a find stops at its match and
// lands where a walk with the criteria would; values let go far from the
// current row come back as the table holds them.
namespace {

using namespace dao;

class QueryCursorWalkTest : public DaoTest {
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

TEST_F(QueryCursorWalkTest, FindLandsWhereAWalkWouldWithTiesJoinsAndBothDirections)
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
TEST_F(QueryCursorWalkTest, FindKeepsToTheRowsHeldWhenTheQueryNoLongerReturnsThem)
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
TEST_F(QueryCursorWalkTest, ValuesLetGoFarFromTheCurrentRowComeBackAsStored)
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

// A find that walks past the rows read so far leaves the record set reading
// on from its match: every row of the query comes once, in order, with its
// own values, whether the walk started at the top or below rows already
// read, found nothing, or a write came between after another workstation's
// commit had left the reading stale.
TEST_F(QueryCursorWalkTest, AFindPastTheRowsReadLeavesEveryRowToComeOnceWithItsValues)
{
    constexpr int kRows = 400;
    fillRows(kRows);
    struct Case {
        const char* sql;
        int readTo;          // rows read before the find: a move there, then to `from`
        int from;            // -1: FindFirst
        const char* criteria;
        int expected;        // -1: no match
        bool writeAfter;     // the row found gets a new label
    };
    const char* byCode = "SELECT Code, Libelle, Prix FROM Article ORDER BY Code";
    const char* byPrice = "SELECT * FROM Article WHERE Prix >= 0 ORDER BY Prix DESC";
    const Case cases[] = {
        {byCode, 0, -1, "Prix = 250", 250, false},
        {byCode, 40, 5, "Prix > 300", 301, false},
        {byCode, 40, 5, "Prix = 20", 20, false},        // among the rows read
        {byCode, 0, -1, "Prix < 0", -1, false},
        {byCode, 0, -1, "Prix = 390", 390, true},
        {byPrice, 10, 2, "Prix = 100", kRows - 1 - 100, true},
    };
    auto other = OpenDatabase(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << " / " << c.criteria);
        auto rs = db->OpenRecordset(QString::fromLatin1(c.sql), dbOpenDynaset);
        const bool byPriceDown = QByteArray(c.sql).contains("DESC");
        const auto priceAt = [&](int position) { return byPriceDown ? kRows - 1 - position : position; };
        const auto codeAt = [&](int position) { return QStringLiteral("A%1").arg(priceAt(position), 4, 10, QChar('0')); };
        if (c.from >= 0) {
            rs->SetAbsolutePosition(c.readTo);
            rs->SetAbsolutePosition(c.from);
            rs->FindNext(QString::fromLatin1(c.criteria));
        } else {
            rs->FindFirst(QString::fromLatin1(c.criteria));
        }
        ASSERT_EQ(rs->NoMatch(), c.expected < 0);
        int at = c.expected;
        if (c.expected < 0) {
            rs->MoveFirst();
            at = 0;
        }
        ASSERT_EQ(rs->AbsolutePosition(), at);
        if (c.writeAfter) {
            other->Execute(QStringLiteral("UPDATE Article SET Qte = 1 WHERE Code = 'A0000'"));
            rs->Edit();
            rs->Fields("Libelle").SetValue(QStringLiteral("nouveau"));
            rs->Update();
        }
        for (; !rs->Eof(); rs->MoveNext(), ++at) {
            ASSERT_LT(at, kRows);
            ASSERT_EQ(rs->AbsolutePosition(), at);
            const bool changed = c.writeAfter && at == c.expected;
            ASSERT_EQ(rs->Fields("Prix").Value().toInt(), priceAt(at));
            ASSERT_EQ(rs->Fields("Code").Value().toString(), codeAt(at));
            ASSERT_EQ(rs->Fields("Libelle").Value().toString(), changed ? QStringLiteral("nouveau") : QStringLiteral("L%1").arg(priceAt(at)));
        }
        EXPECT_EQ(at, kRows);
        EXPECT_EQ(rs->RecordCount(), kRows);
        rs->MoveLast();
        EXPECT_EQ(rs->AbsolutePosition(), kRows - 1);
        rs->MovePrevious();
        EXPECT_EQ(rs->Fields("Prix").Value().toInt(), priceAt(kRows - 2));
        if (c.writeAfter) {
            rs->SetAbsolutePosition(c.expected);
            rs->Edit();
            rs->Fields("Libelle").SetValue(QStringLiteral("L%1").arg(priceAt(c.expected)));
            rs->Update();
        }
    }
}

// A page read forward gives what a walk of moves reads, record by record,
// and leaves the record set where that walk ends, on the record after the
// last one read: over rows held or let go, past a row deleted here, over
// records the caller already knows, to the end of the rows, and for a join.
TEST_F(QueryCursorWalkTest, APageReadForwardGivesWhatAWalkOfMovesReads)
{
    constexpr int kRows = 3000;
    fillRows(kRows);
    const char* byCode = "SELECT Code, Prix FROM Article ORDER BY Code";
    const char* join = "SELECT a.Code, b.Prix FROM Article a INNER JOIN Article b ON a.Code = b.Code ORDER BY a.Code";
    enum Before { Nothing, ToEnd, ToEndAndBack };   // moves that leave values held, or let go, at the start
    struct Case {
        const char* sql;
        int type;
        Before before;
        int start;         // the position the read starts from
        int deleted;       // a row deleted here first, -1: none
        bool knownEven;    // the caller knows the records at even positions
        int places;
    };
    const Case cases[] = {
        {byCode, dbOpenDynaset, Nothing, 0, -1, false, 30},
        {byCode, dbOpenDynaset, Nothing, 10, 14, false, 30},
        {byCode, dbOpenDynaset, ToEndAndBack, 2500, -1, true, 30},
        {byCode, dbOpenDynaset, Nothing, kRows - 12, kRows - 5, false, 30},   // the end comes first
        {byCode, dbOpenDynaset, ToEnd, kRows - 40, -1, false, 30},
        {byCode, dbOpenSnapshot, Nothing, 40, -1, true, 25},
        {join, dbOpenSnapshot, ToEnd, 100, -1, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << " from " << c.start);
        std::unique_ptr<Recordset> rs = db->OpenRecordset(QString::fromLatin1(c.sql), c.type);
        if (c.before != Nothing)
            rs->MoveLast();
        if (c.before == ToEndAndBack)
            rs->MoveFirst();
        if (c.deleted >= 0) {
            rs->SetAbsolutePosition(c.deleted);
            rs->Delete();
        }
        rs->SetAbsolutePosition(c.start);
        const auto knows = [&](long long position, RecordRead& place) {
            if (!c.knownEven || position % 2 != 0)
                return false;
            place = RecordRead{QByteArray("known"), position, {}};
            return true;
        };
        QVector<RecordRead> page(c.places + 2);
        const qsizetype filled = rs->ReadForward(page, 2, knows);

        QVector<int> positions;   // of the live records from the start
        for (int p = c.start; p < kRows; ++p)
            if (p != c.deleted)
                positions << p;
        ASSERT_EQ(filled, std::min<qsizetype>(c.places, positions.size()));
        EXPECT_TRUE(page[0].bookmark.isEmpty()) << "the places before `from` are left alone";
        const auto codeAt = [](int p) { return QStringLiteral("A%1").arg(p, 4, 10, QChar('0')); };
        const QVector<RecordRead> read = page.mid(2, filled);
        if (filled < positions.size()) {
            EXPECT_EQ(rs->AbsolutePosition(), positions[filled]);
            EXPECT_EQ(rs->Values().value(0).toString(), codeAt(positions[filled]));
        } else {
            EXPECT_TRUE(rs->Eof());
        }
        for (qsizetype i = 0; i < filled; ++i) {
            SCOPED_TRACE(i);
            const int p = positions[i];
            ASSERT_EQ(read[i].position, p);
            if (c.knownEven && p % 2 == 0) {
                EXPECT_EQ(read[i].bookmark, QByteArray("known"));
                continue;
            }
            ASSERT_EQ(read[i].values.size(), 2);
            EXPECT_EQ(read[i].values[0].toString(), codeAt(p));
            EXPECT_EQ(read[i].values[1].toInt(), p);
            rs->SetBookmark(read[i].bookmark);
            EXPECT_EQ(rs->AbsolutePosition(), p);
        }
        rs.reset();
        if (c.deleted >= 0)   // back in its place for the next case
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Famille, Prix) VALUES ('%1', 'L%2', 'F%3', %2)")
                            .arg(codeAt(c.deleted))
                            .arg(c.deleted)
                            .arg(c.deleted % 3));
    }
}

// A text column read down its rows gives each row what that row gives read
// alone, whether the row before holds the same text, another one, Null, an
// empty text, a prefix of it, or the same characters in other bytes.
TEST_F(QueryCursorWalkTest, EachRowReadsItsOwnTextWhateverTheRowBeforeHeld)
{
    const char* labels[] = {"Pose", "Pose", nullptr, "Pose", "", "", nullptr, "", "Posé", "Posé", "Pos",
                            "\u00c3\u00a9", "\u00e9", "\u00e9", "Pose", "Posé", "Pose"};
    db->BeginTrans();
    for (int i = 0; i < int(std::size(labels)); ++i) {
        const QString label = labels[i] ? QStringLiteral("'%1'").arg(QString::fromUtf8(labels[i])) : QStringLiteral("Null");
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('A%1', %2)").arg(i, 2, 10, QChar('0')).arg(label));
    }
    db->CommitTrans();
    const auto alone = [&](int i) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article WHERE Code = 'A%1'").arg(i, 2, 10, QChar('0')),
                                    dbOpenSnapshot);
        return rs->Fields(0).Value();
    };
    const auto expectSame = [](const QVariant& read, const QVariant& expected) {
        EXPECT_EQ(read.isNull(), expected.isNull());
        EXPECT_EQ(read.metaType(), expected.metaType());
        EXPECT_EQ(read.toString(), expected.toString());
        EXPECT_EQ(read.toString().isNull(), expected.toString().isNull());
    };
    for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        const QString sql = QStringLiteral("SELECT Code, Libelle FROM Article ORDER BY Code");
        auto walked = db->OpenRecordset(sql, type);
        for (int i = 0; i < int(std::size(labels)); ++i, walked->MoveNext()) {
            SCOPED_TRACE(i);
            expectSame(walked->Fields(QStringLiteral("Libelle")).Value(), alone(i));
        }
        auto paged = db->OpenRecordset(sql, type);
        QVector<RecordRead> page(int(std::size(labels)));
        ASSERT_EQ(paged->ReadForward(page, 0), qsizetype(std::size(labels)));
        for (int i = 0; i < int(std::size(labels)); ++i) {
            SCOPED_TRACE(i);
            expectSame(page[i].values.value(1), alone(i));
        }
    }
}

} // namespace
