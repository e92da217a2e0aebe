/*
 * Checks the print dialog in its second role, as the progress window of a running edition. A small
 * language stands in for the real one and prints a block per row; its hook acts on the window from
 * inside the edition, as a user would between two blocks. The tests then compare the number of
 * printed blocks with the row at which the edition was stopped. The engine's services, the dialog
 * and the printer lookup are global, so each test that installs them puts them back.
 */
#include "DialogFixture.h"

#include "platform/ctl/StdBout.h"
#include "core/messages/ModalSeam.h"
#include "printing/Edition.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/PrintEngine.h"
#include "printing/printdialog/PrintDialog.h"
#include "support/MessageRecorder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

using namespace printing;

namespace {

// Prints one detail block per row; `during` runs before the row it names.
class RowsLanguage : public EditionLanguage {
public:
    int rows = 5;
    int printed = 0;
    // Called for each row even after a stop, as the loop runs to its end; a hook must therefore
    // pick its row, or it would look for a window that is gone.
    std::function<void(PrintEngine&, int row)> during;
    bool run(PrintEngine& engine, const QString&) override
    {
        for (int row = 0; row < rows; ++row) {
            if (during)
                during(engine, row);
            // A block that was printed moves the current line. Once the edition is stopped the
            // line stays where it is, so the remaining rows are not counted.
            const int before = engine.currentLine();
            engine.ImprimeBlocs(QStringLiteral("Détail"));
            if (engine.currentLine() != before)
                ++printed;
        }
        // True even after a stop: the tests read the interruption from ImpressionArretee, not from
        // this result.
        return true;
    }
};

// Finds the window among the top-level ones, because the engine opens it and the tests hold no
// pointer to it. A hidden window counts as none.
frmEdtParam* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmEdtParam*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// A screen edition of a list of rows, with the dialog installed as the
// engine's progress window.
class ProgressFaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPrintDialog();
        setPrinterLookup([] { return PrinterIdentity{QStringLiteral("Bureau"), QStringLiteral("LPT1:")}; });
        Layout layout;
        LayoutBlock block;
        block.name = QStringLiteral("Détail");
        block.height = 20;
        layout.blocks = {block};
        LayoutItem frame;
        frame.kind = kItemFrame;
        frame.rect = QRect(0, 0, 700, 20);
        layout.items = {frame};
        // The services keep a pointer to a member of this fixture, so TearDown has to clear them
        // before the fixture is destroyed.
        EngineServices& s = engineServices();
        s.language = &language;
        // The layout is captured by value: the local one is gone when the edition asks for it.
        s.loadLayout = [layout](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        edition.TypeEdition = QStringLiteral("CLIENT");
        edition.NumParam = 1;
        edition.Titre = QStringLiteral("Liste des clients");
    }
    void TearDown() override
    {
        engineServices() = EngineServices();
        modal::Seam<PrintDialogRequest>::installWindow({});
        setEditionProgress(nullptr);
        setPrinterLookup({});
        // Windows released with deleteLater are only destroyed when this event is delivered, and
        // no event loop runs here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RowsLanguage language;
    DescriptionEdition edition;
};

} // namespace

TEST_F(ProgressFaceTest, TheEditionShowsItsProgressAndInterrompreStopsIt)
{
    // The recorder answers with button 1, "Interrompre"; the next test answers 2, "Poursuivre".
    MessageRecorder messages(1);
    language.during = [&messages](PrintEngine& e, int row) {
        if (row != 2)
            return;
        frmEdtParam* face = progressWindow();
        // A fatal assertion only leaves the lambda; the edition itself carries on.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->lbl->text(),
                  QStringLiteral("Impression du document \"Liste des clients\" sur l'imprimante \"Bureau (LPT1:)\""));
        EXPECT_EQ(face->Bouton[0]->Caption(), QStringLiteral("&Interrompre"));
        EXPECT_TRUE(face->Bouton[0]->isVisible());
        EXPECT_FALSE(face->panProgress->isVisible()) << "no gauge for the screen";
        EXPECT_FALSE(face->panParam->isVisible());
        EXPECT_FALSE(face->panBoutons->isVisible());
        QTest::mouseClick(face->Bouton[0], Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.texts[0], QStringLiteral("Confirmez l'interruption de l'édition"));
        EXPECT_EQ(messages.titles[0], QStringLiteral("Interruption"));
        ASSERT_EQ(messages.shown[0].buttons.size(), 2);
        EXPECT_EQ(messages.shown[0].buttons[0].caption, QStringLiteral("&Interrompre"));
        EXPECT_EQ(messages.shown[0].buttons[1].caption, QStringLiteral("&Poursuivre"));
        EXPECT_TRUE(e.ImpressionArretee());
        EXPECT_FALSE(face->isVisible());
    };
    LanceEdition(edition);
    EXPECT_TRUE(ImpressionArretee());
    // The stop came before row 2 was printed, which leaves rows 0 and 1.
    EXPECT_EQ(language.printed, 2);
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(printEngine().running());
}

TEST_F(ProgressFaceTest, PoursuivreLetsTheEditionEndAndTheWindowGoesWithIt)
{
    MessageRecorder messages(2);
    bool shownDuring = false;
    language.during = [&shownDuring](PrintEngine&, int row) {
        if (row != 1)
            return;
        frmEdtParam* face = progressWindow();
        ASSERT_NE(face, nullptr);
        // Escape asks the same question as the button.
        QTest::keyClick(face, Qt::Key_Escape);
        shownDuring = face->isVisible();
    };
    LanceEdition(edition);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(ImpressionArretee());
    EXPECT_EQ(language.printed, 5);
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(ProgressFaceTest, AnEscapeWaitingInTheQueueIsSeenBetweenTwoBlocks)
{
    MessageRecorder messages(1);
    language.during = [](PrintEngine&, int row) {
        if (row != 0)
            return;
        frmEdtParam* face = progressWindow();
        ASSERT_NE(face, nullptr);
        // Posted, not sent: the key waits until the engine handles events. Row 0 is printed by
        // then and row 1 is not, hence one block in all.
        QCoreApplication::postEvent(face, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    LanceEdition(edition);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(language.printed, 1);
}

TEST_F(ProgressFaceTest, ClosingTheWindowFromOutsideStopsTheEdition)
{
    MessageRecorder messages;
    language.during = [](PrintEngine&, int row) {
        // Closing the window directly asks for no confirmation. Rows 0 to 2 are out by then, so
        // three blocks are counted.
        if (row == 3)
            progressWindow()->close();
    };
    LanceEdition(edition);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(language.printed, 3);
}

TEST(ProgressFaceGaugeTest, ValuesOutsideTheGaugeAreClamped)
{
    frmEdtParam face;
    // The second argument shows the gauge, which the screen edition above leaves hidden.
    face.showProgress(QStringLiteral("Impression du document"), true);
    EXPECT_TRUE(face.panProgress->isVisible());
    const std::pair<int, int> cases[] = {{-5, 0}, {40, 40}, {100, 100}, {150, 100}};
    for (const auto& [given, shown] : cases) {
        face.setProgress(given);
        EXPECT_EQ(face.panProgress->value(), shown) << given;
    }
    face.unload();
}

TEST(ProgressFacePrinterLookupTest, TheDialogKeepsThePrinterTheOutputChose)
{
    // Set before the dialog is installed, to show that installing does not replace a lookup
    // already there.
    setPrinterLookup([] { return PrinterIdentity{QStringLiteral("Matricielle"), QStringLiteral("LPT2:")}; });
    installPrintDialog();
    EXPECT_EQ(currentPrinter().name, QStringLiteral("Matricielle"));
    EXPECT_EQ(currentPrinter().port, QStringLiteral("LPT2:"));
    // With an empty title the sentence leaves out the quoted part altogether.
    EXPECT_EQ(progressText(QLatin1Char(kOutputPrinter), QString(), currentPrinter()),
              QStringLiteral("Impression du document sur l'imprimante \"Matricielle (LPT2:)\""));
    modal::Seam<PrintDialogRequest>::installWindow({});
    setEditionProgress(nullptr);
    setPrinterLookup({});
}
