#include "InvoiceWindowFixture.h"

#include "company/services/CompanyServices.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/ProchainCode.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "security/rights/Works.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "purchasing/invoicewindow/frmPiedFacFour.h"
#include "shell/menus/EntryPoints.h"
#include "support/StartTogether.h"
#include "support/WaitUntil.h"
#include "support/WorkstationReports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <iostream>
#include <map>

// Workstations making supplier invoices through their windows at once on
// one company: this test binary started again as each of them. Each round
// a workstation receives an order of its own supplier into stock, opens
// "Factures Fournisseurs", leaves the code proposed for the supplier, takes
// the order's line with F8, saves with F2 and validates the footer. It
// tells on "@@" lines the code each invoice was told saved under. Beside
// them, as the rest of a working day does: another process takes invoice
// codes meanwhile, one copies the company as a backup does, and one tries
// the accounting transfer, refused while others work.
namespace invoicesoak {

const char* const kSoakJob = "SUPPLIER_INVOICE_SOAK_JOB";
const char* const kBesideJob = "SUPPLIER_INVOICE_SOAK_BESIDE_JOB";
// The invoices the process beside takes its codes for.
const QString kTakenMark = QStringLiteral("PRIS");
constexpr int kTransferRight = 82;
constexpr int kRef = static_cast<int>(purchasing::ColonneFacture::Reference);

QString orderCode(int worker, int round)
{
    return QStringLiteral("W%1R%2").arg(worker).arg(round);
}

// What each round orders: a quantity of its own, so that a line taken from
// another round's order shows.
int orderedQuantity(int worker, int round)
{
    return 10 * worker + round;
}

void report(QString what)
{
    std::cout << "@@" << what.replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
}

class InvoiceWorkstationsSoakTest : public InvoiceWindowTest {
protected:
    // This workstation on the company and task file of the test that
    // started it, in place of the fixture's own.
    void joinCompanyOf(const QString& folder)
    {
        FermeBase(base);
        base = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
        setCompanyDatabase(base);
        setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
        ChargeParametresSociete();
        onA.reset();
        station.directory = folder + QLatin1Char('/');
        onStation = std::make_unique<ScopedTaskContext>(station);
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        ASSERT_TRUE(security::AjouteTravail(-1));
        facture = std::make_unique<purchasing::FactureFournisseur>(*base);
        frmFactureFour::affichPied() = realFooter;
        // The program's own pause between attempts by hand (SUPPLIER_INVOICE_SOAK_PAUSE).
        const double pause = qEnvironmentVariable("SUPPLIER_INVOICE_SOAK_PAUSE").toDouble();
        tables::setRetryPause(pause > 0 ? pause : 0.005);
    }
    void leaveCompany()
    {
        onStation.reset();
        ScopedTaskContext use(station);
        FermeFichierTaches();
    }

    // The order delivered: its line enters the stock, as the order's
    // footer does.
    QString receiveIntoStock(const QString& order, int worker, int quantity)
    {
        tables::LockedTransaction transaction(*base);
        if (!transaction.started())
            return QStringLiteral("stock entry not begun");
        auto articles = base->OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"));
        auto stocks = base->OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
        auto movements = base->OpenRecordset(QStringLiteral("ElementMvtStock"), dao::dbOpenTable);
        if (!EntreeStock(articles.get(), stocks.get(), movements.get(), QStringLiteral("C"),
                         QStringLiteral("F%1").arg(worker), QStringLiteral("CIMENT"), QDate::currentDate(), quantity, 7.5,
                         QStringLiteral("Commande Fournisseur [") + order + QLatin1Char(']')))
            return QStringLiteral("stock entry refused");
        return transaction.commit() == 0 ? QString() : QStringLiteral("stock entry not committed");
    }

    static lists::frmZUVListe* orderLinesList()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w);
                l && l->isVisible() && !l->isUnloaded() && l->GetType() == QLatin1String("CDEFACFOU"))
                return l;
        return nullptr;
    }

    // One round: gives the code told saved, or "!" and what went wrong.
    QString invoiceOrder(int worker, int round)
    {
        const QString order = orderCode(worker, round);
        const int quantity = orderedQuantity(worker, round);
        base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, FlagDejaFacturee) VALUES ('%1', 'F%2', '')")
                          .arg(order)
                          .arg(worker));
        base->Execute(QStringLiteral("INSERT INTO CmdFouLigne (Code, NumLig, ID, TypeLig, CodeElem, Libelle, Qte, "
                                     "QteLivr, QteFac, PaLivr, CodeTva) VALUES ('%1', 1, 1, 'F', 'CIMENT', 'Ciment', "
                                     "%2, %2, 0, 7.5, 2)")
                          .arg(order)
                          .arg(quantity));
        texts.clear();
        if (const QString refused = receiveIntoStock(order, worker, quantity); !refused.isEmpty())
            return QStringLiteral("!") + refused + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
        frmFactureFour* f = openFromMenu();
        if (!f)
            return QStringLiteral("!no window: ") + texts.join(QLatin1Char('|'));
        QPointer<frmFactureFour> window(f);
        // A round that goes wrong leaves nothing open for the next one.
        const auto fail = [&](const QString& why) {
            if (window) {
                window->facture().modifie = false;
                delete window.data();
            }
            base->Execute(QStringLiteral("UPDATE CmdFouLigne SET QteFac = Qte WHERE Code = '%1'").arg(order));
            return QStringLiteral("!") + why;
        };
        type(f, InvoiceField::Fournisseur, QStringLiteral("F%1").arg(worker));
        f->Grille->setFocus(Qt::OtherFocusReason);
        f->Grille->setCurrentCell(0, kRef);
        QTest::keyClick(f->Grille, Qt::Key_F8);
        lists::frmZUVListe* list = nullptr;
        // A loaded machine shows the list late.
        if (!waitUntil([&] { return (list = orderLinesList()) != nullptr && list->NbrTotal() > 0; }, 30000))
            return fail(QStringLiteral("no order lines: ") + texts.join(QLatin1Char('|')));
        QTest::keyClick(list->page(), Qt::Key_F2);
        QCoreApplication::processEvents();

        // The footer waits in its own loop: validated from a timer, and
        // closed when Valider leaves it open. A tick inside a lock wait of
        // the press before is no press: a user cannot press then.
        QString toldSaved;
        QString footerFault;
        bool pressing = false;
        QTimer footer;
        QObject::connect(&footer, &QTimer::timeout, [&] {
            if (pressing)
                return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* pied = qobject_cast<frmPiedFacFour*>(w);
                if (!pied || !pied->isVisible() || !window)
                    continue;
                toldSaved = window->facture().entete.Code;
                const int before = int(texts.size());
                pressing = true;
                pied->Bouton[1]->click();
                pressing = false;
                if (pied->isVisible()) {
                    footerFault = QStringLiteral("Valider left the footer open, saying: ")
                                  + texts.mid(before).join(QLatin1Char('|'));
                    pied->close();
                }
            }
        });
        footer.start(5);
        QTest::keyClick(f, Qt::Key_F2);
        footer.stop();
        if (!footerFault.isEmpty())
            return fail(footerFault);
        if (toldSaved.isEmpty())
            return fail(QStringLiteral("no footer: ") + texts.join(QLatin1Char('|')));
        // The code told, when another workstation took the one shown.
        static const QRegularExpression given(QStringLiteral("sous le code '([^']*)'"));
        for (const QString& t : std::as_const(texts)) {
            const QRegularExpressionMatch m = given.match(t);
            if (m.hasMatch())
                toldSaved = m.captured(1);
            else if (!t.contains(QStringLiteral("Aucun tarif n'a été défini")))
                return fail(QStringLiteral("message: ") + t);
        }
        delete window.data();
        return toldSaved + QLatin1Char('|') + order + QLatin1Char('|') + QString::number(quantity);
    }

    QString text(const QString& sql) { return value(sql).toString(); }

    TaskFileContext station;
    std::unique_ptr<ScopedTaskContext> onStation;
};

TEST_F(InvoiceWorkstationsSoakTest, Job)
{
    const QStringList job = qEnvironmentVariable(kSoakJob).split(QLatin1Char(' '));
    if (job.size() < 4)
        GTEST_SKIP() << "runs only as another workstation";
    const int worker = job[0].toInt();
    const int rounds = job[1].toInt();
    const qint64 seconds = job[2].toLongLong();
    joinCompanyOf(job[3]);
    // Never a price added to the library: the offer is declined.
    answer = [](const QString& t) { return t.contains(QStringLiteral("Aucun tarif")) ? 2 : 1; };
    readyThenWaitForGo();
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; seconds > 0 ? clock.elapsed() < seconds * 1000 : round <= rounds; ++round)
        report(invoiceOrder(worker, round));
    leaveCompany();
}

// A process beside the workstations until the stop file appears: "codes"
// takes the next free invoice code now and then, "backup" copies the
// company, "transfer" tries the accounting transfer. It tells on "@@" lines
// what it did and what failed.
TEST_F(InvoiceWorkstationsSoakTest, Beside)
{
    const QStringList job = qEnvironmentVariable(kBesideJob).split(QLatin1Char(' '));
    if (job.size() < 3)
        GTEST_SKIP() << "runs only beside other workstations";
    const QString kind = job[0];
    joinCompanyOf(job[1]);
    const QString stop = job[2];
    answer = [](const QString&) { return 1; };
    readyThenWaitForGo();
    int done = 0;
    QStringList failed;
    const QString copy = stop + QStringLiteral(".copie");
    QElapsedTimer clock;
    clock.start();
    // Bounded even if the test that started it is gone.
    while (!QFile::exists(stop) && clock.elapsed() < 3600 * 1000) {
        texts.clear();
        if (kind == QLatin1String("codes")) {
            tables::LockedTransaction transaction(*base);
            if (transaction.started()) {
                auto table = base->OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"));
                const QString code = ProchainCode(table.get(), QStringLiteral("Code"), 8, QString(), false, base.get()).toString();
                table.reset();
                if (!code.isEmpty()) {
                    base->Execute(QStringLiteral("INSERT INTO FactureFour (Code, CodeFou, Info) VALUES ('%1', 'F9', '%2')")
                                      .arg(code, kTakenMark));
                    if (transaction.commit() == 0)
                        ++done;
                }
            }
            QThread::msleep(40);
        } else if (kind == QLatin1String("backup")) {
            QFile::remove(copy);
            try {
                dao::SnapshotDatabase(job[1] + QStringLiteral("/Pradel.mdb"), copy);
                ++done;
            } catch (const runtime::RuntimeError& e) {
                failed << QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
            QThread::msleep(200);
        } else {
            // Refused while the others work: what the transfer window checks first.
            if (!security::VerifieDroitAcces(kTransferRight, QStringLiteral("{"))) {
                ++done;
            } else {
                failed << QStringLiteral("transfer allowed while others work");
                security::TravailExclusifEnCours(kTransferRight);
            }
            QThread::msleep(300);
        }
        for (const QString& t : std::as_const(texts))
            if (kind != QLatin1String("transfer"))
                failed << t;
        QCoreApplication::processEvents();
    }
    report(QStringLiteral("beside %1 %2 %3").arg(kind).arg(done).arg(failed.join(QLatin1Char('|'))));
    leaveCompany();
}

// Every invoice a workstation was told saved is there once, under the code
// it was told, with its own order's line and quantity, and that order is
// wholly invoiced; nothing else was said. SUPPLIER_INVOICE_SOAK_SECONDS
// makes it a longer run (scripts/workstations_soak.sh).
TEST_F(InvoiceWorkstationsSoakTest, FourWorkstationsInvoicingTheirOrdersLoseNoInvoice)
{
    constexpr int kWorkers = 4;
    for (int w = 1; w <= kWorkers; ++w)
        add("Fournisseur", {{"Code", QStringLiteral("F%1").arg(w)}, {"Nom", QStringLiteral("Fournisseur %1").arg(w)},
                            {"ModeReg", "30J"}});
    // The order lines' list as an earlier opening left it: the first opening
    // of a list by several workstations at once is not what is tried here.
    ASSERT_TRUE(lists::CreeTablesVues(base.get()));
    ASSERT_TRUE(lists::ensureStandardView(base.get(), QStringLiteral("CDEFACFOU"), QStringLiteral("CmdFouLigne"), QString()));
    const qint64 seconds = qEnvironmentVariableIntValue("SUPPLIER_INVOICE_SOAK_SECONDS");
    // A company of some size by hand (SUPPLIER_INVOICE_SOAK_MB): its copies
    // hold the file longer.
    if (const int mb = qEnvironmentVariableIntValue("SUPPLIER_INVOICE_SOAK_MB"); mb > 0) {
        base->Execute(QStringLiteral("CREATE TABLE Lest (Donnee MEMO)"));
        const QString piece(10000, QLatin1Char('x'));
        tables::LockedTransaction transaction(*base);
        for (int i = 0; i < mb * 100; ++i)
            base->Execute(QStringLiteral("INSERT INTO Lest (Donnee) VALUES ('%1%2')").arg(i).arg(piece));
        ASSERT_EQ(transaction.commit(), 0);
    }
    const QString stop = dir.filePath(QStringLiteral("stop"));
    const QStringList besides{QStringLiteral("codes"), QStringLiteral("backup"), QStringLiteral("transfer")};
    std::vector<std::unique_ptr<QProcess>> processes;
    const auto start = [&](const char* variable, const QString& job, const char* test) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable), job);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=InvoiceWorkstationsSoakTest.") + QString::fromLatin1(test)});
        p->start();
        processes.push_back(std::move(p));
    };
    for (int w = 1; w <= kWorkers; ++w)
        start(kSoakJob, QStringLiteral("%1 3 %2 %3").arg(w).arg(seconds).arg(dir.path()), "Job");
    for (const QString& kind : besides)
        start(kBesideJob, QStringLiteral("%1 %2 %3").arg(kind, dir.path(), stop), "Beside");
    releaseTogether(processes);
    QStringList faults;
    std::map<QString, QStringList> told;  // code -> order, quantity
    int saved = 0;
    int footersLeftUp = 0;
    QStringList beside;
    for (size_t i = 0; i < processes.size(); ++i) {
        auto& p = processes[i];
        // The workers first: once they are done, those beside are stopped.
        if (i == size_t(kWorkers)) {
            QFile created(stop);
            EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        }
        p->waitForFinished(int(seconds) * 1000 + 300000);
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (!line.startsWith("@@"))
                continue;
            const QString r = QString::fromUtf8(line.mid(2));
            // What fails beside is told, not counted: the footers are what is tried.
            if (r.startsWith(QStringLiteral("beside "))) {
                beside << r;
                continue;
            }
            if (r.startsWith(QLatin1Char('!'))) {
                if (r.contains(QStringLiteral("Valider left the footer open")))
                    ++footersLeftUp;
                faults << r;
                continue;
            }
            ++saved;
            const QStringList f = r.split(QLatin1Char('|'));
            if (told.count(f.value(0)))
                faults << QStringLiteral("told twice: ") + f.value(0);
            told[f.value(0)] = f.mid(1);
        }
    }
    int lost = 0;
    int wrong = 0;
    for (const auto& [code, what] : told) {
        const QString order = what.value(0);
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT CodeCde, Qte FROM FactureFourLigne WHERE Code = '%1' ORDER BY NumLig").arg(code));
        if (rs->Eof()) {
            ++lost;
            faults << QStringLiteral("invoice %1 of order %2 has no line").arg(code, order);
            continue;
        }
        const bool own = rs->Fields(0).Value().toString() == order
                         && rs->Fields(1).Value().toDouble() == what.value(1).toDouble();
        rs->MoveNext();
        if (!own || !rs->Eof() || orderState(order) != QStringLiteral("T")) {
            ++wrong;
            faults << QStringLiteral("invoice %1 does not hold only its order %2 (%3)")
                          .arg(code, order, text(QStringLiteral("SELECT CodeCde & ' ' & Qte FROM FactureFourLigne "
                                                                "WHERE Code = '%1'")
                                                     .arg(code)));
        }
    }
    const QString ours = QStringLiteral(" FROM FactureFour WHERE Info IS NULL OR Info <> '%1'").arg(kTakenMark);
    const int stored = count(QStringLiteral("SELECT COUNT(*)") + ours);
    // A footer that never reached its end leaves the mark of its hand-back unset.
    const int footerUnfinished = count(QStringLiteral("SELECT COUNT(*)") + ours + QStringLiteral(" AND EcheanceCreeDansFinanc IS NULL"));
    const int taken = count(QStringLiteral("SELECT COUNT(*) FROM FactureFour WHERE Info = '%1'").arg(kTakenMark));
    for (const auto& [code, what] : told)
        if (text(QStringLiteral("SELECT Info FROM FactureFour WHERE Code = '%1'").arg(code)) == kTakenMark)
            faults << QStringLiteral("told saved under a code taken beside: ") + code;
    std::cout << "invoices told saved " << saved << ", stored " << stored << ", lost " << lost << ", wrong " << wrong
              << ", footers left up " << footersLeftUp << ", footers unfinished " << footerUnfinished
              << ", codes taken beside " << taken << ", faults " << faults.size() << std::endl;
    std::cout << beside.join(QStringLiteral("; ")).toStdString() << std::endl;
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(footersLeftUp, 0);
    EXPECT_EQ(footerUnfinished, 0);
    EXPECT_EQ(stored, saved);
    EXPECT_GE(saved, kWorkers);
}

} // namespace invoicesoak
