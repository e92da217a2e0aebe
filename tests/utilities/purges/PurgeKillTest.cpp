#include "purchasing/batchdocuments/BatchFixture.h"

#include "utilities/purges/BatchRemoval.h"
#include "utilities/purges/PurgeRun.h"

#include "platform/dao/Transaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <algorithm>

#include <csignal>
#include <iostream>
#include <unistd.h>

// A purge killed part-way: this test binary started as another workstation
// that purges the invoices and kills itself while taking out a given one.
namespace {

const char* const kJob = "PURGE_KILL_JOB";
constexpr int kInvoices = 250;
// Every tenth invoice is followed by the next one: it is kept while that
// one exists, and the next one's removal clears its link.
constexpr int kChainEvery = 10;

QString code(int i)
{
    return QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
}

bool isChained(int i)
{
    return i % kChainEvery == 0 && i < kInvoices - 1;
}

// The batch deletion's way, dying right after the writes of the nth
// document it is handed.
class KilledAt : public BatchRemoval {
public:
    KilledAt(dao::Database& db, const QString& type, int nth) : BatchRemoval(db, type), left_(nth) {}
    utilities::RetraitDocument remove(const QString& c) override
    {
        const utilities::RetraitDocument r = BatchRemoval::remove(c);
        if (--left_ == 0)
            ::kill(::getpid(), SIGKILL);
        return r;
    }

private:
    int left_;
};

utilities::DemandePurge invoicesUpTo2025()
{
    utilities::DemandePurge d;
    d.limite = QDate(2025, 12, 31);
    d.genres[static_cast<std::size_t>(utilities::GenrePurge::Factures)].coche = true;
    return d;
}

class PurgeKillTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        dao::Transaction t(*base);
        for (int i = 0; i < kInvoices; ++i) {
            const QString suivante = isChained(i) ? code(i + 1) : QString();
            const QString precedente = i > 0 && isChained(i - 1) ? code(i - 1) : QString();
            base->Execute(QStringLiteral("INSERT INTO Facture (Code, [Date], CodeClient, TotalTTC, facsuiv, FacPrec, "
                                         "NumOrdre) VALUES ('%1', #06/01/2025#, 'DUPONT', 120, '%2', '%3', %4)")
                              .arg(code(i), suivante, precedente)
                              .arg(precedente.isEmpty() ? 1 : 2));
            base->Execute(QStringLiteral("INSERT INTO FactureLigne (Code, NumLig, Type) VALUES ('%1', 1, 'F')")
                              .arg(code(i)));
            base->Execute(QStringLiteral("INSERT INTO FacturePoste (Code, NumLig) VALUES ('%1', 1)").arg(code(i)));
            base->Execute(QStringLiteral("INSERT INTO FinancEcheancier (TypeDoc, NumeroDoc, NLigne, MontantEcheance, "
                                         "Ech_MontantRegle) VALUES ('FC', '%1', 1, 120, 120)")
                              .arg(code(i)));
        }
        t.Commit();
    }

    // Another workstation purges and dies while taking out the nth invoice.
    void killedAt(int nth)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kJob), QStringLiteral("%1|%2|%3").arg(nth).arg(base->Name(), dir.path() + '/'));
        p.setProcessEnvironment(env);
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--gtest_filter=PurgeKillJobTest.Run")});
        p.start();
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardOutput().toStdString();
    }

    int rowsOf(const QString& table, const QString& where) { return count("SELECT COUNT(*) FROM " + table + " WHERE " + where); }

    // Every invoice whole or gone, its link to a gone one cleared; the
    // number gone.
    int checkWholeOrGone()
    {
        int gone = 0;
        for (int i = 0; i < kInvoices; ++i) {
            const QString where = QStringLiteral("Code = '%1'").arg(code(i));
            const int there = rowsOf("Facture", where);
            EXPECT_EQ(rowsOf("FactureLigne", where), there) << code(i).toStdString();
            EXPECT_EQ(rowsOf("FacturePoste", where), there) << code(i).toStdString();
            EXPECT_EQ(rowsOf("FinancEcheancier", QStringLiteral("NumeroDoc = '%1'").arg(code(i))), there)
                << code(i).toStdString();
            if (there && isChained(i)) {
                const bool nextThere = rowsOf("Facture", QStringLiteral("Code = '%1'").arg(code(i + 1))) == 1;
                EXPECT_EQ(value("SELECT facsuiv FROM Facture WHERE " + where).toString(),
                          nextThere ? code(i + 1) : QString())
                    << code(i).toStdString();
            }
            gone += 1 - there;
        }
        return gone;
    }
};

} // namespace

TEST(PurgeKillJobTest, Run)
{
    const QString text = qEnvironmentVariable(kJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    modal::ScopedResponder<messages::MessageRequest> silent{[](const messages::MessageRequest&) { return 1; }};
    auto db = OuvreBase({text.section(QLatin1Char('|'), 1, 1)});
    setCompanyDatabase(db);
    TaskFileContext context;
    context.directory = text.section(QLatin1Char('|'), 2);
    ScopedTaskContext use(context);
    ASSERT_TRUE(InscritUtilisateur(26));
    DefinitDossierTaches(QStringLiteral("SOC01"));
    ASSERT_TRUE(security::AjouteTravail(-1));
    const int nth = text.section(QLatin1Char('|'), 0, 0).toInt();
    utilities::installeRetraitDocument([nth](dao::Database& base, const QString& type) {
        return std::make_unique<KilledAt>(base, type, nth);
    });
    utilities::LancePurges(*db, invoicesUpTo2025());
    std::cout << "@@finished" << std::endl;
}

// Killed inside the first batch, on the last document of a batch before its
// commit, on the first one after it, and in the next batch: every invoice
// is whole or gone with its lines, footer, schedule and the link of the one
// before it, and exactly the batches committed before the kill are gone.
// The workstation started again purges the rest.
TEST_F(PurgeKillTest, AKilledPurgeLeavesWholeBatchesAndTheRunAgainEndsIt)
{
    // The invoices a run takes out before it is handed the nth: all but
    // those kept for the invoice after them.
    const auto takenOutBefore = [this](int nth) {
        QSet<int> there;
        for (int i = 0; i < kInvoices; ++i)
            if (rowsOf("Facture", QStringLiteral("Code = '%1'").arg(code(i))) == 1)
                there << i;
        QList<int> order = there.values();
        std::sort(order.begin(), order.end());
        int taken = 0;
        for (int k = 0; k < nth - 1; ++k)
            taken += isChained(order.at(k)) && there.contains(order.at(k) + 1) ? 0 : 1;
        return taken;
    };
    int gone = 0;
    // The 100th invoice taken out is the 112th handed over: 12 are kept.
    for (const int nth : {1, 112, 113, 130}) {
        SCOPED_TRACE(nth);
        const int expected = gone + takenOutBefore(nth) / utilities::kDocumentsPerBatch * utilities::kDocumentsPerBatch;
        killedAt(nth);
        gone = checkWholeOrGone();
        EXPECT_EQ(gone, expected);
        // The killed workstation's entries stay in the task file until it
        // comes back: it clears them as it opens the company again.
        TaskFileContext again;
        again.directory = dir.path() + QLatin1Char('/');
        ScopedTaskContext use(again);
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        EffaceTachesPoste();
        FermeFichierTaches();
    }
    EXPECT_EQ(gone, 200);

    TaskFileContext again;
    again.directory = dir.path() + QLatin1Char('/');
    {
        ScopedTaskContext use(again);
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        EffaceTachesPoste();
        installBatchRemoval();
        // Run twice: the first leaves the invoices chained to one it purges.
        for (int run = 0; run < 2; ++run) {
            const utilities::BilanPurge bilan = utilities::LancePurges(*base, invoicesUpTo2025());
            EXPECT_FALSE(bilan.interrompue);
        }
        FermeFichierTaches();
    }
    utilities::installeRetraitDocument({});
    EXPECT_EQ(checkWholeOrGone(), kInvoices);
}
