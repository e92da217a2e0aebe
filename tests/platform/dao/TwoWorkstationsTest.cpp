/*
 * Two processes work on one database file, and the tests check what one meets when the other holds
 * a write transaction, deletes or changes a row being edited, or increments the same field. The
 * fixture's process leads: it sends one command, waits for its answer, then acts, so the steps
 * interleave in a fixed order. The helper keeps its database open between commands, which lets a
 * transaction begun by one command stay pending until a later one commits it.
 */
#include "Fixture.h"
#include "OtherWorkstation.h"
#include "TestLockClock.h"

#include "platform/dao/Journal.h"

#include <QCoreApplication>
#include <QProcess>
#include <iostream>
#include <string>

using namespace dao;

// Another workstation: this test binary started again on the helper below,
// taking one command a line on its input and answering "@@ok" or "@@err N".
namespace {

// Adds one to "Qte" of article A. A lock conflict restarts the whole sequence from Seek, so the
// sum is built on the value read after the wait, not on one read before it.
void increment(Database& database)
{
    auto rs = database.OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    // Waits for the other workstation as the callers' locked access does.
    for (;;) {
        try {
            rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
            rs->Edit();
            rs->Fields("Qte").SetValue(rs->Fields("Qte").Value().toInt() + 1);
            rs->Update();
            return;
        } catch (const runtime::RuntimeError& e) {
            // Only a lock conflict is retried; a changed or deleted row is an error for the
            // caller.
            if (e.number() != err::CouldNotUpdateLocked)
                throw;
        }
    }
}

// Two workstations, each a process.
class TwoWorkstationsTest : public DaoTest {};

} // namespace

TEST(TwoWorkstationsHelperTest, Serve)
{
    const QString path = qEnvironmentVariable(kHelperVariable);
    // In an ordinary run of the binary the variable is unset and this test skips instead of
    // blocking on the input.
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation";
    // The lock error raised in the first process must contain this name.
    SetWorkstationName(QStringLiteral("POSTE2"));
    std::unique_ptr<Database> database = OpenDatabase(path);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command == QLatin1String("quit"))
            break;
        try {
            // All that follows the first space: "delete B" gives "B", "inc" gives an empty text.
            const QString code = command.section(' ', 1);
            if (command == QLatin1String("close")) {
                // Commands that use the database need an "open" after this one.
                database.reset();
            } else if (command == QLatin1String("open")) {
                database = OpenDatabase(path);
            } else if (command == QLatin1String("open network")) {
                // The probe is replaced before opening, so its answer is already in place when
                // OpenDatabase runs.
                SetNetworkFolderProbe([](const QString&) { return true; });
                database = OpenDatabase(path);
            } else if (command == QLatin1String("open local")) {
                SetNetworkFolderProbe([](const QString&) { return false; });
                database = OpenDatabase(path);
            } else if (command == QLatin1String("begin")) {
                database->BeginTrans();
                // Writing the price back unchanged makes the transaction hold a write without
                // altering the data.
                database->Execute(QStringLiteral("UPDATE Article SET Prix = Prix WHERE Code = 'A'"));
            } else if (command == QLatin1String("commit")) {
                database->CommitTrans();
            } else if (command.startsWith(QLatin1String("prix"))) {
                auto rs = database->OpenRecordset(QStringLiteral("SELECT Prix FROM Article WHERE Code = '%1'").arg(code),
                                                  dbOpenSnapshot);
                std::cout << "@@" << rs->Fields(0).Value().toString().toStdString() << std::endl;
                // The value is itself the answer; falling through would add "@@ok" and put later
                // answers one command behind.
                continue;
            } else if (command.startsWith(QLatin1String("insert"))) {
                database->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('%1', 'ajout')").arg(code));
            } else if (command.startsWith(QLatin1String("delete"))) {
                database->Execute(QStringLiteral("DELETE FROM Article WHERE Code = '%1'").arg(code));
            } else if (command.startsWith(QLatin1String("change"))) {
                database->Execute(QStringLiteral("UPDATE Article SET Libelle = 'autre' WHERE Code = '%1'").arg(code));
            } else if (command == QLatin1String("inc")) {
                increment(*database);
            }
            std::cout << "@@ok" << std::endl;
        } catch (const runtime::RuntimeError& e) {
            // An error is an answer too, and the loop goes on to the next command.
            std::cout << "@@err " << e.number() << std::endl;
        }
    }
}

TEST_F(TwoWorkstationsTest, ShareOneDatabase)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}, {"C", "", "F", 3}});
    db->Execute(QStringLiteral("UPDATE Article SET Qte = 0"));
    Workstation other(path);
    // It governs the waits of this process only; the helper keeps its own clock.
    TestLockClock clock;

    // A write transaction held there is a lock conflict here, naming it.
    ASSERT_EQ(other.send("begin"), "ok");
    try {
        // The helper wrote row A, yet a write to row B is refused: the conflict is not limited to
        // the row.
        db->Execute(QStringLiteral("UPDATE Article SET Prix = 9 WHERE Code = 'B'"));
        ADD_FAILURE() << "no lock conflict";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::CouldNotUpdateLocked);
        EXPECT_TRUE(e.description().contains(QStringLiteral("ordinateur 'POSTE2'"))) << e.description().toStdString();
    }
    ASSERT_EQ(other.send("commit"), "ok");

    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    // With optimistic locking the helper can write between Edit and Update, and the conflict shows
    // only at Update.
    rs->SetLockEdits(false);
    rs->Seek(QStringLiteral("="), {QStringLiteral("B")});
    rs->Edit();
    rs->Fields("Prix").SetValue(10);
    ASSERT_EQ(other.send("delete B"), "ok");
    EXPECT_DAO_ERROR(rs->Update(), err::RecordDeleted);
    rs->CancelUpdate();

    rs->Seek(QStringLiteral("="), {QStringLiteral("C")});
    rs->Edit();
    rs->Fields("Prix").SetValue(10);
    ASSERT_EQ(other.send("change C"), "ok");
    // The helper changed "Libelle" and this edit "Prix": different columns of one row still
    // conflict.
    EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
    rs->CancelUpdate();
    rs.reset();

    // Writes in turns: none lost.
    constexpr int rounds = 40;
    for (int i = 0; i < rounds; ++i) {
        increment(*db);
        ASSERT_EQ(other.send("inc"), "ok");
    }
    auto check = db->OpenRecordset(QStringLiteral("SELECT Qte FROM Article WHERE Code = 'A'"), dbOpenSnapshot);
    // Each round adds one on either side, so 40 rounds from 0 give 80; an increment built on a
    // stale value would leave less.
    EXPECT_EQ(check->Fields("Qte").Value().toInt(), 2 * rounds);
}
