#include "InvoiceWindowFixture.h"

#include "company/services/CompanyServices.h"
#include "core/tables/LockedWrite.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "purchasing/invoicewindow/frmPiedFacFour.h"
#include "shell/menus/EntryPoints.h"
#include "support/StartTogether.h"
#include "support/WaitUntil.h"
#include "support/WorkstationReports.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <iostream>
#include <map>

// Workstations making supplier invoices through their windows at once on
// one company: this test binary started again as each of them. Each round
// a workstation receives an order of its own supplier, opens "Factures
// Fournisseurs", leaves the code proposed for the supplier, takes the
// order's line with F8, saves with F2 and validates the footer. It tells on
// "@@" lines the code each invoice was told saved under.
namespace invoicesoak {

const char* const kSoakJob = "SUPPLIER_INVOICE_SOAK_JOB";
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
        tables::setRetryPause(0.005);
    }
    void leaveCompany()
    {
        onStation.reset();
        ScopedTaskContext use(station);
        FermeFichierTaches();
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
        // closed when Valider leaves it open.
        QString toldSaved;
        QString footerFault;
        QTimer footer;
        QObject::connect(&footer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* pied = qobject_cast<frmPiedFacFour*>(w);
                if (!pied || !pied->isVisible() || !window)
                    continue;
                toldSaved = window->facture().entete.Code;
                const int before = int(texts.size());
                pied->Bouton[1]->click();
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
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 1; w <= kWorkers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSoakJob), QStringLiteral("%1 3 %2 %3").arg(w).arg(seconds).arg(dir.path()));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=InvoiceWorkstationsSoakTest.Job")});
        p->start();
        processes.push_back(std::move(p));
    }
    releaseTogether(processes);
    QStringList faults;
    std::map<QString, QStringList> told;  // code -> order, quantity
    int saved = 0;
    for (auto& p : processes) {
        p->waitForFinished(int(seconds) * 1000 + 300000);
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (!line.startsWith("@@"))
                continue;
            const QString r = QString::fromUtf8(line.mid(2));
            if (r.startsWith(QLatin1Char('!'))) {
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
    const int stored = count("SELECT COUNT(*) FROM FactureFour");
    std::cout << "invoices told saved " << saved << ", stored " << stored << ", lost " << lost << ", wrong " << wrong
              << ", faults " << faults.size() << std::endl;
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(stored, saved);
    EXPECT_GE(saved, kWorkers);
}

} // namespace invoicesoak
