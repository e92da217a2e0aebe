#include "DocumentEntry.h"

#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/WorkstationReports.h"

#include <QElapsedTimer>
#include <QListWidget>

#include <cmath>
#include <iostream>
#include <map>
#include <set>

// Workstations working on one company through its windows at once: this
// test binary started again as each of them, each the program on the
// company folder, in rounds of a customer, its estimate and the estimate's
// two progress invoices. Each tells what it was told saved on "@@" lines.
namespace {

const char* const kChainJob = "CHAIN_WORKSTATION_JOB";

// The estimate's lines: two articles and a work, with their quantities in
// full and at 30 % (what a progress invoice takes as its progress).
struct ChainLine {
    const char* reference;
    const char* quantity;
    const char* at30;
};
const ChainLine kLines[] = {{"ANTIM", "3", "0,9"}, {"WCS", "2,5", "0,75"}, {"OBETON", "4", "1,2"}};

// A save refused because another workstation wrote meanwhile.
const QString kOvertaken = QStringLiteral("mises à jour par une autre tâche");

class ChainWorkstationsTest : public DocumentEntryTest {
protected:
    QString createEstimate(const QString& customer)
    {
        QList<TypedLine> lines;
        for (const ChainLine& l : kLines)
            lines << TypedLine{{1, QString::fromLatin1(l.reference)}, {14, QString::fromLatin1(l.quantity)}};
        return DocumentEntryTest::createEstimate(customer, lines);
    }
    QString createInvoice(int choice, const QString& source, bool full)
    {
        QStringList quantities;
        for (const ChainLine& l : kLines)
            quantities << QString::fromLatin1(full ? l.quantity : l.at30);
        return DocumentEntryTest::createInvoice(choice, source, quantities);
    }

    QStringList told_;
};

double amount(const QString& table, const QString& code, const char* column)
{
    return read(QStringLiteral("SELECT %1 FROM %2 WHERE Code = '%3'").arg(QLatin1String(column), table, code)).toDouble();
}

QString textOf(const QString& sql)
{
    return read(sql).toString();
}

} // namespace

TEST_F(ChainWorkstationsTest, Job)
{
    const QString job = qEnvironmentVariable(kChainJob);
    if (job.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    const int worker = job.section(QLatin1Char(' '), 0, 0).toInt();
    const int rounds = job.section(QLatin1Char(' '), 1, 1).toInt();
    data = job.section(QLatin1Char(' '), 2);
    errors::setCommandLine({QStringLiteral("/CH:") + data, QStringLiteral("/UT:POSTE%1").arg(worker)});
    modal::ScopedResponder<messages::MessageRequest> answers([this](const messages::MessageRequest& r) {
        texts_ << r.text();
        told_ << r.text();
        // Never a replacement of another customer.
        if (r.text().contains(QStringLiteral("fiche existante")))
            return 2;
        return r.defaultIndex() >= 0 ? r.defaultIndex() + 1 : 1;
    });
    // A workstation of its own name asks which company to open: the one
    // listed, with F2.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && QByteArray(m->metaObject()->className()) == "frmChoixSoc"
            && QGuiApplication::focusWindow() == m->windowHandle())
            QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_F2);
    });
    chooser.start(20);
    start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    chooser.stop();
    std::cout << "@@P|" << currentStationNumber().toStdString() << std::endl;
    // Longer runs by hand: CHAIN_WORKSTATIONS_SECONDS.
    const qint64 seconds = qEnvironmentVariableIntValue("CHAIN_WORKSTATIONS_SECONDS");
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; seconds > 0 ? clock.elapsed() < seconds * 1000 : i <= rounds; ++i) {
        const QString name = QStringLiteral("Poste %1 client %2").arg(worker).arg(i);
        const QString customer = createCustomer(name, QStringLiteral("P%1R%2").arg(worker).arg(i));
        std::cout << "@@C|" << customer.section(QLatin1Char('|'), 0, 0).toStdString() << '|' << name.toStdString()
                  << '|' << customer.section(QLatin1Char('|'), 1).toStdString() << std::endl;
        if (customer.isEmpty() || customer.startsWith(QLatin1Char('!')))
            break;
        texts_.clear();
        const QString code = customer.section(QLatin1Char('|'), 0, 0);
        const QString estimate = createEstimate(code);
        std::cout << "@@D|" << estimate.toStdString() << '|' << code.toStdString() << std::endl;
        if (estimate.isEmpty() || estimate.startsWith(QLatin1Char('!')))
            break;
        QString source = estimate;
        for (int choice : {1, 2}) {
            texts_.clear();
            const QString invoice = createInvoice(choice, source, choice == 2);
            std::cout << "@@F|" << invoice.toStdString() << '|' << code.toStdString() << '|'
                      << estimate.toStdString() << std::endl;
            if (invoice.isEmpty() || invoice.startsWith(QLatin1Char('!')))
                return;
            source = invoice;
        }
    }
    // The one message a save may show is the code finally given, when
    // another workstation took the one proposed; any other is a fault.
    // A code typed that another workstation was given meanwhile is asked
    // about and typed again (a proposed one asked about fails its round).
    int given = 0, taken = 0;
    for (const QString& t : std::as_const(told_)) {
        if (t.contains(QStringLiteral("sous le code '")))
            ++given;
        else if (t.contains(QStringLiteral("fiche existante")) || t.contains(QStringLiteral("vient d'être attribué")))
            ++taken;
        else if (t.contains(kOvertaken))
            continue; // reported with the customer it refused, and checked there
        else
            std::cout << "@@M|" << QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
    }
    std::cout << "@@N|" << given << '|' << taken << std::endl;
}

// Four workstations, each in rounds through the windows: a customer in its
// record form, an estimate for it with two articles and a work, its
// invoice "Transfert de devis" at 30 %, then "Situation intermédiaire" at
// 100 %. Everything told saved is there with its own customer, the invoice
// numbers follow on without a gap, each chain comes to its estimate to the
// cent, and each workstation has its own number. With
// CHAIN_WORKSTATIONS_SECONDS it runs longer (scripts/workstations_soak.sh).
TEST_F(ChainWorkstationsTest, FourWorkstationsChainCustomersEstimatesAndInvoicesWithoutLoss)
{
    if (!qEnvironmentVariableIsEmpty(kChainJob))
        GTEST_SKIP() << "the workstations themselves";
    constexpr int kWorkers = 4;
    constexpr int kRounds = 2;
    start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    const QString folder = data;
    const QStringList before = [] {
        QStringList codes;
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Facture ORDER BY Code"),
                                                   dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Fields(0).Value().toString();
        return codes;
    }();
    const auto reports = runWorkstationProcesses(
        kWorkers, kChainJob, [&](int w) { return QStringLiteral("%1 %2 %3").arg(w).arg(kRounds).arg(folder); },
        QStringLiteral("ChainWorkstationsTest.Job"), 600000);

    std::set<QString> stations;
    std::map<QString, QStringList> chains; // estimate: its invoices in order
    int customers = 0, proposed = 0, estimates = 0, invoices = 0, given = 0, taken = 0, overtaken = 0;
    QStringList told;
    for (const auto& own : reports) {
        ASSERT_FALSE(own.empty()) << "a workstation reported nothing";
        for (const QStringList& r : own) {
            const QString kind = r.value(0);
            if (kind == QLatin1String("P")) {
                EXPECT_TRUE(stations.insert(r.value(1)).second) << "workstation number " << r.value(1).toStdString();
                continue;
            }
            if (kind == QLatin1String("N")) {
                given += r.value(1).toInt();
                taken += r.value(2).toInt();
                continue;
            }
            if (kind == QLatin1String("M")) {
                ADD_FAILURE() << "message: " << r.value(1).toStdString();
                continue;
            }
            const QString code = r.value(1);
            if (kind == QLatin1String("C") && code.startsWith(QLatin1Char('!')) && code.contains(kOvertaken)) {
                // Refused as overtaken: the user is told nothing was saved,
                // and nothing was.
                ++overtaken;
                EXPECT_EQ(read(QStringLiteral("SELECT Count(*) FROM Client WHERE Nom = '%1'").arg(r.value(2))).toInt(), 0)
                    << r.value(2).toStdString();
                continue;
            }
            ASSERT_FALSE(code.isEmpty() || code.startsWith(QLatin1Char('!'))) << r.join('|').toStdString();
            if (kind == QLatin1String("C")) {
                ++customers;
                proposed += r.value(3) == QLatin1String("proposed") ? 1 : 0;
                EXPECT_EQ(textOf(QStringLiteral("SELECT Nom FROM Client WHERE Code = '%1'").arg(code)), r.value(2))
                    << code.toStdString();
                EXPECT_EQ(read(QStringLiteral("SELECT Count(*) FROM Client WHERE Nom = '%1'").arg(r.value(2))).toInt(), 1)
                    << r.value(2).toStdString();
            } else if (kind == QLatin1String("D")) {
                ++estimates;
                EXPECT_EQ(textOf(QStringLiteral("SELECT CodeClient FROM Devis WHERE Code = '%1'").arg(code)), r.value(2))
                    << code.toStdString();
                chains[code];
            } else if (kind == QLatin1String("F")) {
                ++invoices;
                told << code;
                EXPECT_EQ(textOf(QStringLiteral("SELECT CodeClient FROM Facture WHERE Code = '%1'").arg(code)),
                          r.value(2))
                    << code.toStdString();
                chains[r.value(3)] << code;
            }
        }
    }
    EXPECT_EQ(int(stations.size()), kWorkers) << "each workstation has its own number";

    // The invoices made follow the demonstration's, one number each.
    QStringList after;
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Facture ORDER BY Code"),
                                                   dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            if (!before.contains(rs->Fields(0).Value().toString()))
                after << rs->Fields(0).Value().toString();
    }
    told.sort();
    EXPECT_EQ(told, after);
    int gaps = 0;
    for (int n = 0; n < after.size(); ++n)
        if (after[n] != QStringLiteral("FA%1").arg(26007 + n))
            ++gaps;
    EXPECT_EQ(gaps, 0) << after.join(',').toStdString();

    // Each chain: the second invoice reaches the estimate's total, and the
    // two invoices ask together what the estimate comes to, to the cent.
    int wrong = 0;
    for (const auto& [estimate, chain] : chains) {
        if (chain.size() != 2) {
            ++wrong;
            ADD_FAILURE() << estimate.toStdString() << ": " << chain.join(',').toStdString();
            continue;
        }
        const double total = amount(QStringLiteral("Devis"), estimate, "TotalHT");
        const double due = amount(QStringLiteral("Devis"), estimate, "NetAPayer");
        const double first = amount(QStringLiteral("Facture"), chain[0], "TotalHT");
        const double paid = amount(QStringLiteral("Facture"), chain[0], "NetAPayer")
                            + amount(QStringLiteral("Facture"), chain[1], "NetAPayer");
        const bool right = std::abs(amount(QStringLiteral("Facture"), chain[1], "TotalHT") - total) < 0.005
                           && std::abs(paid - due) < 0.005 && total > 0
                           && std::abs(first - std::round(total * 30) / 100) <= 0.011;
        if (!right) {
            ++wrong;
            ADD_FAILURE() << estimate.toStdString() << " " << total << " " << due << ": " << chain.join(',').toStdString()
                          << " " << first << " " << paid;
        }
    }
    std::cout << "workstation numbers " << stations.size() << ", customers told saved " << customers << " (" << proposed << " under the code proposed), estimates "
              << estimates << ", invoices " << invoices << ", in the file " << after.size() << ", out of sequence "
              << gaps << ", chains " << chains.size() << ", chains wrong " << wrong
              << ", saves told the code finally given " << given << ", typed codes found taken " << taken
              << ", customer saves refused as overtaken " << overtaken << std::endl;
    if (qEnvironmentVariableIntValue("CHAIN_WORKSTATIONS_SECONDS") == 0) {
        EXPECT_EQ(customers, kWorkers * kRounds);
        EXPECT_EQ(invoices, kWorkers * kRounds * 2);
    }
}
