/*
 * Exercises the printer selection window: which lines it lists, how a choice reaches
 * editionPrinter(), what it says on a failed choice, and where it opens. The first fixture
 * registers three devices in a fixed order, and many tests rely on the row numbers that follow
 * from it. The second fixture adds a company database and a workstation number, so that window
 * places can be stored and read back. Tests drive the window with keys, clicks or direct calls.
 * Where the window is opened through a blocking call, a zero-delay timer queued beforehand does
 * the driving from inside that call.
 */
#include "PrinterWindowFixture.h"

#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include "platform/print/InstalledPrinters.h"
#include "printing/engine/PrintEngine.h"
#include "printing/printdialog/PrinterChoice.h"
#include "printing/printerwindow/frmImprimante.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

using namespace printing;

namespace {

class frmImprimantePrinterWindowTest : public PrinterWindowTest {
protected:
    void SetUp() override
    {
        PrinterWindowTest::SetUp();
        // A device string holds a driver name, then its ports, separated by commas. Epson LQ has
        // two ports and so fills rows 0 and 1, HP LaserJet 4 is row 2 and HP DeskJet row 3. Adding
        // or moving a device here shifts the rows the tests expect.
        device("Epson LQ", "EPSON24,LPT1:,LPT2:");
        device("HP LaserJet 4", "HPPCL5MS,LPT3:");
        device("HP DeskJet", "HPDJ,COM1:");
        // This one key is what makes the Epson lines show "Oui" in the second column. The two HP
        // printers have no sequences, so theirs stays empty.
        sequence(QStringLiteral("Epson LQ"), "Lpi", QStringLiteral("6"));
    }
    static QStringList rows(const frmImprimante& w)
    {
        QStringList out;
        for (int i = 0; i < w.lstImprimantes->count(); ++i)
            out << w.lstImprimantes->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(frmImprimantePrinterWindowTest, OneLineAPrinterAndPortWithItsFastModeAndNetworkName)
{
    // Just LPT2: gets a network name. An empty answer leaves the port alone on its line, without
    // parentheses, as LPT1: shows.
    setPortNetworkNames([](const QString& port) {
        return port == QLatin1String("LPT2:") ? QStringLiteral("\\\\SERVEUR\\EPSON") : QString();
    });
    frmImprimante w;
    EXPECT_EQ(rows(w), (QStringList{"Epson LQ\tOui\tLPT1:", "Epson LQ\tOui\tLPT2: (\\\\SERVEUR\\EPSON)",
                                    "HP LaserJet 4\t\tLPT3:", "HP DeskJet\t\tCOM1:"}));
    // An empty function takes the resolver away again, so that it doesn't outlast this test.
    setPortNetworkNames({});
}

TEST_F(frmImprimantePrinterWindowTest, TheCurrentPrinterIsSelectedAndValiderMakesTheChosenLineTheEditionsPrinter)
{
    // Set before the window is built, because the row is selected at construction. HP DeskJet is
    // the last device, hence row 3 below.
    setDefaultPrinter({QStringLiteral("HP DeskJet"), QStringLiteral("HPDJ"), QStringLiteral("COM1:")});
    frmImprimante w;
    w.show();
    EXPECT_EQ(w.lstImprimantes->currentRow(), 3);
    // The click goes to the viewport, since visualItemRect() gives viewport coordinates. Row 1 is
    // the second Epson line: its name equals that of row 0, so the expected LPT2: proves that the
    // port comes from the chosen line too.
    QTest::mouseClick(w.lstImprimantes->viewport(), Qt::LeftButton, {},
                      w.lstImprimantes->visualItemRect(w.lstImprimantes->item(1)).center());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(editionPrinter(), (PrinterEntry{"Epson LQ", "EPSON24", "LPT2:"}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(frmImprimantePrinterWindowTest, ValiderWithoutASelectedPrinterSaysSoAndStaysOpen)
{
    frmImprimante w;
    w.show();
    // clearSelection() empties the selection without moving the current row, so a current row by
    // itself must not be enough for Valider.
    w.lstImprimantes->clearSelection();
    MessageRecorder messages;
    w.Bouton_Click(1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Sélectionnez d'abord une imprimante...")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Erreur")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(editionPrinter().name.isEmpty());
}

TEST_F(frmImprimantePrinterWindowTest, SelectionneTakesTheFirstPrinterWhoseNameBeginsWithTheGivenOne)
{
    // "HP" fits two printers and takes the first in list order. "hp d" shows that case is ignored
    // and is long enough to pass over the LaserJet. Text after a comma is a port: "Epson,LPT2:"
    // skips row 0 and takes row 1.
    const struct {
        const char* asked;
        PrinterEntry chosen;
    } cases[] = {
        {"HP", {"HP LaserJet 4", "HPPCL5MS", "LPT3:"}},
        {"hp d", {"HP DeskJet", "HPDJ", "COM1:"}},
        {"Epson,LPT2:", {"Epson LQ", "EPSON24", "LPT2:"}},
    };
    for (const auto& c : cases) {
        frmImprimante w;
        MessageRecorder none;
        EXPECT_TRUE(w.Selectionne(QString::fromUtf8(c.asked))) << c.asked;
        // The choice outlives the window of the previous case. As the three expected printers
        // differ, a call that chose nothing would leave the old one and fail here.
        EXPECT_EQ(editionPrinter(), c.chosen) << c.asked;
        EXPECT_TRUE(none.texts.isEmpty());
    }
}

TEST_F(frmImprimantePrinterWindowTest, SelectionneOfAMissingPrinterOrPortSaysWhatWasNotFound)
{
    // LPT3: does exist, but on the LaserJet. Name and port must fit the same line, so
    // "Epson,LPT3:" finds nothing.
    const struct {
        const char* asked;
        const char* message;
    } cases[] = {
        {"Canon", "Imprimante \"Canon\" non trouvée."},
        {"Epson,LPT3:", "Imprimante \"Epson\" sur le port \"LPT3:\" non trouvée."},
    };
    for (const auto& c : cases) {
        frmImprimante w;
        MessageRecorder messages;
        EXPECT_FALSE(w.Selectionne(QString::fromUtf8(c.asked)));
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Erreur")});
        EXPECT_TRUE(editionPrinter().name.isEmpty());
    }
}

TEST_F(frmImprimantePrinterWindowTest, OptionsAndRapideOpenTheSelectedPrintersSettingsAndSequences)
{
    frmImprimante w;
    w.show();
    w.lstImprimantes->setCurrentRow(2);
    PrinterEntry setUp;
    bool buttonsOff = false;
    // Takes the place of the settings window. The button's state is read inside the callback
    // because it is off just while the callback runs; the check after F3 sees it on again.
    w.openSettings = [&](QWidget*, const PrinterEntry& p) {
        setUp = p;
        buttonsOff = !w.Bouton[1]->isEnabled();
    };
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(setUp, (PrinterEntry{"HP LaserJet 4", "HPPCL5MS", "LPT3:"}));
    EXPECT_TRUE(buttonsOff);
    EXPECT_TRUE(w.Bouton[1]->isEnabled());
    // The sequences written in the editor show at once.
    w.openSequences = [this](QWidget*, const QString& printer) { sequence(printer, "Lpi", QStringLiteral("8")); };
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(rows(w)[2], QStringLiteral("HP LaserJet 4\tOui\tLPT3:"));
    // The lines are refreshed after the sequence editor returns, and the refresh has to keep the
    // user's row.
    EXPECT_EQ(w.lstImprimantes->currentRow(), 2);
}

TEST_F(frmImprimantePrinterWindowTest, ThePrintDialogsPrinterButtonOpensIt)
{
    installPrinterWindow();
    bool shown = false;
    // Queued before openPrinterChoice(), which doesn't return while the window is open. The timer
    // fires in the window's event loop, and its Escape lets the call end.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmImprimante*>(w); f && f->isVisible()) {
                shown = true;
                QTest::keyClick(f, Qt::Key_Escape);
            }
    });
    openPrinterChoice(nullptr);
    EXPECT_TRUE(shown);
    setPrinterChoiceOpener({});
}

TEST_F(frmImprimantePrinterWindowTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmImprimante"), [] { return new frmImprimante; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The company table of window places, on workstation 01.
class frmImprimantePrinterWindowPlaceTest : public frmImprimantePrinterWindowTest {
protected:
    void SetUp() override
    {
        frmImprimantePrinterWindowTest::SetUp();
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The inner scope creates the database with its single table and closes it, so that
            // OuvreBase() below opens a finished file.
            auto db = dao::CreateDatabase(path);
            schema::createTable(*db, *schema::companyDatabase().table(QStringLiteral("SysPositFiches")));
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        station.workstationNumber = QStringLiteral("01");
    }
    // Undoes SetUp() in reverse: the company database is unset before the base behind it is
    // closed, and the parent's part comes last. The test on base covers a base that was not
    // opened.
    void TearDown() override
    {
        setCompanyDatabase(nullptr);
        if (base)
            base->Close();
        frmImprimantePrinterWindowTest::TearDown();
    }
    int savedPlaces()
    {
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM SysPositFiches"), dao::dbOpenSnapshot);
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++n;
        return n;
    }
    // Opens the window as the print dialog does; `whileShown` runs on it.
    static void open(const std::function<void(frmImprimante&)>& whileShown)
    {
        // Runs once Affiche() has the window on screen. Escape follows whileShown, so a move made
        // there is already in effect when the window closes and its place is saved.
        QTimer::singleShot(0, [whileShown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<frmImprimante*>(w); f && f->isVisible()) {
                    whileShown(*f);
                    QTest::keyClick(f, Qt::Key_Escape);
                }
        });
        auto* window = new frmImprimante;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Affiche(nullptr);
        // WA_DeleteOnClose merely posts the deletion. Sending it now destroys this window before
        // the next open() creates another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<dao::Database> base;
    TaskFileContext station;
    // Declared after station, so it is built on an existing context and destroyed before it.
    ScopedTaskContext asStation{station};
};

} // namespace

TEST_F(frmImprimantePrinterWindowPlaceTest, TheWindowOpensWhereThisWorkstationLeftIt)
{
    open([](frmImprimante& f) { f.move(f.pos() + QPoint(37, 23)); });
    QPoint left;
    open([&left](frmImprimante& f) { left = f.pos(); });
    // Two windows have been closed by now and a single row exists: closing updates this
    // workstation's place instead of adding another.
    ASSERT_EQ(savedPlaces(), 1);
    QPoint again;
    open([&again](frmImprimante& f) { again = f.pos(); });
    EXPECT_EQ(again, left);

    // Choosing a printer by name shows nothing, and saves no place.
    {
        frmImprimante hidden;
        hidden.Selectionne(QStringLiteral("HP"));
    }
    QPoint after;
    open([&after](frmImprimante& f) { after = f.pos(); });
    EXPECT_EQ(after, left);
}

// What the system's printers write into the settings at start, with the
// program's PDF printer after them: listed, chosen and kept like another.
TEST_F(frmImprimantePrinterWindowTest, ThePdfPrinterIsListedAfterTheSystemsAndItsChoiceIsKept)
{
    platformprint::setPrinterSource([] {
        return QList<platformprint::InstalledPrinter>{{QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("CUPS:"), true}};
    });
    installPrinterOutput();
    // Reads the source set above, which is why that is removed only afterwards. The three devices
    // of SetUp() disappear from the list, leaving Laser in row 0 and the PDF printer in row 1.
    readInstalledPrinters();
    platformprint::setPrinterSource(nullptr);
    {
        frmImprimante w;
        w.show();
        ASSERT_EQ(rows(w), (QStringList{"Laser\t\tCUPS:", "PDF (fichier)\t\tFILE:"}));
        EXPECT_EQ(w.lstImprimantes->currentRow(), 0);
        QTest::mouseClick(w.lstImprimantes->viewport(), Qt::LeftButton, {},
                          w.lstImprimantes->visualItemRect(w.lstImprimantes->item(1)).center());
        QTest::keyClick(&w, Qt::Key_F2);
    }
    EXPECT_EQ(editionPrinter(), (PrinterEntry{"PDF (fichier)", "PDF", "FILE:"}));
    // A file has no text mode: the edition goes to the graphic output.
    EXPECT_EQ(engineServices().device->forcedOutput(), QLatin1Char('I'));
    frmImprimante again;
    // This window is built anew and not shown, yet it starts on row 1 where the first one started
    // on row 0: the row follows the stored choice.
    EXPECT_EQ(again.lstImprimantes->currentRow(), 1);
    engineServices() = EngineServices();
}
