/*
 * Drives the debug window's commands against a test company and checks what they ask, report and
 * change. The fixture installs a responder that records a message's text and title and returns the
 * current reply, so a test sets reply, triggers an action, then reads the recorded lists and the
 * stored Pv. The window opens once the responder and the article row are in place.
 */
#include "shell/debugwindow/frmDebug.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/FicheListe.h"
#include "platform/dao/TableDef.h"

#include "support/SchemaCompany.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

class DebugWindowTest : public SchemaCompanyTest {
protected:
    DebugWindowTest() : SchemaCompanyTest({"DefSte", "SysVues", "ElementArt"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return reply;
        });
        add("ElementArt", {{"Code", "F1"}, {"Type", "F"}, {"PA", 10.0}, {"Fg", 10.0}, {"Ben", 20.0}, {"Pr", 1.0},
                           {"Pv", 1.0}});
        window = frmDebug::Ouvre(nullptr);
        QTest::qWait(0);
        window->activateWindow();
    }
    void TearDown() override
    {
        // The window may already have closed and deleted itself; the QPointer is then null and the
        // delete does nothing.
        delete window.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        SchemaCompanyTest::TearDown();
    }
    double pv() { return value(QStringLiteral("SELECT Pv FROM ElementArt")).toDouble(); }

    QPointer<frmDebug> window;
    QStringList texts;
    QStringList titles;
    int reply = 2;
};

TEST_F(DebugWindowTest, EveryCommandAsksFirstAndNoOrEscapeDoesNothing)
{
    for (int answer : {2, 0}) {
        reply = answer;
        window->Modif[1]->trigger();
        EXPECT_DOUBLE_EQ(pv(), 1.0) << answer;
    }
    EXPECT_EQ(texts.value(0), QStringLiteral("Recalcul Articles ?"));
    EXPECT_EQ(titles.value(0), QStringLiteral("Debug"));
    reply = 1;
    window->Modif[1]->trigger();
    // Reply 1 lets the recalculation run: PA 10 raised by Fg 10 percent is 11, raised by Ben 20
    // percent is 13.2.
    EXPECT_DOUBLE_EQ(pv(), 13.2);
}

TEST_F(DebugWindowTest, AStockInitialisationOnACompanyWithoutItsTablesIsReportedAndChangesNothing)
{
    reply = 1;
    window->Modif[2]->trigger();
    // The first message is the question, the second the error, hence index 1 for the title below.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("L'initialisation des stocks consiste à vérifier")));
    EXPECT_EQ(titles[1], QStringLiteral("Erreur"));
    EXPECT_DOUBLE_EQ(pv(), 1.0);
}

TEST_F(DebugWindowTest, ReducedListsTogglesTheFlagForThisRunAndTheWindowCloses)
{
    const bool avant = etatListes();
    window->Util[6]->trigger();
    EXPECT_NE(etatListes(), avant);
    QTest::qWait(0);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // The flag outlives the window, so it is put back for the tests that follow.
    setEtatListes(avant);
}

TEST_F(DebugWindowTest, EscapeClosesTheWindow)
{
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

} // namespace
