#include "Fixture.h"
#include "OtherWorkstation.h"

#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;

// A list read under a snapshot (one action of the list window) holds the
// file no longer than the snapshot: another workstation's commit, which
// waits for no one here, then goes through at once, and the rows read next
// show it.
namespace {

class ReadersUnderSnapshotTest : public DaoTest {
protected:
    int commitElsewhere() const
    {
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &other);
        const int rc = sqlite3_exec(other, "UPDATE Article SET Qte = Qte + 1", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return rc;
    }
};

} // namespace

TEST_F(ReadersUnderSnapshotTest, AListLetsGoOfItsReadWithTheSnapshot)
{
    for (int i = 0; i < 200; ++i)
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('B%1', 1)").arg(i, 3, 10, QChar('0')));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Qte FROM Article ORDER BY Code"), dbOpenDynaset);
    for (int action = 0; action < 2; ++action) {
        SCOPED_TRACE(action);
        {
            const ReadSnapshot once(db.get());
            // Past the rows read ahead at the opening: the statement runs.
            for (int i = 0; i < 40; ++i)
                rs->MoveNext();
            if (journalOf(path) == 1) {
                EXPECT_EQ(commitElsewhere(), SQLITE_BUSY) << "the snapshot holds the read while it lives";
            }
        }
        EXPECT_EQ(commitElsewhere(), SQLITE_OK) << "nothing is held once the snapshot went";
    }
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B080"));
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B199"));
    EXPECT_EQ(rs->Fields("Qte").Value().toInt(), 3) << "rows not read yet show both commits";
}
