#include "Fixture.h"

#include "platform/dao/Sqlite.h"

#include <QFile>

using namespace dao;

namespace {

int numberOf(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Whatever the kind of busy state, it is the engine's lock conflict, which
// the table writes wait out: WAL's lock race lost too often included.
TEST(ResultCodesTest, EveryBusyKindIsALockConflict)
{
    for (const int rc : {SQLITE_BUSY, SQLITE_BUSY_SNAPSHOT, SQLITE_BUSY_RECOVERY, SQLITE_BUSY_TIMEOUT, SQLITE_LOCKED,
                         SQLITE_LOCKED_SHAREDCACHE, SQLITE_PROTOCOL}) {
        SCOPED_TRACE(rc);
        EXPECT_TRUE(detail::isBusy(rc));
        EXPECT_EQ(numberOf([rc] { detail::raiseSqlite(nullptr, rc, QStringLiteral("POSTE2")); }),
                  err::CouldNotUpdateLocked);
    }
    EXPECT_FALSE(detail::isBusy(SQLITE_CONSTRAINT_UNIQUE));
    EXPECT_FALSE(detail::isBusy(SQLITE_IOERR));
}

// Only a key met twice is a duplicate (which callers take for another
// workstation's record saved first); a file's rule of another kind is
// reported in its own words.
using ResultCodesDaoTest = DaoTest;

TEST_F(ResultCodesDaoTest, OnlyAKeyMetTwiceIsADuplicate)
{
    {
        // A file with rules the layer never makes, as another program could leave it.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other,
                               "CREATE TABLE Regle (Code TEXT PRIMARY KEY, Qte INTEGER NOT NULL CHECK (Qte > 0));"
                               "CREATE UNIQUE INDEX RegleQte ON Regle (Qte);"
                               "INSERT INTO Regle VALUES ('A', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const struct {
        const char* values;
        int expected;
    } cases[] = {
        {"('A', 2)", err::DuplicateKey},
        {"('B', 1)", err::DuplicateKey},
        {"('C', Null)", err::NullNotAllowed},
        {"('D', 0)", err::SyntaxError},
        {"('E', 5)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        EXPECT_EQ(numberOf([&] { db->Execute(QStringLiteral("INSERT INTO Regle (Code, Qte) VALUES ") + c.values); }),
                  c.expected);
    }
    try {
        db->Execute(QStringLiteral("INSERT INTO Regle (Code, Qte) VALUES ('F', -1)"));
        ADD_FAILURE() << "the check let a quantity of -1 in";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("CHECK constraint failed"))) << e.description().toStdString();
    }
}
