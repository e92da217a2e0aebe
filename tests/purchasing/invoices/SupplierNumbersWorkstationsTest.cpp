/*
 * Checks that codes stay unique and without gaps when several processes create invoices and orders
 * in one database. The parent test starts its own binary several times, passing each child its job
 * in an environment variable; the child runs a single test that creates documents and prints one
 * marked line of counts. The parent adds those lines up and compares them with the rows it reads
 * itself. A second test replays the clash of codes inside one process, where the order of saves is
 * fixed.
 */
#include "InvoiceFixture.h"

#include "core/tables/LockedWrite.h"
#include "purchasing/orders/CommandeFournisseur.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <iostream>
#include <vector>

// Workstations creating supplier invoices and orders at once on one company
// folder, each under the code the window proposes: this test binary started
// again as each of them, with its own connection.
namespace {

// Holds rounds, seconds, worker number and folder, separated by spaces. The folder comes last
// because it may contain spaces itself.
const char* const kJob = "SUPPLIER_NUMBERS_JOB";

// A false success is a save that reported success although the row under its code carries another
// name or is not there; it is counted in saved too.
struct StationRun {
    int saved = 0;
    int refused = 0;
    int falseSuccesses = 0;
    QStringList messages;
};

void addUp(StationRun& total, const StationRun& r)
{
    total.saved += r.saved;
    total.refused += r.refused;
    total.falseSuccesses += r.falseSuccesses;
    total.messages << r.messages;
}

// Gives an empty string when no row has the code. The names written are never empty, so a missing
// row also counts as a mismatch.
QString infoOf(dao::Database& db, const QString& table, const QString& code)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Info FROM %1 WHERE Code = '%2'").arg(table, code),
                               dao::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

// One invoice and one order a round, each marked with a name of its own so
// that the saved row tells whether it is really this workstation's.
StationRun createDocuments(const QString& folder, int worker, int rounds, qint64 seconds)
{
    // A child process shares no memory with the fixture, so the connection, the settings and the
    // VAT list are set up again here.
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    ChargeParametresSociete();
    documentSettings().DossierEuro = true;
    setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
    tables::setRetryPause(0.005);
    StationRun run;
    MessageRecorder m;
    QElapsedTimer clock;
    clock.start();
    // With seconds above 0 the clock decides, otherwise the number of rounds. The clock is read
    // between rounds only, so a round once begun is finished.
    for (int i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < rounds; ++i) {
        const QString name = QStringLiteral("POSTE %1-%2").arg(worker).arg(i);
        // Declared outside the try so that the handler can say which step failed. An error in the
        // invoice part skips the order of that round; the loop then goes on with the next round.
        QString step;
        try {
        step = QStringLiteral("facture");
        purchasing::FactureFournisseur facture(*db);
        step = QStringLiteral("facture.charge");
        facture.ChargeFacture(QString());
        facture.entete.CodeFou = QStringLiteral("DUPONT");
        facture.entete.ModeReg = QStringLiteral("30J");
        facture.entete.Info = name;
        step = QStringLiteral("facture.ligne");
        facture.ChargeElement(0, QStringLiteral("CIMENT"));
        facture.ValideCellule(0, purchasing::ColonneFacture::Quantite, 2);
        step = QStringLiteral("facture.enregistre");
        if (facture.Enregistre(true) == purchasing::EnregistrementFacture::Enregistre) {
            ++run.saved;
            // The code is read after the save, because the save may have replaced the one
            // proposed.
            if (infoOf(*db, QStringLiteral("FactureFour"), facture.entete.Code) != name)
                ++run.falseSuccesses;
        } else {
            ++run.refused;
        }

        step = QStringLiteral("commande");
        purchasing::CommandeFournisseur commande(*db);
        commande.modeTarif = QStringLiteral("00");
        step = QStringLiteral("commande.charge");
        commande.ChargeCommande(QString());
        commande.entete.CodeFou = QStringLiteral("DUPONT");
        commande.entete.Info = name;
        step = QStringLiteral("commande.ligne");
        commande.EntreLigne(0);
        commande.ValideReference(QStringLiteral("CIMENT"));
        // The quantity is the worker's number, so a line mixed up with another workstation's shows
        // in the quantities compared at the end.
        commande.ValideCellule(purchasing::Colonne::Quantite, worker);
        commande.RangeLigne();
        step = QStringLiteral("commande.enregistre");
        if (commande.EnregistreCommande(true) == purchasing::Enregistrement::Enregistre) {
            ++run.saved;
            if (infoOf(*db, QStringLiteral("CmdFou"), commande.entete.Code) != name)
                ++run.falseSuccesses;
        } else {
            ++run.refused;
        }
        } catch (const runtime::RuntimeError& e) {
            run.messages << QStringLiteral("%1: error %2 %3").arg(step).arg(e.number()).arg(e.description());
        }
    }
    // The one message a save may show: the number finally given, when
    // another workstation took the one proposed.
    for (const QString& text : std::as_const(m.texts))
        if (!text.contains(QStringLiteral("a été attribué entre-temps sur un autre poste")))
            run.messages << text;
    // The global pointer is cleared before the connection it refers to is closed.
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return run;
}

// Codes that are not 1, 2, 3 ... in the table.
int outOfSequence(dao::Database& db, const QString& table, int& rows)
{
    // Codes are padded with zeros to eight digits, so sorting them as text also sorts them as
    // numbers.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Code FROM %1 ORDER BY Code").arg(table), dao::dbOpenSnapshot);
    int n = 0;
    int gaps = 0;
    // The expected number advances with each row, found or not: 1, 3, 4 counts two, because every
    // row after the hole is off. Zero therefore means exactly 1 to n, with no hole and no
    // duplicate.
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Fields(0).Value().toString() != QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')))
            ++gaps;
    rows = n;
    return gaps;
}

class SupplierNumbersWorkstationsTest : public InvoiceTest {
protected:
    SupplierNumbersWorkstationsTest() : InvoiceTest({"CmdFouSuiv", "Suivi"}) {}

    StationRun runWorkstations(int workers, int rounds, qint64 seconds)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        // All processes are started before any is waited for, so that they really work at the same
        // time.
        for (int w = 1; w <= workers; ++w) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kJob),
                       QStringLiteral("%1 %2 %3 %4").arg(rounds).arg(seconds).arg(w).arg(dir.path()));
            p->setProcessEnvironment(env);
            p->setProgram(QCoreApplication::applicationFilePath());
            // The filter limits the child to the job test; without it the child would run this
            // test too and start children of its own.
            p->setArguments({QStringLiteral("--gtest_filter=SupplierNumbersWorkstationsJobTest.Run")});
            p->start();
            processes.push_back(std::move(p));
        }
        StationRun total;
        for (auto& p : processes) {
            // Four minutes on top of the timed part, for starting up and for waiting on each
            // other's locks.
            p->waitForFinished(seconds * 1000 + 240000);
            bool reported = false;
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                // The child's output also holds the test framework's own lines; only the marked
                // one is the report.
                if (!line.startsWith("@@"))
                    continue;
                const QStringList parts = QString::fromUtf8(line.mid(2)).split(QLatin1Char('|'));
                addUp(total, {parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt(), parts.mid(3)});
                reported = true;
            }
            // A child that crashed or ran out of time leaves no report. The message makes the
            // parent test fail instead of merely lowering the counts.
            if (!reported)
                total.messages << QStringLiteral("no result");
        }
        return total;
    }
};

} // namespace

TEST(SupplierNumbersWorkstationsJobTest, Run)
{
    // The variable is set only for the children, so in an ordinary run this test skips itself.
    const QString text = qEnvironmentVariable(kJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    StationRun run;
    try {
        // Section 3 runs to the end of the text: "10 0 2 /tmp/my dir" gives 10 rounds, 0 seconds,
        // worker 2 and the folder "/tmp/my dir".
        run = createDocuments(text.section(QLatin1Char(' '), 3), text.section(QLatin1Char(' '), 2, 2).toInt(),
                              text.section(QLatin1Char(' '), 0, 0).toInt(),
                              text.section(QLatin1Char(' '), 1, 1).toLongLong());
    } catch (const runtime::RuntimeError& e) {
        // The error came before createDocuments returned, so the counts of this run are still 0
        // and only the message is reported.
        run.messages << QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    QStringList line{QString::number(run.saved), QString::number(run.refused), QString::number(run.falseSuccesses)};
    line << run.messages;
    // Line breaks inside messages become spaces, since the parent reads the report as a single
    // line.
    std::cout << "@@" << line.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
              << std::endl;
}

// Every invoice and order reported saved is in the file as its
// workstation wrote it, numbered from 1 without a gap or a duplicate, and
// none was refused. SUPPLIER_WORKSTATIONS and SUPPLIER_SECONDS make it a
// longer run.
TEST_F(SupplierNumbersWorkstationsTest, WorkstationsCreatingInvoicesAndOrdersAreNeverRefusedTheProposedNumber)
{
    const int workers = qEnvironmentVariableIntValue("SUPPLIER_WORKSTATIONS") > 0
                            ? qEnvironmentVariableIntValue("SUPPLIER_WORKSTATIONS")
                            : 4;
    // An unset variable reads as 0, which selects the 10 rounds: by default 4 workers x 10 rounds
    // x 2 documents = 80 saves.
    const StationRun run = runWorkstations(workers, 10, qEnvironmentVariableIntValue("SUPPLIER_SECONDS"));
    int invoices = 0;
    int orders = 0;
    const int invoiceGaps = outOfSequence(*base, QStringLiteral("FactureFour"), invoices);
    const int orderGaps = outOfSequence(*base, QStringLiteral("CmdFou"), orders);
    std::cout << "saved " << run.saved << " (invoices " << invoices << ", orders " << orders << "), refused "
              << run.refused << ", out of sequence " << invoiceGaps + orderGaps << ", false successes "
              << run.falseSuccesses << std::endl;
    // Compared as text so that a failure prints the messages themselves.
    EXPECT_EQ(run.messages.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(run.refused, 0);
    EXPECT_EQ(run.falseSuccesses, 0);
    EXPECT_EQ(invoiceGaps + orderGaps, 0);
    // Fewer rows than saves means that a document was lost or overwritten, more means that one was
    // stored without being reported.
    EXPECT_EQ(invoices + orders, run.saved);
    // Each order's destination holds its own line's quantity, untouched by
    // the line entry of a workstation whose order had the same code proposed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFouSuiv INNER JOIN CmdFouLigne ON CmdFouSuiv.Code = CmdFouLigne.Code "
                    "AND CmdFouSuiv.ID = CmdFouLigne.ID WHERE CmdFouSuiv.QteTemp <> CmdFouSuiv.Qte "
                    "OR CmdFouSuiv.Qte <> CmdFouLigne.Qte"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFouSuiv"), orders);
    // Without these two, a run that created nothing would satisfy every check above.
    EXPECT_GT(invoices, 0);
    EXPECT_GT(orders, 0);
}

// A code the user typed is still refused when it exists; only the proposed
// one moves on to the next free code.
TEST_F(SupplierNumbersWorkstationsTest, AProposedCodeTakenMeanwhileMovesOnATypedOneIsRefused)
{
    purchasing::FactureFournisseur autre(*base);
    // Both invoices are loaded before either is saved, so both are offered the same code.
    facture->ChargeFacture(QString());
    autre.ChargeFacture(QString());
    ASSERT_EQ(facture->entete.Code, autre.entete.Code);
    // The order of this list decides the outcome: the first to save keeps 00000001 and the other
    // moves to 00000002.
    for (purchasing::FactureFournisseur* f : {&autre, facture.get()}) {
        f->entete.CodeFou = QStringLiteral("DUPONT");
        ASSERT_EQ(f->Enregistre(true), purchasing::EnregistrementFacture::Enregistre);
    }
    EXPECT_EQ(autre.entete.Code, QStringLiteral("00000001"));
    EXPECT_EQ(facture->entete.Code, QStringLiteral("00000002"));

    purchasing::FactureFournisseur tapee(*base);
    // The code is still free when both invoices load it; it is taken only by the save of the other
    // one below. The refused invoice keeps its typed code instead of moving to 00000004.
    tapee.ChargeFacture(QStringLiteral("00000003"));
    tapee.entete.CodeFou = QStringLiteral("DUPONT");
    purchasing::FactureFournisseur premier(*base);
    premier.ChargeFacture(QStringLiteral("00000003"));
    premier.entete.CodeFou = QStringLiteral("DUPONT");
    ASSERT_EQ(premier.Enregistre(true), purchasing::EnregistrementFacture::Enregistre);
    MessageRecorder m;
    EXPECT_EQ(tapee.Enregistre(true), purchasing::EnregistrementFacture::CodeExistant);
    EXPECT_EQ(tapee.entete.Code, QStringLiteral("00000003"));

    // These locals hide the fixture's members of the same names for the rest of the test.
    purchasing::CommandeFournisseur a(*base);
    purchasing::CommandeFournisseur b(*base);
    a.ChargeCommande(QString());
    b.ChargeCommande(QString());
    for (purchasing::CommandeFournisseur* c : {&b, &a}) {
        c->entete.CodeFou = QStringLiteral("DUPONT");
        ASSERT_EQ(c->EnregistreCommande(true), purchasing::Enregistrement::Enregistre);
    }
    // Orders are numbered apart from invoices: three invoices are stored by now, yet the second
    // order is 00000002.
    EXPECT_EQ(a.entete.Code, QStringLiteral("00000002"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CmdFou")), 2);
}
