/*
 * Drives a supplier invoice by keyboard, from the menu to the list window that F8 brings up, then
 * checks that list's column titles and the status panel's caption. Each key goes to the widget
 * focused by the step before, so pending events are processed between steps.
 */
#include "WalkFixture.h"

#include "core/messages/StatusPanel.h"
#include "lists/engine/ListEngine.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "support/WaitUntil.h"

#include <QLineEdit>

// Quotidien > Factures fournisseurs, a supplier, F8: the list of the order
// lines to invoice names its columns in French, and the status line says
// that Space marks a line to take.
using SupplierInvoiceOrderLinesTest = WalkTest;

TEST_F(SupplierInvoiceOrderLinesTest, TheSupplierInvoicesOrderLinesListSaysHowToMarkALine)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    w.action(QStringLiteral("Quot"), 3)->trigger();
    QCoreApplication::processEvents();
    auto* invoice = qobject_cast<frmFactureFour*>(shownWindow("frmFactureFour"));
    ASSERT_TRUE(invoice);
    QApplication::setActiveWindow(invoice);
    QWidget* supplier = invoice->field(InvoiceField::Fournisseur);
    supplier->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // Selected first, so that the typed code replaces whatever the field already holds instead of
    // being added to it.
    qobject_cast<QLineEdit*>(supplier)->selectAll();
    QTest::keyClicks(supplier, QStringLiteral("MATBAT"));
    QTest::keyClick(supplier, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Tab has moved the focus on, so F8 is sent to whichever widget holds it now, not to the
    // supplier field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    lists::frmZUVListe* list = nullptr;
    // The poll itself sets `list`, so the pointer is non-null once this assertion passes.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(t); l && l->isVisible())
                list = l;
        return list != nullptr;
    })) << answers.texts.join('|').toStdString();
    QApplication::setActiveWindow(list);
    QCoreApplication::processEvents();
    QStringList titles;
    // Zero-width columns are skipped: one may still be titled "ID" without failing the checks
    // below.
    for (const lists::ListColumn& c : list->engine().columns())
        if (c.width > 0)
            titles << c.title;
    EXPECT_FALSE(titles.contains(QStringLiteral("NumLig"))) << titles.join('|').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("ID"))) << titles.join('|').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("N° ligne"))) << titles.join('|').toStdString();
    ASSERT_TRUE(messages::statusPanel());
    EXPECT_EQ(messages::statusPanel()->caption(), QStringLiteral("Espace : marquer une ligne"));
    list->close();
}
