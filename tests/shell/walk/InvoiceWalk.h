#pragma once

#include "WalkFixture.h"

#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdSais.h"
#include "support/WaitUntil.h"

// Quotidien > Factures > Rédaction de facture, an invoice's code typed in,
// F2: its body, as a contractor reaches it; none when it did not open.
inline QWidget* openInvoiceBody(frmMenu& w, const QString& invoice)
{
    w.action(QStringLiteral("QuotFac"), 0)->trigger();
    QCoreApplication::processEvents();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    if (!header)
        return nullptr;
    QApplication::setActiveWindow(header->window());
    ctl::StdSais* code = header->field(HeaderField::Code);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, invoice);
    QTest::keyClick(code, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
    if (!waitUntil([] { return shownWindow("frmDFCorps") != nullptr; }))
        return nullptr;
    QWidget* body = shownWindow("frmDFCorps");
    QApplication::setActiveWindow(body->window());
    return body;
}
