/*
 * Sets up a second company folder, copies one table from it, then goes through an estimate's
 * header and body to its footer while the copy window stays up. One responder answers the message
 * requests with 1 and gathers their texts in `said`, which first proves that the copy ended and
 * later is searched for a refusal. A missing window ends the test at that step, except the footer,
 * whose absence is recorded so that the messages are still checked.
 */
#include "WalkFixture.h"

#include "company/files/DataDirectory.h"
#include "core/tables/Tables.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Engine.h"
#include "support/WaitUntil.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopywindow/frmCopyData.h"

#include <QFile>
#include <QListWidget>

// Utilitaires > Copie de dossier copies the VAT rates of another company
// and its window is left open; the user goes on with an estimate, to its
// footer. The copy's exclusive work ended with the copy: the footer opens,
// and no "Copie des données en cours" refuses it.
using CopyFooterWalkTest = WalkTest;

TEST_F(CopyFooterWalkTest, TheEstimateFooterOpensBesideCopieDeDossierLeftOpenAfterItsCopy)
{
    frmMenu& w = start();
    const QString open = currentFolderName();
    ASSERT_FALSE(open.isEmpty());
    // Another company of the data directory: the demonstration's, whole.
    const QString other = company::companyFolderPath(QStringLiteral("Soc98"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The file name is appended directly, so `other` has to end with a separator, and the folder
    // must already exist.
    dao::SnapshotDatabase(*companyDatabase(), other + QStringLiteral("Pradel.mdb"));
    ASSERT_TRUE(QFile::copy(company::fileIn(company::companyFolderPath(open), QStringLiteral("Ste.dat")),
                            other + QStringLiteral("Ste.dat")));

    QStringList said;
    modal::ScopedResponder<messages::MessageRequest> yes([&](const messages::MessageRequest& r) {
        said << r.text();
        return 1;
    });
    w.action(QStringLiteral("Util"), 12)->trigger();
    QCoreApplication::processEvents();
    // A QPointer becomes null if the window is deleted, so the last check can test it without
    // touching a dead object.
    QPointer<frmCopyData> copy = qobject_cast<frmCopyData*>(shownWindow("frmCopyData"));
    ASSERT_TRUE(copy) << said.join(QLatin1Char('|')).toStdString();
    QApplication::setActiveWindow(copy);
    copy->Saisie->setFocus();
    QTest::keyClicks(copy->Saisie, QStringLiteral("Soc98"));
    QTest::keyClick(copy->Saisie, Qt::Key_Tab);
    // Rows count from 0, so this is the sixth entry; a change in the list's order would select
    // another table.
    copy->Tables->item(5)->setSelected(true); // "Taux de TVA"
    QTest::mouseClick(copy->Bouton[1], Qt::LeftButton);
    ASSERT_FALSE(said.isEmpty());
    ASSERT_EQ(said.last().toStdString(), "La copie des données du dossier\n[Soc98] est terminée.");
    // Drops the copy's own messages, so the loop at the end sees just those shown from the
    // estimate on.
    said.clear();

    ModalCloser closer;
    w.action(QStringLiteral("QuotDev"), 0)->trigger();
    QCoreApplication::processEvents();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    ASSERT_TRUE(header) << said.join(QLatin1Char('|')).toStdString();
    QApplication::setActiveWindow(header->window());
    ctl::StdSais* code = header->field(HeaderField::Code);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("DV26001"));
    QTest::keyClick(code, Qt::Key_Tab);
    // With no focused widget the key goes to the header itself, since keyClick needs a widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([] { return shownWindow("frmDFCorps") != nullptr; })) << said.join('|').toStdString();
    QWidget* body = shownWindow("frmDFCorps");
    QApplication::setActiveWindow(body->window());
    QTest::keyClick(body->focusWidget() ? body->focusWidget() : body, Qt::Key_F2);
    EXPECT_TRUE(waitUntil([] { return shownWindow("frmDFPied") != nullptr; })) << said.join('|').toStdString();
    for (const QString& t : said)
        EXPECT_FALSE(t.contains(QStringLiteral("Copie des données en cours"))) << t.toStdString();
    EXPECT_TRUE(copy && copy->isVisible()) << "the copy's window was left open";
}
