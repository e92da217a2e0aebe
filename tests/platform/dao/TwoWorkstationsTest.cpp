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
            if (e.number() != err::CouldNotUpdateLocked)
                throw;
        }
    }
}

// Two workstations, each a process.
class TwoWorkstationsTest : public DaoTest {};

} // namespace

TEST(TwoWorkstationsHelper, Serve)
{
    const QString path = qEnvironmentVariable(kHelperVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation";
    SetWorkstationName(QStringLiteral("POSTE2"));
    std::unique_ptr<Database> database = OpenDatabase(path);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command == QLatin1String("quit"))
            break;
        try {
            const QString code = command.section(' ', 1);
            if (command == QLatin1String("close")) {
                database.reset();
            } else if (command == QLatin1String("open")) {
                database = OpenDatabase(path);
            } else if (command == QLatin1String("open network")) {
                SetNetworkFolderProbe([](const QString&) { return true; });
                database = OpenDatabase(path);
            } else if (command == QLatin1String("begin")) {
                database->BeginTrans();
                database->Execute(QStringLiteral("UPDATE Article SET Prix = Prix WHERE Code = 'A'"));
            } else if (command == QLatin1String("commit")) {
                database->CommitTrans();
            } else if (command.startsWith(QLatin1String("delete"))) {
                database->Execute(QStringLiteral("DELETE FROM Article WHERE Code = '%1'").arg(code));
            } else if (command.startsWith(QLatin1String("change"))) {
                database->Execute(QStringLiteral("UPDATE Article SET Libelle = 'autre' WHERE Code = '%1'").arg(code));
            } else if (command == QLatin1String("inc")) {
                increment(*database);
            }
            std::cout << "@@ok" << std::endl;
        } catch (const runtime::RuntimeError& e) {
            std::cout << "@@err " << e.number() << std::endl;
        }
    }
}

TEST_F(TwoWorkstationsTest, ShareOneDatabase)
{
    addArticles({{"A", "", "F", 1}, {"B", "", "F", 2}, {"C", "", "F", 3}});
    db->Execute(QStringLiteral("UPDATE Article SET Qte = 0"));
    Workstation other(path);
    TestLockClock clock;

    // A write transaction held there is a lock conflict here, naming it.
    ASSERT_EQ(other.send("begin"), "ok");
    try {
        db->Execute(QStringLiteral("UPDATE Article SET Prix = 9 WHERE Code = 'B'"));
        ADD_FAILURE() << "no lock conflict";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::CouldNotUpdateLocked);
        EXPECT_TRUE(e.description().contains(QStringLiteral("ordinateur 'POSTE2'"))) << e.description().toStdString();
    }
    ASSERT_EQ(other.send("commit"), "ok");

    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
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
    EXPECT_EQ(check->Fields("Qte").Value().toInt(), 2 * rounds);
}

// A conflict reported once stays one: Update again never writes the edit
// over the other workstation's change. A new Edit starts from the row as it
// is then.
TEST_F(DaoTest, UpdateAfterReportedConflictNeverOverwritesThatChange)
{
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}, {"C", "c", "F", 3}});
    auto other = OpenDatabase(path);
    int kind = 0;
    // Each pass of the loop writes texts of its own.
    auto change = [&](const char* code, const char* libelle) {
        other->Execute(QStringLiteral("UPDATE Article SET Libelle = '%1%2' WHERE Code = '%3'")
                           .arg(QLatin1String(libelle)).arg(kind).arg(QLatin1String(code)));
    };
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
        rs->SetLockEdits(false);
        auto editPrice = [&](const char* code, double price) {
            rs->FindFirst(QStringLiteral("Code = '%1'").arg(QLatin1String(code)));
            ASSERT_FALSE(rs->NoMatch());
            rs->Edit();
            rs->Fields("Prix").SetValue(price);
        };

        auto priceThere = [&](const char* code) { return seenThere(code).section(QLatin1Char('|'), 1); };
        const QString priceA = priceThere("A");
        const QString priceB = priceThere("B");
        editPrice("A", 10 + kind);
        change("A", "autre A");
        EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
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
        EXPECT_EQ(seenThere("B"), QStringLiteral("b2%1|21").arg(kind));

        if (kind == dbOpenTable) {
            editPrice("C", 30);
            change("C", "c1");
            EXPECT_DAO_ERROR(rs->Update(), err::DataChanged);
            other->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'C'"));
            EXPECT_DAO_ERROR(rs->Update(), err::RecordDeleted);
            rs->CancelUpdate();
        }
    }
}
