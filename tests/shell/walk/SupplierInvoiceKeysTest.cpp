#include "WalkFixture.h"

#include "platform/ctl/StdSais.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "support/WaitUntil.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace {

// Looked up by class name: the record's window comes from the program's
// start, and may not share this binary's type information.
QWidget* shownArticleRecord()
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->inherits("frmElemArt") && w->isVisible())
            return w;
    return nullptr;
}

bool showsText(QWidget* w, const QString& text)
{
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->text() == text)
            return true;
    return false;
}

} // namespace

// Quotidien > Factures fournisseurs: F7 on a line opens the record of its
// article, the one the program's start installs, and Esc gives the invoice
// back; a line without an article opens none.
using SupplierInvoiceKeysTest = WalkTest;

TEST_F(SupplierInvoiceKeysTest, F7OnASupplierInvoiceLineOpensTheRecordOfItsArticle)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    w.action(QStringLiteral("Quot"), 3)->trigger();
    QCoreApplication::processEvents();
    auto* invoice = qobject_cast<frmFactureFour*>(shownWindow("frmFactureFour"));
    ASSERT_TRUE(invoice);
    QApplication::setActiveWindow(invoice);
    const auto type = [](QWidget* into, const QString& text) {
        into->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (auto* line = qobject_cast<QLineEdit*>(into))
            line->selectAll();
        QTest::keyClicks(into, text);
        QTest::keyClick(into, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    type(invoice->field(InvoiceField::Fournisseur), QStringLiteral("MATBAT"));
    QTableWidget* grid = invoice->Grille;
    const int reference = int(purchasing::ColonneFacture::Reference);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(0, reference);
    grid->editItem(grid->item(0, reference));
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    QTest::keyClicks(editor, QStringLiteral("CIM35"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->item(0, reference)->text(), QStringLiteral("CIM35")) << answers.texts.join('|').toStdString();

    // The invoice waits on the record until it closes: the record is read,
    // then left with Esc, from a timer. One that stays is hidden, so that the
    // test fails instead of waiting for ever.
    bool shown = false;
    QString title;
    int met = 0;
    int stayed = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* fiche = shownArticleRecord();
        if (!fiche)
            return;
        if (++met > 1) {
            ++stayed;
            fiche->hide();
            return;
        }
        shown = showsText(fiche, QStringLiteral("CIM35"));
        title = fiche->windowTitle();
        QApplication::setActiveWindow(fiche);
        QTest::keyClick(fiche->focusWidget() ? fiche->focusWidget() : fiche, Qt::Key_Escape);
    });
    watch.start(50);
    grid->setCurrentCell(1, reference);
    QTest::keyClick(grid, Qt::Key_F7);
    EXPECT_FALSE(waitUntil([&] { return met > 0; }, 500)) << "a line without an article opens no record";

    grid->setCurrentCell(0, int(purchasing::ColonneFacture::Quantite));
    QTest::keyClick(grid, Qt::Key_F7);
    ASSERT_TRUE(waitUntil([&] { return met > 0; })) << answers.texts.join('|').toStdString();
    watch.stop();
    EXPECT_TRUE(shown) << "the record shows the line's article";
    EXPECT_EQ(title, QStringLiteral("Fiche Article [Modifier]"));
    EXPECT_EQ(stayed, 0) << "Esc leaves the record: " << answers.texts.join('|').toStdString();
    EXPECT_TRUE(waitUntil([] { return shownArticleRecord() == nullptr; }));
    EXPECT_FALSE(answers.texts.contains(QStringLiteral("Enregistrer les modifications avant de quitter ?")))
        << "a record only looked at has nothing to save";
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == invoice; }));
    EXPECT_TRUE(invoice->isAncestorOf(QApplication::focusWidget())) << "the invoice has the focus back";
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}
