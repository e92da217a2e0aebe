#include "WalkFixture.h"

#include "core/tables/Tables.h"
#include "documents/header/frmDFEntete.h"
#include "documents/invoicechoicewindow/frmFactureCreer.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QListWidget>

namespace {

QVariant stored(const QString& sql)
{
    auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

} // namespace

// Quotidien > Factures > Rédaction de facture proposes the next number of
// the demonstration's invoices and credit note (FA26001 to FA26006).
// Leaving it offers the choice of how the invoice starts; an estimate
// transferred there becomes that very invoice, so the numbering keeps no gap.
using InvoiceNumberWalkTest = WalkTest;

TEST_F(InvoiceNumberWalkTest, TheProposedInvoiceNumberIsTheInvoiceAnEstimateTransferredMakes)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    ASSERT_EQ(stored(QStringLiteral("SELECT Max(Code) FROM Facture WHERE Code LIKE 'FA*'")).toString(), "FA26006");
    const qlonglong before = stored(QStringLiteral("SELECT Count(*) FROM Facture")).toLongLong();
    EscapeAnswers answers;
    w.action(QStringLiteral("QuotFac"), 0)->trigger();
    QCoreApplication::processEvents();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    ASSERT_TRUE(header);
    QApplication::setActiveWindow(header->window());
    EXPECT_EQ(header->windowTitle(), "Facture [Créer]");
    ctl::StdSais* code = header->field(HeaderField::Code);
    EXPECT_EQ(code->Text(), "FA26007");
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->hasFocus(); }));

    // The choice runs in its own loop: it is answered from a timer.
    bool chosen = false;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* choix = qobject_cast<frmFactureCreer*>(QApplication::activeModalWidget());
        if (!choix || chosen || QGuiApplication::focusWindow() != choix->windowHandle())
            return;
        chosen = true;
        EXPECT_EQ(choix->windowTitle(), "Nouvelle facture");
        choix->Choix->setCurrentRow(1);
        QTest::keyClick(choix->Choix, Qt::Key_F2);
        EXPECT_TRUE(choix->Code->hasFocus());
        QTest::keyClicks(choix->Code, QStringLiteral("DV26010"));
        QTest::keyClick(choix->Code, Qt::Key_F2);
    });
    chooser.start(10);
    QTest::keyClick(code, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activeModalWidget(); }))
        << answers.texts.join(QLatin1Char('|')).toStdString();
    chooser.stop();
    EXPECT_EQ(header->windowTitle(), "Facture [Transfert de devis]");
    EXPECT_EQ(code->Text(), "FA26007");

    // F2 where the cursor stands validates the header and opens the body.
    // The header is active again as the window manager leaves it; the
    // offscreen platform activates no window once a modal one is gone.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(header->window());
    QWidget* here = QApplication::focusWidget();
    ASSERT_TRUE(here && here->window() == header->window()) << (here ? here->objectName().toStdString() : "no focus");
    QTest::keyClick(here, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow("frmDFCorps") != nullptr; }))
        << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownWindow("frmDFCorps")->window()->windowTitle().contains(QStringLiteral("FA26007")));
    EXPECT_EQ(stored(QStringLiteral("SELECT DevOrig FROM Facture WHERE Code = 'FA26007'")).toString(), "DV26010");
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM Facture")).toLongLong(), before + 1);
    EXPECT_TRUE(stored(QStringLiteral("SELECT TransFac FROM Devis WHERE Code = 'DV26010'")).toBool());
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
