#include "TablesFixture.h"

#include "platform/dao/Errors.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"
#include "support/StartTogether.h"

#include <QCoreApplication>
#include <QProcess>

#include <functional>
#include <iostream>

// A save that runs outside the locked table writes, held off by another
// workstation's transaction (a process of its own) for longer than the
// database layer's wait of seconds.
namespace {

const char* const kHolderVariable = "LOCK_HOLDER_DB";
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
    explicit Holder(const QString& path)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), path);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LockHolder.Holds")});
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

TEST(LockHolder, Holds)
{
    const QString path = qEnvironmentVariable(kHolderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    dao::SetWorkstationName(QStringLiteral("POSTE2"));
    auto db = OuvreBase({path});
    db->BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('P2', 'chez POSTE2')"));
    readyThenWaitForGo();
    db->CommitTrans();
    FermeBase(db);
}

// Past the layer's wait the state text shows and, once two minutes have
// gone, the question of the locked writes names the workstation. "Attendre"
// waits on and the save goes through once the other workstation commits;
// "Interrompre" says the work stops, and the save fails with the conflict
// its caller handles, nothing of it in the file.
TEST_F(TablesTest, ASaveHeldOffBeyondTheLayersWaitAsksWhetherToWaitOn)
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

