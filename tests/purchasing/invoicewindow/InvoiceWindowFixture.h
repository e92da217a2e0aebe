/*
 * Gives tests a real invoice window over a test company, with the modal parts answered by code so
 * that nothing waits for a user. SetUp puts a responder on the message seam and a recorder in
 * place of the footer; both write into the lists declared at the end, which the tests read. A test
 * opens a window with open() or openFromMenu(), fills it with type() and typeCell(), and steers
 * the replies through `answer` and `footerValidates`. TearDown undoes all this in an order that
 * keeps the responder until the windows are gone.
 */
#pragma once

#include "purchasing/invoices/InvoiceFixture.h"

#include "company/services/AccountingLink.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "shell/menus/EntryPoints.h"

#include "support/RecordingPanel.h"

#include <QApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <functional>

// The invoice window on the invoice engine's company: every message is
// recorded and answered (1 unless `answer` says otherwise), the status
// panel recorded and the footer replaced by a recorder.
class InvoiceWindowTest : public InvoiceTest {
protected:
    InvoiceWindowTest() : InvoiceTest({"SysPositFiches"}) {}

    void SetUp() override
    {
        InvoiceTest::SetUp();
        // A second article, priced 4.0, beside those of the base fixture; invoice totals in the
        // tests count on that price.
        add("ElementArt", {{"Code", "SABLE"}, {"Type", "F"}, {"PA", 4.0}, {"libellestd", "Sable"}, {"Unite", "T"},
                           {"CodeTva", 2}, {"CompteAchat", "601000000"}});
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
        // Kept so that TearDown can put it back: affichPied() hands out a reference to a shared
        // opener that outlives the test.
        realFooter = frmFactureFour::affichPied();
        frmFactureFour::affichPied() = [this](frmFactureFour& f, const QString& reason) {
            footers << f.facture().entete.Code;
            footerReasons << reason;
            return footerValidates;
        };
    }
    void TearDown() override
    {
        // The test's function may refer to its local variables, which are gone by now; messages
        // raised from here on get 1.
        answer = nullptr;
        QList<QPointer<frmFactureFour>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmFactureFour*>(w))
                windows << f;
        for (const QPointer<frmFactureFour>& f : windows)
            if (f) {
                f->facture().modifie = false;
                delete f.data();
            }
        frmFactureFour::affichPied() = realFooter;
        resetAccountingLink();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        InvoiceTest::TearDown();
    }

    frmFactureFour* open(int op = 0, const QString& code = QString())
    {
        frmFactureFour* f = frmFactureFour::CodeAGerer(nullptr, op, code);
        if (f) {
            f->activateWindow();
            // Focus and key handling need an active window. EXPECT is used because ASSERT cannot
            // leave a function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return f;
    }

    // "F&actures Fournisseurs" of the main menu: its entry point with 0.
    frmFactureFour* openFromMenu()
    {
        menus::registerEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"), [](const menus::EntryCall& c) {
            frmFactureFour::CodeAGerer(c.parent, c.arguments.value(0).toInt());
        });
        // Noted before the call, so that the new window is not confused with an invoice already
        // open.
        const QWidgetList before = QApplication::topLevelWidgets();
        menus::callEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"), {nullptr, {0}});
        menus::unregisterEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmFactureFour*>(w); f && f->isVisible() && !before.contains(w)) {
                f->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(f));
                QCoreApplication::processEvents();
                return f;
            }
        return nullptr;
    }

    // Types `text` in a header field and leaves it.
    void type(frmFactureFour* f, InvoiceField field, const QString& text)
    {
        ctl::StdSais* s = f->field(field);
        s->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Selected so that the typed text replaces the old content instead of joining it.
        s->selectAll();
        QTest::keyClicks(s, text);
        QTest::keyClick(s, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Types `text` into a cell of the grid as a user does: its editor opens,
    // takes the text and Enter stores it.
    void typeCell(frmFactureFour* f, int row, int column, const QString& text)
    {
        QTableWidget* g = f->Grille;
        g->setFocus(Qt::OtherFocusReason);
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        QCoreApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        // If no editor opened, the focus is still on the grid. The ASSERT leaves only this helper;
        // the calling test goes on.
        ASSERT_NE(editor, g);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The cell must already have an item, since none is created here.
    QString cell(frmFactureFour* f, int row, int column) { return f->Grille->item(row, column)->text(); }

    RecordingPanel panel;
    QStringList texts;
    QStringList titles;
    std::function<int(const QString&)> answer;
    QStringList footers;
    QStringList footerReasons;
    // False leaves the saved invoice in the window; true lets the window move on to a new one. Set
    // it before the save.
    bool footerValidates = false;
    frmFactureFour::FooterOpener realFooter;
};
