/*
 * Copies the Article table of one database into another through an attachment, and checks both the
 * rows that arrive and the cases where the copy is refused. Every test starts from a target
 * holding OLD and a source holding CIMENT and SABLE, so a full copy makes three rows and a refused
 * one leaves the count as it was. The attachment is made outside a transaction, but the copy
 * itself may run inside one.
 */
#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/AttachedDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <functional>

// A table copied from another file in one statement must hold what the
// rows were, and the copy must leave to the caller, writing nothing, every
// table whose rows would need a change or a check on the way.
using namespace dao;

namespace {

// Gives the first field of the first row, or an invalid QVariant when the query finds no row,
// which toInt() would turn into 0.
QVariant valueOf(Database& database, const QString& sql)
{
    auto rs = database.OpenRecordset(sql, dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

int rowCount(Database& database)
{
    return valueOf(database, QStringLiteral("SELECT COUNT(*) FROM Article")).toInt();
}

// In WAL, where files are attached, whatever journal the run was given.
class AttachedDatabaseTest : public DaoTest {
protected:
    // A member is built before SetUp runs, so the journal mode is chosen by the time the base
    // fixture opens its database.
    const JournalScope wal{false};

    void SetUp() override
    {
        DaoTest::SetUp();
        fill(0);
    }

    // Both files afresh, the `n`th pair: OLD here, CIMENT and SABLE there.
    void fill(int n)
    {
        // Pair 0 uses the target that DaoTest::SetUp has just made, with its table. Later pairs
        // close both old files first and create a new target with its own table.
        if (n > 0) {
            source.reset();
            db.reset();
            db = dao::CreateDatabase(dir.filePath(QStringLiteral("Target%1.mdb").arg(n)));
            createArticle(*db);
        }
        addArticles({{"OLD", "Ancien", nullptr, 1}});
        source = dao::CreateDatabase(dir.filePath(QStringLiteral("Source%1.mdb").arg(n)));
        createArticle(*source);
        auto rs = source->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        // GONE takes counter 1, the one OLD has in the target, which leaves 2 and 3 to CIMENT and
        // SABLE; that is why SABLE is later expected with Id 3.
        for (const char* code : {"GONE", "CIMENT", "SABLE"}) {
            rs->AddNew();
            rs->Fields("Code").SetValue(QString::fromLatin1(code));
            rs->Fields("Libelle").SetValue(QStringLiteral("Élément ") + QString::fromLatin1(code));
            rs->Fields("Prix").SetValue(12.3456);
            rs->Fields("Qte").SetValue(7);
            // The length is given because the first byte is zero, where a plain C string would
            // end.
            rs->Fields("Photo").SetValue(QByteArray("\x00\x01\x02", 3));
            rs->Fields("Notes").SetValue(QString(300, QLatin1Char('n')));
            rs->Update();
        }
        // Counters are copied as they stand: none of the source's meets OLD's.
        source->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'GONE'"));
    }

    std::unique_ptr<Database> source;
};

} // namespace

TEST_F(AttachedDatabaseTest, RowsGoAsTheyAreStoredWithTheFixedFieldsSet)
{
    const QDate today(2026, 12, 14);
    {
        // The block ends the attachment before the checks, so they read what db itself holds.
        AttachedDatabase attached(*db, *source);
        EXPECT_TRUE(attached.appendAll(QStringLiteral("Article"), {{QStringLiteral("Creation"), today},
                                                                   {QStringLiteral("Famille"), QStringLiteral("FAM")}}));
    }
    EXPECT_EQ(rowCount(*db), 3);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = 'SABLE'"), dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Libelle").Value().toString(), QStringLiteral("Élément SABLE"));
    EXPECT_DOUBLE_EQ(rs->Fields("Prix").Value().toDouble(), 12.3456);
    EXPECT_EQ(rs->Fields("Qte").Value().toInt(), 7);
    // fill never sets Actif, so the value comes from the default the source applied when the row
    // was added.
    EXPECT_TRUE(rs->Fields("Actif").Value().toBool()) << "the source's default, as stored there";
    EXPECT_EQ(rs->Fields("Photo").Value().toByteArray(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(rs->Fields("Notes").Value().toString(), QString(300, QLatin1Char('n')));
    EXPECT_EQ(rs->Fields("Famille").Value().toString(), QStringLiteral("FAM"));
    EXPECT_EQ(rs->Fields("Id").Value().toInt(), 3);
    EXPECT_EQ(rs->Fields("Creation").Value().toDateTime(), QDateTime(today, QTime(0, 0)));
    // The date literal puts the month first. It finds the two copied rows and not OLD, which shows
    // that a fixed date is stored as a date that queries can match.
    EXPECT_EQ(valueOf(*db, QStringLiteral("SELECT COUNT(*) FROM Article WHERE Creation = #12/14/2026#")).toInt(), 2);
}

TEST_F(AttachedDatabaseTest, RowsThatNeedAChangeOrBreakACheckAreLeftToTheCaller)
{
    // prepare spoils one side of a fresh pair before the copy, and fixed is what the copy is
    // given. The lambdas reach source and db through the fixture, so they act on the pair in place
    // when they are called.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QList<FixedValue> fixed;
    };
    // Too long for Libelle. It serves once as a stored value and once as a fixed one, since the
    // two reach the target by different ways and both must be caught.
    const QString tooLong(41, QLatin1Char('x'));
    const Case cases[] = {
        {"a field the target lacks",
         [&] { source->TableDefs()[QStringLiteral("Article")].Fields().Delete(QStringLiteral("Notes")); }, {}},
        {"a text longer than the target's field",
         [&] { source->Execute(QStringLiteral("UPDATE Article SET Libelle = '") + tooLong
                               + QStringLiteral("' WHERE Code = 'SABLE'")); },
         {}},
        {"a required key Null", [&] { source->Execute(QStringLiteral("UPDATE Article SET Code = Null WHERE Code = 'SABLE'")); },
         {}},
        {"a code the target holds already", [&] { addArticles({{"SABLE", "Déjà là", nullptr, 2}}); }, {}},
        {"a fixed value too long", [] {}, {{QStringLiteral("Libelle"), tooLong}}},
        {"a fixed key Null", [] {}, {{QStringLiteral("Code"), QVariant()}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New files for each case, numbered from 1, so that no case inherits the change made by
        // the one before.
        fill(++n);
        c.prepare();
        // Counted after prepare, because the duplicate code case adds a row to the target itself:
        // 2 there, 1 in the others.
        const int before = rowCount(*db);
        // Lives for one turn of the loop, so it is gone before fill closes the two databases it
        // refers to.
        AttachedDatabase attached(*db, *source);
        EXPECT_FALSE(attached.appendAll(QStringLiteral("Article"), c.fixed));
        EXPECT_EQ(rowCount(*db), before) << "nothing written";
    }
}

TEST_F(AttachedDatabaseTest, AttachedOutsideTransactionsAndOnlyWhereReadersHoldOffNoWriter)
{
    db->BeginTrans();
    EXPECT_DAO_ERROR(AttachedDatabase(*db, *source), err::OperationNotSupported);
    db->Rollback();
    {
        // The order that is accepted: attach first, then open the transaction and copy within it.
        AttachedDatabase attached(*db, *source);
        db->BeginTrans();
        // Read only: the immediate transaction of the copy leaves the other
        // file's writers free.
        source->Execute(QStringLiteral("UPDATE Article SET Qte = 8 WHERE Code = 'SABLE'"));
        EXPECT_TRUE(attached.appendAll(QStringLiteral("Article")));
        db->CommitTrans();
    }
    EXPECT_EQ(rowCount(*db), 3);
    EXPECT_EQ(valueOf(*source, QStringLiteral("SELECT Qte FROM Article WHERE Code = 'SABLE'")).toInt(), 8);

    // Files created from here on use the rollback journal, where a reader holds off a writer's
    // commit; attaching such a file is refused even with no transaction open.
    const JournalScope rollback(true);
    auto onNetwork = dao::CreateDatabase(dir.filePath(QStringLiteral("Network.mdb")));
    EXPECT_DAO_ERROR(AttachedDatabase(*db, *onNetwork), err::OperationNotSupported);
}
