/*
 * Drives the fax mailing window against company, layout and fax databases built afresh for each
 * test. SetUp wires the data directory, settings, print drivers, parties, message answers and
 * clock; the tests then open the window, fill its fields, press F2 and read back the fax tables,
 * the printer's count or the recorded messages. Time stands still unless a test moves `clock`, and
 * the tests call Timer_Timer by hand instead of waiting for its 15-second interval. Much of what
 * SetUp installs is shared by the whole process, so TearDown puts it back before the next test.
 */
#include "fax/window/frmMailingFax.h"

#include "company/files/DataDirectory.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/startup/StartState.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "fax/FaxSettings.h"
#include "fax/window/frmSyntheseFax.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/fax/FaxModem.h"
#include "platform/fax/WaitingFaxSender.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "support/FormTexts.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace printing;

namespace {

// Read once when the program starts, so the clock and the dates typed in the window agree even if
// midnight passes during the run.
const QDate kTomorrow = QDate::currentDate().addDays(1);

// Stands in for the layout's script: whatever it is asked to run, it prints the one block "Page".
// That name must match the block built by loadLayout in SetUp. It offers no script lists.
class MailingPage : public EditionLanguage {
public:
    bool run(PrintEngine& engine, const QString&) override
    {
        engine.ImprimeBlocs(QStringLiteral("Page"));
        return true;
    }
    ScriptList* list(const QString&) override { return nullptr; }
    QList<ScriptList*> openLists() override { return {}; }
};

// The printer: the documents it was given.
class CountingPrinter : public OutputDriver {
public:
    bool startDocument(PrintEngine&) override { return true; }
    bool startPage(PrintEngine&) override { return true; }
    void drawBlock(PrintEngine&, int, QPoint, const QStringList&) override {}
    bool endPage(PrintEngine&) override { return true; }
    // Counted at the end of a document, so the total covers finished documents and not those
    // merely started.
    void endDocument(PrintEngine&) override { ++documents; }
    int documents = 0;
};

// Customers and suppliers, a "MAILFAX" layout, the fax service on a machine
// with a modem that this workstation uses, and a clock the test moves.
class frmMailingFaxTest : public SchemaCompanyTest {
protected:
    frmMailingFaxTest() : SchemaCompanyTest({"SysPositFiches", "Client", "Fournisseur"}) {}

    // The order counts: paths first, then the fax parameters written through them, then
    // InitialiseFax, which needs both in place. The layout base and the print services follow, and
    // the parties come last.
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        QDir().mkpath(dir.filePath(QStringLiteral("FIC")));
        QDir().mkpath(dir.filePath(QStringLiteral("machine")));
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        taskfile::setIdentityFilePath(dir.filePath(QStringLiteral("machine/Pradel.dat")));
        // The "nowhere" folder is not created, so no server program can start from this path. The
        // tests do the sending themselves through sendDue.
        fax::setServerProgram(dir.filePath(QStringLiteral("nowhere/zuvfax")));
        // A fixed amount of free space keeps the result independent of the disk the tests run on.
        startup::setFreeSpaceProbe([](const QString&) { return qint64(50'000'000); });
        EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QStringLiteral("1"));
        EcritParametreFax(fax::kFaxSection, QStringLiteral("UTIL"), QLatin1Char('/') + IdentifiantPoste() + QLatin1Char('/'));
        InitialiseFax();
        // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still runs
        // TearDown.
        ASSERT_NE(fax::faxDatabase(), nullptr);

        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        Layout l;
        l.type = QStringLiteral("MAILFAX");
        // The number and the name together give the line "2 - Promotion" that the window's list is
        // expected to show.
        l.number = 2;
        l.name = QStringLiteral("Promotion");
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), l, QRect(0, 0, 750, 1060)), 2);
        setBaseEditions(layouts);

        EngineServices& s = engineServices();
        s.language = &language;
        // Ignores the type and number asked for: any layout comes back as the same single page.
        // The stored "Promotion" layout therefore serves the choice in the window, while this one
        // is what gets printed.
        s.loadLayout = [](const QString&, int) {
            Layout page;
            LayoutBlock block;
            block.name = QStringLiteral("Page");
            block.height = 500;
            page.blocks << block;
            LayoutItem frame;
            frame.kind = kItemFrame;
            // The second point is the bottom right corner and not a size: the frame is 681 wide
            // and 381 high, and its lower edge at 400 stays within the block's height of 500.
            frame.rect = QRect(QPoint(20, 20), QPoint(700, 400));
            page.items << frame;
            return std::optional<Layout>(page);
        };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        installFaxOutput();
        // The services keep a bare pointer to a member of the fixture, so TearDown has to reset
        // them before the fixture is destroyed.
        s.drivers.insert(QLatin1Char(kOutputPrinter), &printer);

        // The spaces in the fax numbers matter: the queue is later searched for '0111', without
        // one.
        add("Client", {{"Code", "C1"}, {"Nom", "Dupont"}, {"Fax", "01 11"}, {"CP", "75001"}});
        add("Client", {{"Code", "C2"}, {"Nom", "Martin"}, {"Fax", "01 22"}, {"CP", "69000"}});
        add("Fournisseur", {{"Code", "F1"}, {"Nom", "Négoce"}, {"Fax", "01 33"}, {"CP", "75010"}});
        // `answer` is read when a message appears, not now, so a test can change its reply between
        // two steps.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            return answer;
        });
        // Reads the member at each call, so moving `clock` takes effect the next time the window
        // asks for the time.
        frmMailingFax::setClock([this] { return clock; });
    }
    void TearDown() override
    {
        // Deleting a window also deletes its children, and a summary window can be both a child of
        // the mailing window and a top-level widget. The QPointer then turns null, and deleting
        // null does nothing, where a plain pointer would be deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmMailingFax*>(w) || qobject_cast<frmSyntheseFax*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // The clock and the message responder capture this fixture, so they go before it does, but
        // only after the windows that may use them.
        frmMailingFax::setClock(nullptr);
        modal::Seam<messages::MessageRequest>::popResponder();
        engineServices() = EngineServices();
        // The shared reference to the layout base is dropped before the base is closed.
        setBaseEditions(nullptr);
        FermeBase(layouts);
        fax::stopFaxService();
        faxState() = FaxState();
        fax::setServerProgram(QString());
        platformfax::FaxModem::setLineAnswer(0);
        startup::setFreeSpaceProbe(nullptr);
        taskfile::setIdentityFilePath(QString());
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
        SchemaCompanyTest::TearDown();
    }
    // Gives null when the window declines to open. Activation and a round of events come before
    // the return, so that focus and keys reach the window. `window` is overwritten each time: a
    // test that needs the earlier one must keep its own pointer.
    frmMailingFax* open()
    {
        window = frmMailingFax::Ouvre(nullptr);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // Focus moves before the text is set, as for a user, so the field filled before loses the
    // focus.
    void type(int field, const QString& text)
    {
        window->Saisie[size_t(field)]->setFocus();
        window->Saisie[size_t(field)]->SetText(text);
    }
    // Takes the first field of the first row, so the query must return a row, as a Count(*) does.
    // The record set is opened anew for each call and sees lines added or removed since.
    int faxCount(const QString& sql)
    {
        auto rs = fax::faxDatabase()->OpenRecordset(sql);
        return rs->Fields(0).Value().toInt();
    }
    // Plays the part of the fax program: sets what the line will answer, sends what is due at the
    // test's clock and returns how many faxes that was.
    int sendDue(int lineAnswer)
    {
        platformfax::FaxModem::setLineAnswer(lineAnswer);
        return platformfax::sendDueFaxes({sharedSettingsPath(), dir.path() + QLatin1Char('/'), fax::machineSettingsFile()},
                                         clock);
    }

    std::shared_ptr<dao::Database> layouts;
    MailingPage language;
    CountingPrinter printer;
    // Turns null by itself if the window is destroyed.
    QPointer<frmMailingFax> window;
    QStringList texts;
    // The reply to the message boxes: 1 accepts, 2 refuses.
    int answer = 1;
    // One minute before the 09:00 typed in the first test, so a mailing planned for then is not
    // yet due.
    QDateTime clock{kTomorrow, QTime(8, 59)};
    TaskFileContext context;
    // Members are initialised in the order declared, so `context` must stay above `station`. The
    // comma expression fills in the identity first and then hands over the context, all before
    // SetUp runs.
    ScopedTaskContext station{(context.identity = QStringLiteral("POSTE1"), context)};
};

} // namespace

// Follows one mailing through its stages: at 08:59 the timer queues nothing, at 09:00:05 it queues
// the three parties, and once they are sent the next tick closes the mailing and shows the
// summary.
TEST_F(frmMailingFaxTest, AFaxMailingQueuesEachPartyAtThePlannedMinuteAndShowsItsResult)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window->Saisie[frmMailingFax::kTiers]->Text(), QStringLiteral("Tous"));
    EXPECT_EQ(window->Saisie[frmMailingFax::kFamilles]->Text(), QStringLiteral("Toutes"));
    ASSERT_EQ(window->lstParam->count(), 1);
    EXPECT_EQ(window->lstParam->item(0)->text(), QStringLiteral("2 - Promotion"));
    type(frmMailingFax::kDate, kTomorrow.toString(QStringLiteral("dd/MM/yyyy")));
    type(frmMailingFax::kHeure, QStringLiteral("09:00"));
    type(frmMailingFax::kSortie, QStringLiteral("T"));
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_TRUE(faxState().mailingRunning);
    EXPECT_EQ(LitParametre(QStringLiteral("Mailing"), QStringLiteral("Demande")), IdentifiantPoste());
    EXPECT_FALSE(window->Saisie[frmMailingFax::kTiers]->isEnabled());
    EXPECT_TRUE(window->Timer->isActive());
    EXPECT_EQ(window->Timer->interval(), 15000);

    // The clock still says 08:59, so this tick must leave the queue empty.
    window->Timer_Timer();
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);

    // Closing the program now asks first.
    faxState().available = true;
    answer = 2;
    EXPECT_FALSE(DemandeMailing());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Vous avez demandé l'envoi d'un mailing.")));
    // Restored before the timer runs again, since any later message would take the same refusal.
    answer = 1;

    clock = QDateTime(kTomorrow, QTime(9, 0, 5));
    window->Timer_Timer();
    // The fields were left at "Tous" and "Toutes", so both customers and the supplier are queued:
    // 2 + 1 = 3.
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax WHERE Mailing=True")), 3);
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax WHERE NumFax='0111' AND IdTiers='C1' "
                                      "AND NomTiers='Dupont' AND TitreFax='Mailing Fax'")),
              1);
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax WHERE IdTiers='F1'")), 1);
    EXPECT_FALSE(sortieFaxActive());

    clock = clock.addSecs(60);
    EXPECT_EQ(sendDue(0), 3);
    // With the three faxes sent, this tick finds the mailing finished: it unlocks the fields,
    // stops the timer and opens the summary as a child of the window.
    window->Timer_Timer();
    EXPECT_FALSE(faxState().mailingRunning);
    EXPECT_TRUE(window->Saisie[frmMailingFax::kTiers]->isEnabled());
    EXPECT_FALSE(window->Timer->isActive());
    frmSyntheseFax* summary = window->findChild<frmSyntheseFax*>();
    ASSERT_NE(summary, nullptr);
    // 3 sent out of 3 gives 100 %, and 0 rejected out of 3 gives 0 %.
    EXPECT_EQ(summary->TextEnvoi->text(), QStringLiteral("3 soit 100 %"));
    EXPECT_EQ(summary->TextRejet->text(), QStringLiteral("0 soit 0 %"));
}

// Printing happens within the F2 key press, with no planned minute and no timer tick. The family
// "Client" keeps C1 and C2 and leaves out F1, hence two documents.
TEST_F(frmMailingFaxTest, PrinterOutputPrintsEachChosenPartyAndQueuesNothing)
{
    ASSERT_NE(open(), nullptr);
    type(frmMailingFax::kFamilles, QStringLiteral("Client"));
    type(frmMailingFax::kSortie, QStringLiteral("I"));
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(printer.documents, 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ResultatMailing")), 0);
    EXPECT_FALSE(faxState().mailingRunning);
    // The layout asks the selection of the party being printed.
    EXPECT_TRUE(window->FROMZUVIMPR(EditionValueRequest, {QStringLiteral("MYSQL")})
                    .toString()
                    .startsWith(QStringLiteral("Select distinctrow Tiers.* FROM  Tiers  Where ")));
    EXPECT_EQ(window->FROMZUVIMPR(8, {}).toString(), QString());
}

// The code ZZ matches no party. It is still in the field at the second F2, so the missing layout
// has to be reported ahead of the empty selection. texts.value() gives an empty string if a
// message did not come, so the test fails without reading out of range.
TEST_F(frmMailingFaxTest, NoPartyOrNoLayoutIsRefused)
{
    ASSERT_NE(open(), nullptr);
    type(frmMailingFax::kTiers, QStringLiteral("ZZ"));
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(texts.value(0), QStringLiteral("Aucune Edition n'est possible\nselon les critères spécifiés."));
    window->lstParam->setCurrentItem(nullptr);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_TRUE(texts.value(1).startsWith(QStringLiteral("Il n'existe aucun paramétrage")));
    EXPECT_FALSE(faxState().mailingRunning);
}

TEST_F(frmMailingFaxTest, APartyListMarkedBeyondTheFieldKeepsTheFirstCodes)
{
    // Pads the numbers to seven digits, so i = 3 gives C0000003. With a comma each code takes 9
    // characters, and the 38 codes come to about 342, well past the field's 255; 28 of them fit.
    for (int i = 3; i <= 40; ++i)
        add("Client", {{"Code", QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'))}, {"Nom", "X"}});
    ASSERT_NE(open(), nullptr);
    window->Saisie[frmMailingFax::kTiers]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(window->Saisie[frmMailingFax::kTiers], Qt::Key_F4);
    QCoreApplication::processEvents();
    lists::frmZUVListe* list = nullptr;
    // The list opens as a window of its own, so it is looked for among the top-level widgets;
    // hidden lists are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
            list = l;
    ASSERT_NE(list, nullptr) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Sélection"));
    list->Positionne(0, lists::PositFirst);
    // Marks the current line before moving, so the first one is included; Positionne answers -1
    // when there is no next line.
    do
        list->Sélectionne(false);
    while (list->Positionne(1, lists::PositRelative) != -1);
    QTest::keyClick(list->page(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_FALSE(texts.isEmpty());
    // Only the two ends of the message are compared, leaving the part between them free.
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Seules ")));
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral("sélection ont été retenues.")));
    const QString kept = window->Saisie[frmMailingFax::kTiers]->Text();
    EXPECT_LE(kept.size(), 255);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("C0000003,")));
}

TEST_F(frmMailingFaxTest, OpeningDuringAMailingCancelsOnlyThisWorkstationsFaxes)
{
    // Adds a waiting mailing line together with its picture file, whose path is stored relative to
    // the data directory. A failed ASSERT in here leaves only the lambda, not the test.
    auto queue = [this](const QString& poste, const QString& id) {
        const QString file = QStringLiteral("FIC/fax") + id + QStringLiteral(".PCX");
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        fax::faxDatabase()->Execute(QStringLiteral("INSERT INTO ListeFax (NumFax, Concepteur, FichierPCX, EnCours, "
                                                   "Mailing) VALUES ('01', '%1', '%2', 'N', True)")
                                        .arg(poste, file));
    };
    ASSERT_NE(open(), nullptr);
    type(frmMailingFax::kSortie, QStringLiteral("T"));
    // A day later than the test's clock, so the mailing stays pending and queues nothing itself.
    // The two lines counted below are those added by queue().
    type(frmMailingFax::kDate, kTomorrow.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(window, Qt::Key_F2);
    ASSERT_TRUE(faxState().mailingRunning);
    queue(IdentifiantPoste(), QStringLiteral("A1"));
    queue(QStringLiteral("POSTEB"), QStringLiteral("B1"));
    // open() is about to replace `window`, so the first window is kept here to see what becomes of
    // it.
    QPointer<frmMailingFax> first = window;

    answer = 2; // "Non": the new window does not open
    EXPECT_EQ(frmMailingFax::Ouvre(nullptr), nullptr);
    EXPECT_EQ(texts.last(), QStringLiteral("Procedure de mailing en cours.\nSouhaitez-vous l'annuler!"));
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax")), 2);

    answer = 1;
    ASSERT_NE(open(), nullptr);
    QCoreApplication::processEvents();
    // The first window may be deleted or merely hidden; both count as closed.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    // Of the two lines only POSTEB's remains, and the picture files follow their lines: A1 is
    // deleted, B1 stays.
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax")), 1);
    EXPECT_EQ(faxCount(QStringLiteral("SELECT Count(*) FROM ListeFax WHERE Concepteur='POSTEB'")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("FIC/faxA1.PCX"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("FIC/faxB1.PCX"))));
    EXPECT_FALSE(faxState().mailingRunning);
}

TEST_F(frmMailingFaxTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmMailingFax"), [] { return new frmMailingFax; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
