/*
 * Checks how the fax service shows in the main window: the database made when a company opens, the
 * question asked on quitting during a mailing, and the menu entry that follows the server's
 * availability. The tests read the shared fax state, and one sets it by hand to imitate a running
 * mailing without a server.
 */
#include "MainWindowFixture.h"

#include "fax/FaxService.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/TableDef.h"
#include "printing/engine/PrintEngine.h"
#include "support/MessageRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace {

class FaxAtOpeningTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The service is stopped before its state is reset; the state is shared by the whole
        // process and would otherwise carry over into the next test.
        fax::stopFaxService();
        faxState() = FaxState();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(FaxAtOpeningTest, TheCompanyOpeningMakesTheFaxDatabaseAndWithoutServerOffersNoFax)
{
    frmMenu& w = start();
    closePopups();
    ASSERT_EQ(currentFolderName(), dossier);
    const QString path = data() + QStringLiteral("Fax.mdb");
    ASSERT_TRUE(QFile::exists(path));
    auto db = dao::OpenDatabase(path);
    // Looking up a table that does not exist throws, so the lookup itself is the check.
    for (const char* table : {"Annuaire", "Archive", "Erreur", "Journal", "ListeFax", "ResultatMailing"})
        EXPECT_NO_THROW(db->TableDefs()[QString::fromLatin1(table)]) << table;
    db->Close();
    EXPECT_FALSE(faxState().available);
    EXPECT_FALSE(printing::ListeSorties().contains(QStringLiteral("&Télécopie;")));
    ASSERT_NE(w.action(QStringLiteral("Util"), 4), nullptr);
    EXPECT_FALSE(w.action(QStringLiteral("Util"), 4)->isVisible());
}

TEST_F(FaxAtOpeningTest, ARunningMailingKeepsTheProgramOpenWhenTheUserAnswersNon)
{
    // With the ordinary quit confirmation turned off, the mailing question is the only message,
    // and the count of one below holds.
    EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("Non"));
    frmMenu& w = start();
    closePopups();
    faxState().available = true;
    faxState().mailingRunning = true;
    {
        // Answers 2, which refuses; the inner block removes this recorder before the one answering
        // 1 is installed.
        MessageRecorder no(2);
        w.action(QStringLiteral("General"), 9)->trigger();
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].startsWith(QStringLiteral("Vous avez demandé l'envoi d'un mailing.")));
        EXPECT_EQ(programEnds, 0);
    }
    MessageRecorder yes(1);
    w.action(QStringLiteral("General"), 9)->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(faxState().available);
}

TEST_F(FaxAtOpeningTest, TheFaxManagerShowsAsSoonAsTheServerStartedAtTheOpeningAnswers)
{
    const QString program = qEnvironmentVariable("FAX_SERVER_PROGRAM");
    ASSERT_FALSE(program.isEmpty());
    fax::setServerProgram(program);
    frmMenu& w = start();
    closePopups();
    QAction* manager = w.action(QStringLiteral("Util"), 4);
    ASSERT_NE(manager, nullptr);
    const QDeadlineTimer limit(10000);
    // Availability arrives through the event loop, so events are processed until it is set or ten
    // seconds have passed; the assertion after the loop tells the two apart.
    while (!faxState().available && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(faxState().available);
    EXPECT_TRUE(manager->isVisible());
    fax::stopFaxService();
    // The entry must hide during the stop itself, as no events are processed in between.
    EXPECT_FALSE(manager->isVisible());
    // TearDown does not clear the program path, so it is cleared here.
    fax::setServerProgram(QString());
}
