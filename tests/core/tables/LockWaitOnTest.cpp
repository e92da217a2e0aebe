#include "TablesFixture.h"

#include "platform/dao/Errors.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"
#include "support/StartTogether.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <functional>
#include <iostream>

// A save that runs outside the locked table writes, held off by another
// workstation's transaction (a process of its own) for longer than the
// database layer's wait of seconds.
namespace {

const char* const kHolderVariable = "LOCK_HOLDER_DB";
// Set: the holder's transaction is a large import, whose pages no longer fit
// its cache and go to the file before its commit.
const char* const kImportVariable = "LOCK_HOLDER_IMPORT";
constexpr int kImportedRows = 1000;
const QString kQuestion = QStringLiteral("Temps de réponse anormalement élevé");

// The database layer's waits on a clock that moves only when they pause.
class LayerClock : public dao::LockWaitClock {
public:
    LayerClock() { dao::SetLockWaitClock(this); }
    ~LayerClock() override { dao::SetLockWaitClock(nullptr); }
    qint64 nowMs() override { return now; }
    void sleep(int ms) override { now += ms; }
    qint64 now = 0;
};

// The other workstation, holding its transaction until told to commit.
class Holder {
public:
    explicit Holder(const QString& path, bool import = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), path);
        if (import)
            env.insert(QString::fromLatin1(kImportVariable), QStringLiteral("1"));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LockWaitOnHolderTest.Holds")});
        for (;;) {
            while (process_.canReadLine())
                if (process_.readLine().trimmed() == "ready")
                    return;
            if (!process_.waitForReadyRead(60000))
                return;
        }
    }
    ~Holder() { commit(); }
    void commit()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("go\n");
        process_.closeWriteChannel();
        process_.waitForFinished(60000);
    }

private:
    QProcess process_;
};

using Save = std::function<void(dao::Database&)>;

} // namespace

TEST(LockWaitOnHolderTest, Holds)
{
    const QString path = qEnvironmentVariable(kHolderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    dao::SetWorkstationName(QStringLiteral("POSTE2"));
    auto db = OuvreBase({path});
    // A small cache: the import's pages go to the file long before its end.
    const dao::OnePassCache cache(*db, 8);
    db->BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('P2', 'chez POSTE2')"));
    if (qEnvironmentVariableIsSet(kImportVariable))
        for (int i = 0; i < kImportedRows; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('I%1', 'importé par POSTE2 ligne %1')").arg(i));
    readyThenWaitForGo();
    db->CommitTrans();
    FermeBase(db);
}

// Past the layer's wait the state text shows and, once two minutes have
// gone, the question of the locked writes names the workstation. "Attendre"
// waits on and the save goes through once the other workstation commits;
// "Interrompre" says the work stops, and the save fails with the conflict
// its caller handles, nothing of it in the file.
using LockWaitOnTablesTest = TablesTest;

TEST_F(LockWaitOnTablesTest, ASaveHeldOffBeyondTheLayersWaitAsksWhetherToWaitOn)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("avant"));
    const Save saves[] = {
        [](dao::Database& db) {
            dao::Transaction t(db);
            db.Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C2', 'ajout')"));
            db.Execute(QStringLiteral("UPDATE Client SET Nom = 'ici' WHERE Code = 'C1'"));
            t.Commit();
        },
        [](dao::Database& db) {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Code, Nom FROM Client WHERE Code = 'C1'"), dao::dbOpenDynaset);
            rs->SetLockEdits(false);
            rs->Edit();
            rs->Fields("Nom").SetValue(QStringLiteral("ici"));
            rs->Update();
        },
    };
    LayerClock layerClock;
    for (const Save& save : saves) {
        for (const int answer : {1, 2}) {
            SCOPED_TRACE(answer == 1 ? "Attendre" : "Interrompre");
            mine->Execute(QStringLiteral("DELETE FROM Client WHERE Code <> 'C1'"));
            mine->Execute(QStringLiteral("UPDATE Client SET Nom = 'avant'"));
            panel.text.clear();
            panel.history.clear();
            Holder other(path);
            QStringList texts;
            const modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& r) {
                texts << r.text();
                if (r.text().contains(kQuestion) && answer == 1)
                    other.commit();
                return answer;
            });
            const qint64 before = clock.now;
            if (answer == 1) {
                save(*mine);
            } else {
                try {
                    save(*mine);
                    ADD_FAILURE() << "saved past the other workstation's transaction";
                } catch (const runtime::RuntimeError& e) {
                    EXPECT_EQ(e.number(), dao::err::CouldNotUpdateLocked);
                }
                other.commit();
            }
            EXPECT_GE(clock.now - before, tables::kAskAfterMs);
            EXPECT_TRUE(panel.history.contains(QStringLiteral("Transaction en cours, veuillez patienter ... ")));
            ASSERT_GE(texts.size(), 1);
            EXPECT_TRUE(texts[0].contains(kQuestion)) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QStringLiteral("par le poste POSTE2."))) << texts[0].toStdString();
            if (answer == 2) {
                ASSERT_EQ(texts.size(), 2);
                EXPECT_TRUE(texts[1].contains(QStringLiteral("Le traitement va être interrompu."))) << texts[1].toStdString();
            } else {
                EXPECT_EQ(texts.size(), 1);
            }
            EXPECT_EQ(nameOf(QStringLiteral("C1")), answer == 1 ? QStringLiteral("ici") : QStringLiteral("avant"));
            EXPECT_EQ(nameOf(QStringLiteral("C2")), answer == 1 && &save == &saves[0] ? QStringLiteral("ajout") : QString());
            EXPECT_EQ(nameOf(QStringLiteral("P2")), QStringLiteral("chez POSTE2"));
        }
    }
}


// A large import on another workstation holds the file for as long as it
// runs where readers wait for writers (the rollback journal): a read kept
// waiting past the layer's seconds waits on as a save does, the state text
// shown, then the question after two minutes. "Attendre" reads everything
// once the import is committed; "Interrompre" stops the read with the
// conflict, after the message. In WAL the read goes on at once, without the
// import.
TEST_F(LockWaitOnTablesTest, AReadHeldOffByALongImportAsksWhetherToWaitOn)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("avant"));
    setCompanyDatabase(mine);
    struct Read {
        const char* name;
        std::function<int()> count; // the clients read
    };
    const Read reads[] = {
        {"table seek",
         [&] {
             auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
             rs->SetIndex(QStringLiteral("PrimaryKey"));
             return ChercheCle(rs.get(), QStringLiteral(">="), {QStringLiteral("C")}) ? 1 : 0;
         }},
        {"list query",
         [&] {
             auto rs = mine->OpenRecordset(QStringLiteral("SELECT Code FROM Client ORDER BY Code"), dao::dbOpenSnapshot);
             rs->MoveLast();
             return rs->RecordCount();
         }},
        {"count", [] {
             QString table = QStringLiteral("Client");
             return int(CompteEnregistrements(table));
         }},
    };
    const int expectedWaited[] = {1, 2 + kImportedRows, 2 + kImportedRows};
    // Readers wait for writers where the file is on the rollback journal.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const bool readersWait = file.read(20).at(18) == 1;
    file.close();
    LayerClock layerClock;
    for (std::size_t r = 0; r < std::size(reads); ++r) {
        for (const int answer : {1, 2}) {
            SCOPED_TRACE(std::string(reads[r].name) + (answer == 1 ? " Attendre" : " Interrompre"));
            mine->Execute(QStringLiteral("DELETE FROM Client WHERE Code <> 'C1'"));
            panel.text.clear();
            panel.history.clear();
            Holder other(path, true);
            QStringList texts;
            const modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& m) {
                texts << m.text();
                if (m.text().contains(kQuestion) && answer == 1)
                    other.commit();
                return answer;
            });
            const qint64 before = clock.now;
            int read = -1;
            bool failed = false;
            try {
                read = reads[r].count();
            } catch (const runtime::RuntimeError& e) {
                failed = true;
                EXPECT_EQ(e.number(), dao::err::CouldNotUpdateLocked);
            }
            if (!readersWait) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(read, 1);
                EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
                continue;
            }
            EXPECT_GE(clock.now - before, tables::kAskAfterMs);
            EXPECT_TRUE(panel.history.contains(QStringLiteral("Transaction en cours, veuillez patienter ... ")));
            ASSERT_GE(texts.size(), 1);
            EXPECT_TRUE(texts[0].contains(kQuestion)) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QStringLiteral("par le poste POSTE2."))) << texts[0].toStdString();
            if (answer == 1) {
                EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();
                EXPECT_FALSE(failed);
                EXPECT_EQ(read, expectedWaited[r]);
            } else {
                ASSERT_GE(texts.size(), 2);
                EXPECT_TRUE(texts[1].contains(QStringLiteral("Le traitement va être interrompu."))) << texts[1].toStdString();
                // The seek reports through the error handler, the count as empty.
                EXPECT_TRUE(failed || read == 0);
                other.commit();
            }
        }
    }
}
