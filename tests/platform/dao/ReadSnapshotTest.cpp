#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"

#include <array>
#include <functional>

using namespace dao;

// A form reads its record under one snapshot, while another workstation
// goes on writing: what it reads is the file as it was when the snapshot
// began, what it writes never starts from that past, and once the snapshot
// goes it sees everything the others did.
namespace {

class ReadSnapshotTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Qte) VALUES ('A', 'Vis', 1)"));
    }

    // Another workstation's write, its connection closed once done (a
    // workspace transaction spans every database open in the process).
    void elsewhere(const QString& sql) const { OpenDatabase(path)->Execute(sql); }

    int qte(Database& database) const
    {
        auto rs = database.OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                                     {QStringLiteral("A")});
        return rs->Fields("Qte").Value().toInt();
    }

    // The columns a table record set, a forward read and a dynaset give.
    std::array<int, 3> columns() const
    {
        int read = 0;
        ReadRows(*db, QStringLiteral("SELECT * FROM Article"), [&](const RowReader& row) { read = row.Count(); });
        return {db->OpenRecordset(QStringLiteral("Article"), dbOpenTable)->Fields().Count(), read,
                db->OpenRecordset(QStringLiteral("SELECT * FROM Article"), dbOpenDynaset)->Fields().Count()};
    }

    static std::array<int, 3> oneMore(std::array<int, 3> counts)
    {
        for (int& n : counts)
            ++n;
        return counts;
    }

    void addFieldElsewhere() const
    {
        auto other = OpenDatabase(path);
        TableDef td = other->TableDefs()[QStringLiteral("Article")];
        td.Fields().Append(td.CreateField(QStringLiteral("Remise"), dbDouble));
    }
};

} // namespace

TEST_F(ReadSnapshotTest, ReadsHoldToTheSnapshotAndSeeOtherCommitsOnceItGoes)
{
    {
        const ReadSnapshot once(db.get());
        EXPECT_EQ(qte(*db), 1);
        elsewhere(QStringLiteral("UPDATE Article SET Qte = 2"));
        EXPECT_EQ(qte(*db), 1) << "a record read in two parts must not mix two states of the file";
    }
    EXPECT_EQ(qte(*db), 2);
    {
        const ReadSnapshot again(db.get());
        EXPECT_EQ(qte(*db), 2) << "the next snapshot starts from the file as it now is";
    }
}

// Another workstation adds a field between two openings of a form: the
// second opening reads it, in a table record set and in a forward read
// whose statement was kept from the first.
TEST_F(ReadSnapshotTest, AFieldAddedOnAnotherWorkstationShowsAtTheNextSnapshot)
{
    std::array<int, 3> before{};
    {
        const ReadSnapshot once(db.get());
        before = columns();
        addFieldElsewhere();
        EXPECT_EQ(columns(), before);
    }
    {
        const ReadSnapshot next(db.get());
        EXPECT_EQ(columns(), oneMore(before));
        auto rs = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                                {QStringLiteral("A")});
        EXPECT_TRUE(rs->Fields().Contains(QStringLiteral("Remise")));
    }
}

// Each write starts after another workstation committed since the snapshot
// began: it goes through, on the file as it now is, and the other
// workstation's change stays.
TEST_F(ReadSnapshotTest, AWriteUnderAStaleSnapshotGoesThroughWithoutLosingTheOtherChange)
{
    struct Case {
        const char* name;
        std::function<void(Database&)> write;
    };
    const Case cases[] = {
        {"statement", [](Database& d) { d.Execute(QStringLiteral("UPDATE Article SET Libelle = 'Clou'")); }},
        {"database guard",
         [](Database& d) {
             Transaction tx(d);
             d.Execute(QStringLiteral("UPDATE Article SET Libelle = 'Clou'"));
             d.Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('B')"));
             tx.Commit();
         }},
        {"workspace guard",
         [](Database& d) {
             WorkspaceTransaction tx;
             d.Execute(QStringLiteral("UPDATE Article SET Libelle = 'Clou'"));
             tx.Commit();
         }},
        {"new record",
         [](Database& d) {
             auto rs = d.OpenRecordset(QStringLiteral("Article"), dbOpenTable);
             rs->AddNew();
             rs->Fields("Code").SetValue(QStringLiteral("B"));
             rs->Update();
         }},
        {"locked edit",
         [](Database& d) {
             auto rs = d.OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                                   {QStringLiteral("A")});
             rs->Edit();
             rs->Fields("Libelle").SetValue(QStringLiteral("Clou"));
             rs->Update();
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->Execute(QStringLiteral("DELETE FROM Article WHERE Code <> 'A'"));
        const ReadSnapshot once(db.get());
        EXPECT_EQ(qte(*db), 1 + round);
        elsewhere(QStringLiteral("UPDATE Article SET Qte = Qte + 1"));
        ++round;
        try {
            c.write(*db);
        } catch (const runtime::RuntimeError& e) {
            ADD_FAILURE() << e.number() << " " << e.description().toStdString();
        }
        EXPECT_EQ(qte(*OpenDatabase(path)), 1 + round);
        EXPECT_EQ(qte(*db), 1 + round);
    }
}

// A record read under the snapshot and changed since on another workstation
// is reported changed at its update, never written over.
TEST_F(ReadSnapshotTest, AnEditReadUnderAStaleSnapshotReportsTheOtherChange)
{
    const ReadSnapshot once(db.get());
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable, 0, dbOptimistic);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
    rs->Edit();
    elsewhere(QStringLiteral("UPDATE Article SET Qte = 7"));
    rs->Fields("Qte").SetValue(2);
    EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
    EXPECT_EQ(qte(*OpenDatabase(path)), 7);
}
TEST_F(ReadSnapshotTest, AFieldAddedOnAnotherWorkstationShowsAtTheNextReadWithoutASnapshot)
{
    const std::array<int, 3> before = columns();
    addFieldElsewhere();
    EXPECT_EQ(columns(), oneMore(before));
}
