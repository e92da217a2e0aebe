#include "InvoiceWalk.h"
#include "WindowChecks.h"

#include "platform/ctl/KeyNames.h"
#include "platform/ctl/StdBout.h"

#include <QScreen>

namespace {

// The invoice's body, then F2 to its footer.
QWidget* openInvoiceFooter(frmMenu& w, const QString& invoice)
{
    QWidget* body = openInvoiceBody(w, invoice);
    if (!body)
        return nullptr;
    QTest::keyClick(body->focusWidget() ? body->focusWidget() : body, Qt::Key_F2);
    if (!waitUntil([] { return shownWindow("frmDFPied") != nullptr; }))
        return nullptr;
    return shownWindow("frmDFPied");
}

} // namespace

// The footer of an invoice, frame included, lies within the screen's room:
// its button bar was fitted to the screen's width without the window
// manager's border and ran 2 px past the edge.
using InvoiceFooterWalkTest = WalkTest;

TEST_F(InvoiceFooterWalkTest, TheInvoiceFooterLiesOnTheScreenUnderAWindowManager)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    ModalCloser closer;
    QWidget* footer = openInvoiceFooter(w, QStringLiteral("FA26004"));
    ASSERT_TRUE(footer) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QStringList faults = walk::placeFaults(footer->window());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('|')).toStdString();
    // "Retour au corps" shows its key by its French name.
    QStringList keys;
    for (ctl::StdBout* b : footer->findChildren<ctl::StdBout*>())
        keys << ctl::shownKeyName(b->keyLabel());
    EXPECT_TRUE(keys.contains(QStringLiteral("Pg Préc"))) << keys.join(',').toStdString();
    EXPECT_FALSE(keys.contains(QStringLiteral("PgUp")));
    EXPECT_FALSE(keys.contains(QStringLiteral("Esc")));
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
