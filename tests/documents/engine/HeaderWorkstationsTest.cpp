#include "HeaderFixture.h"

#include "core/tables/LockedWrite.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"
#include "support/WorkstationReports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <iostream>
#include <memory>
#include <vector>

// Workstations creating invoices at once on one company folder: this test
// binary started again as each of them, with its own connection, its own
// letter in the task file and its own reservations.
namespace {

const char* const kInvoicesJob = "HEADER_WORKSTATION_JOB";

struct InvoiceRun {
    int saved = 0;
    int refused = 0;
    int falseSuccesses = 0;
    QStringList messages;
};

// Creates invoices through the header as the window does, one in two after
// F11 in the code field, each under a name of its own so that the saved
// row tells whether it is really this workstation's.
InvoiceRun createInvoices(const QString& folder, int worker, int count, qint64 seconds)
{
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    ChargeParametresSociete();
    ListeCodesTva();
    documentSettings().LienFinancierActif = false;
    tables::setRetryPause(0.005);
    TaskFileContext station;
    station.directory = folder + QLatin1Char('/');
    InvoiceRun run;
    {
        ScopedTaskContext use(station);
        if (!InscritUtilisateur(26)) {
            run.messages << QStringLiteral("not registered");
            return run;
        }
        DefinitDossierTaches(QStringLiteral("SOC01"));
        security::AjouteTravail(-1);
        MessageRecorder m;
        QElapsedTimer clock;
        clock.start();
        auto rows = OuvreTable(db.get(), {QStringLiteral("Facture"), dao::dbOpenTable});
        rows->SetIndex(QStringLiteral("Code"));
        for (int i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < count; ++i) {
            DocumentHeader h(QStringLiteral("FACCLI"));
            if (!h.CodeAGerer(0))
                break;
            if (i % 2 == 1) {
                h.enterField(HeaderField::Code);
                h.setValue(HeaderField::Code, QStringLiteral("TAPE"));
                h.leaveField(HeaderField::Code);
                h.enterField(HeaderField::Code);
                h.setValue(HeaderField::Code, h.codeLibre());
                h.leaveField(HeaderField::Code);
            }
            const QString nom = QStringLiteral("POSTE %1-%2").arg(worker).arg(i);
            h.setValue(HeaderField::CodeClient, QStringLiteral("DUPONT"));
            h.setValue(HeaderField::Nom, nom);
            if (!h.valide()) {
                ++run.refused;
                continue;
            }
            ++run.saved;
            if (!ChercheCle(rows.get(), QStringLiteral("="), {h.entry().code})
                || rows->Fields(QStringLiteral("Nom")).Value().toString() != nom)
                ++run.falseSuccesses;
        }
        // The one message a save may show: the number finally given, when
        // another workstation took the one proposed.
        for (const QString& text : std::as_const(m.texts))
            if (!text.contains(QStringLiteral("a été attribué entre-temps sur un autre poste")))
                run.messages << text;
        FermeFichierTaches();
    }
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return run;
}

class HeaderWorkstationsTest : public HeaderTest {
protected:
    // Starts the workstations and adds up what they report.
    InvoiceRun runWorkstations(int workers, int count)
    {
        InvoiceRun total;
        const auto reports = runWorkstationProcesses(
            workers, kInvoicesJob, [&](int w) { return QStringLiteral("%1 %2 %3").arg(count).arg(w).arg(dir.path()); },
            QStringLiteral("HeaderWorkstationsJobTest.Run"), 300000);
        for (const auto& own : reports) {
            for (const QStringList& parts : own) {
                total.saved += parts.value(0).toInt();
                total.refused += parts.value(1).toInt();
                total.falseSuccesses += parts.value(2).toInt();
                total.messages << parts.mid(3);
            }
            if (own.empty())
                total.messages << QStringLiteral("no result");
        }
        return total;
    }
};

} // namespace

TEST(HeaderWorkstationsJobTest, Run)
{
    const QString text = qEnvironmentVariable(kInvoicesJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    InvoiceRun run;
    try {
        run = createInvoices(text.section(QLatin1Char(' '), 2), text.section(QLatin1Char(' '), 1, 1).toInt(),
                             text.section(QLatin1Char(' '), 0, 0).toInt(),
                             qEnvironmentVariableIntValue("INVOICES_SECONDS"));
    } catch (const runtime::RuntimeError& e) {
        run.messages << QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    QStringList line{QString::number(run.saved), QString::number(run.refused), QString::number(run.falseSuccesses)};
    line << run.messages;
    std::cout << "@@" << line.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
              << std::endl;
}

// Every invoice reported saved is in the file under its own name, numbered
// from 1 without a gap or a duplicate, and none was refused. With
// INVOICES_WORKSTATIONS and INVOICES_SECONDS it runs longer
// (scripts/invoices_soak.sh).
TEST_F(HeaderWorkstationsTest, WorkstationsCreatingInvoicesGetContinuousNumbersAndNoRefusal)
{
    customer(QStringLiteral("DUPONT"));
    const int workers = qEnvironmentVariableIntValue("INVOICES_WORKSTATIONS") > 0
                            ? qEnvironmentVariableIntValue("INVOICES_WORKSTATIONS")
                            : 3;
    const InvoiceRun run = runWorkstations(workers, 12);
    QStringList codes;
    auto rs = base->OpenRecordset(QStringLiteral("SELECT Code FROM Facture ORDER BY Code"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    int gaps = 0;
    for (int n = 0; n < codes.size(); ++n)
        if (codes[n] != QStringLiteral("%1").arg(n + 1, 8, 10, QLatin1Char('0')))
            ++gaps;
    std::cout << "invoices reported saved " << run.saved << ", in the file " << codes.size() << ", refused "
              << run.refused << ", out of sequence " << gaps << ", false successes " << run.falseSuccesses << std::endl;
    EXPECT_EQ(run.messages.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(run.refused, 0);
    EXPECT_EQ(run.falseSuccesses, 0);
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(codes.size(), run.saved);
    EXPECT_GT(run.saved, 0);
}
