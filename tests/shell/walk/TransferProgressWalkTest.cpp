/*
 * Fills the open company with a large batch of invoices, then runs the accounting transfer over
 * them through its real window and watches the run from inside. A helper writes the rows straight
 * to the database and returns the month it used, from which the test types the period. A timer
 * samples the status line while the transfer works and presses F2 again during it. The samples,
 * the messages collected, the database and the resulting grid are then checked in turn.
 */
#include "JobSiteFixture.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/StatusPanel.h"
#include "links/transferwindow/frmTransVisu.h"
#include "links/transferwindow/frmTransfertCpt.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"

#include <QRegularExpression>
#include <QTimer>

// Named apart: the unity build may put other walks' helpers in the same unit.
namespace transferprogress {

constexpr int kInvoices = 5000;

// Invoices of last month on the open company, enough for a run that lasts.
QDate addInvoices()
{
    // Only the year and month of this date serve: addMonths clamps the day, so 31 March gives the
    // last day of February.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    auto db = companyDatabase();
    dao::Transaction transaction(*db);
    dao::RowWriter headers(*db, QStringLiteral("Facture"),
                           {QStringLiteral("Code"), QStringLiteral("Date"), QStringLiteral("Nom"),
                            QStringLiteral("CalculEuro"), QStringLiteral("HT1"), QStringLiteral("HTNet1"),
                            QStringLiteral("TVA1"), QStringLiteral("TotalHTNet"), QStringLiteral("TotalTVA"),
                            QStringLiteral("TotalTTC")});
    dao::RowWriter lines(*db, QStringLiteral("FactureLigne"),
                         {QStringLiteral("Code"), QStringLiteral("NumLig"), QStringLiteral("Type"),
                          QStringLiteral("NivTr"), QStringLiteral("Qte"), QStringLiteral("PvNetEuro"),
                          QStringLiteral("Tva")});
    for (int i = 0; i < kInvoices; ++i) {
        // Codes run from ZT000000 to ZT004999; the ZT prefix lets the closing query pick out these
        // invoices from the company's own.
        const QString code = QStringLiteral("ZT%1").arg(i, 6, 10, QLatin1Char('0'));
        headers.SetText(0, code);
        // The day cycles through 1 to 28 (i = 27 gives 28, i = 28 gives 1 again), so the date is
        // valid in every month and falls in the period typed by the test.
        headers.SetValue(1, QDateTime(QDate(lastMonth.year(), lastMonth.month(), 1 + i % 28), QTime()));
        headers.SetText(2, QStringLiteral("Bénard"));
        headers.SetValue(3, true);
        // The totals agree with the lines below: 4 lines of 1 × 50 make 200, and 200 plus 40 of
        // tax makes 240.
        for (int column : {4, 5, 7})
            headers.SetDouble(column, 200);
        for (int column : {6, 8})
            headers.SetDouble(column, 40);
        headers.SetDouble(9, 240);
        headers.Append();
        for (int n = 0; n < 4; ++n) {
            lines.SetText(0, code);
            lines.SetInt(1, n + 1);
            lines.SetText(2, n % 2 ? QStringLiteral("M") : QStringLiteral("F"));
            lines.SetInt(3, 1);
            lines.SetDouble(4, 1);
            lines.SetDouble(5, 50);
            lines.SetInt(6, 1);
            lines.Append();
        }
    }
    transaction.Commit();
    return lastMonth;
}

} // namespace transferprogress

// Financier > Transfert en comptabilité over a month of 5,000 invoices: the
// status line says how far the run is while it works, the windows repaint
// meanwhile, and what the user types then starts no second run.
using TransferProgressWalkTest = JobSiteTest;

TEST_F(TransferProgressWalkTest, ALongTransferMovesTheStatusLineAndStartsNoSecondRun)
{
    frmMenu& w = start();
    const QDate month = transferprogress::addInvoices();
    w.action(QStringLiteral("Financ"), 4)->trigger();
    settle();
    QPointer<frmTransfertCpt> transfer = shown<frmTransfertCpt>();
    ASSERT_TRUE(transfer);
    typeIn(transfer->Saisie[0], QDate(month.year(), month.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    typeIn(transfer->Saisie[1], QDate(month.year(), month.month(), 28).toString(QStringLiteral("dd/MM/yyyy")));
    // While the button stands in for the journal field, the field is hidden and cannot be typed
    // in; Space brings it back first.
    if (transfer->Non[2]->isVisible()) {
        transfer->Non[2]->setFocus();
        QTest::keyClick(transfer->Non[2], Qt::Key_Space);
        settle();
    }
    typeIn(transfer->Saisie[2], QStringLiteral("VT"));

    FirstButtonAnswers answers;
    // What a user sees of the status line while the run works, and F2
    // pressed again on the window meanwhile.
    QStringList seen;
    bool running = false;
    QTimer watch;
    // A tick can come during the run only if the run lets events through, so running stays false
    // when it blocks them. Other captions are ignored, which keeps the extra F2 from being pressed
    // before the run has begun.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString caption = messages::statusPanel() ? messages::statusPanel()->caption() : QString();
        if (!caption.startsWith(QStringLiteral("Transfert en cours")))
            return;
        running = true;
        // Ticks that find the same caption again add nothing, so neighbouring entries always
        // differ.
        if (seen.isEmpty() || seen.last() != caption)
            seen << caption;
        if (transfer)
            QTest::keyClick(transfer->Saisie[1], Qt::Key_F2);
    });
    // Started before the key is sent: keyClick delivers it synchronously, and the run may be over
    // when it returns.
    watch.start(10);
    QApplication::setActiveWindow(transfer);
    transfer->Saisie[1]->setFocus();
    QTest::keyClick(transfer->Saisie[1], Qt::Key_F2);
    settle();
    watch.stop();

    ASSERT_TRUE(running) << "nothing repainted during the run: " << answers.texts.join('|').toStdString();
    // A second run that asked for confirmation again would make this count 2.
    EXPECT_EQ(answers.texts.filter(QStringLiteral("Confirmez-vous")).size(), 1) << answers.texts.join('|').toStdString();
    EXPECT_EQ(answers.texts.filter(QStringLiteral("écritures générées")).size(), 1)
        << answers.texts.join('|').toStdString();
    // The count of invoices done goes up, shown on the way and not only at
    // the start.
    const QRegularExpression progress(
        QStringLiteral("^Transfert en cours : Journal des (ventes|achats), facture (\\d+) sur (\\d+) \\.\\.\\.$"));
    std::vector<int> done;
    for (const QString& caption : seen) {
        const QRegularExpressionMatch match = progress.match(caption);
        ASSERT_TRUE(match.hasMatch()) << caption.toStdString();
        // Purchase captions must fit the pattern too, but their numbers are a separate count and
        // would upset the order checked below.
        if (match.captured(1) != QLatin1String("ventes"))
            continue;
        // A minimum, since the company may have invoices of its own in the period.
        EXPECT_GE(match.captured(3).toInt(), transferprogress::kInvoices);
        done.push_back(match.captured(2).toInt());
    }
    ASSERT_GE(done.size(), 2u) << seen.join('|').toStdString();
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end())) << seen.join('|').toStdString();
    EXPECT_GT(done.back(), 0);
    EXPECT_TRUE(messages::statusPanel()->caption().isEmpty()) << "the status line is given back";
    EXPECT_EQ(read(QStringLiteral("SELECT Count(*) FROM Facture WHERE Code LIKE 'ZT*' AND TransCompta = False")).toInt(), 0);
    ASSERT_TRUE(transfer && transfer->visu());
    // At least three rows for each added invoice, 15,000 here.
    EXPECT_GE(transfer->visu()->rows(), 3 * transferprogress::kInvoices);
}
