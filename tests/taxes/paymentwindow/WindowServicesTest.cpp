/*
 * Checks the small services the payment forms share: key help texts, cut texts, the emptying of a
 * grid, saved form places and the choice of the active tab. The text and grid tests use no window.
 * The others run with an open company and a visible main window registered through
 * forms::setMainWindow, whose client area is the reference for form places. A place is written
 * with EcritPositionFiche, the form is moved away, and RestaurePositionFiche must bring it back
 * within that area.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/forms/FormTable.h"
#include "core/positions/PositionFiche.h"
#include "taxes/payment/WindowHelp.h"
#include "taxes/paymentwindow/FormPlaces.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The three flags stand for F4, F7 and F11, in that order.
TEST(WindowServicesPaymentWindowHelpTest, KeyHelpAndCutTexts)
{
    // This gap follows each key's text, even when it is the last one; the free text given as last
    // argument gets none.
    const QString gap = QStringLiteral("     ");
    EXPECT_EQ(taxes::keyHelpText(true, false, false, QStringLiteral("Client")), QStringLiteral("F4 : Liste des Clients") + gap);
    // The list's name takes an s, as Client gives Clients, unless it already ends with one, as
    // Tiers does.
    EXPECT_EQ(taxes::keyHelpText(true, false, false, QStringLiteral("Tiers")), QStringLiteral("F4 : Liste des Tiers") + gap);
    EXPECT_EQ(taxes::keyHelpText(true), QStringLiteral("F4 : ") + gap);
    EXPECT_EQ(taxes::keyHelpText(false, false, true), QStringLiteral("F11 : Premier code libre ") + gap);
    EXPECT_EQ(taxes::keyHelpText(true, true, true, QStringLiteral("Fournisseur"), QStringLiteral("F8 : Note")),
              QStringLiteral("F4 : Liste des Fournisseurs") + gap + QStringLiteral("F7 : Accès à la fiche Fournisseur")
                  + gap + QStringLiteral("F11 : Premier code libre ") + gap + QStringLiteral("F8 : Note"));
    // With no key to announce, the extra text is dropped too and the result is empty.
    EXPECT_EQ(taxes::keyHelpText(false, false, false, QString(), QStringLiteral("rien")), QString());
    // The length comes first: 4 keeps ABCD, 10 is more than the six characters and changes
    // nothing, 0 leaves an empty text.
    EXPECT_EQ(taxes::TronqueTexte(4, QStringLiteral("ABCDEF")), QStringLiteral("ABCD"));
    EXPECT_EQ(taxes::TronqueTexte(10, QStringLiteral("ABCDEF")), QStringLiteral("ABCDEF"));
    EXPECT_EQ(taxes::TronqueTexte(0, QStringLiteral("ABC")), QString());
}

// Notes each call as a word in one list, so a single comparison checks which calls were made, how
// often and in what order.
class RecordingGrid : public taxes::GridSettings {
public:
    QStringList calls;
    void setInitialPlacement(bool on) override { calls << (on ? "placement on" : "placement off"); }
    void EffaceDonnee() override { calls << "empty"; }
    void StockerParametrage(bool message) override { calls << (message ? "store, told" : "store"); }
};

TEST(WindowServicesPaymentWindowHelpTest, AGridIsEmptiedUnderItsInitialPlacement)
{
    RecordingGrid grid;
    taxes::VideGrille(grid);
    // The emptying must fall between the two placement calls. A call to StockerParametrage would
    // add an entry and fail the comparison.
    EXPECT_EQ(grid.calls, (QStringList{"placement on", "empty", "placement off"}));
    // A null first argument must be accepted: the test only requires that the call returns.
    taxes::RegenereListeRgl(nullptr, QStringLiteral("Code"), QStringLiteral("30FM"));
}

class WindowServicesFormPlaceTest : public ShellTest {
protected:
    // The main window gets its central widget and is shown before it is registered, because
    // client() measures that widget on the screen.
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Toitures Blanc")));
        ASSERT_EQ(OuvreSociete(), 0);
        main.setCentralWidget(new QWidget);
        main.setGeometry(50, 50, 800, 600);
        main.show();
        forms::setMainWindow(&main);
    }
    void TearDown() override
    {
        // The registration is removed first: main is a member of the fixture and is destroyed
        // after TearDown.
        forms::setMainWindow(nullptr);
        ShellTest::TearDown();
    }
    // The central widget's rectangle in screen coordinates, so that it can be compared with the
    // position of a top-level form.
    QRect client() const
    {
        QWidget* c = main.centralWidget();
        return QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    QMainWindow main;
};

// Saved places relative to the main window's client area (800 x 600 here)
// of a 300 x 200 form, and where the form is put back.
TEST_F(WindowServicesFormPlaceTest, ASavedPlaceBeyondTheMainWindowIsPulledBackInside)
{
    // A form too far right goes to 800 - 300 = 500, one too low to 600 - 200 = 400, and negative
    // offsets become 0. An axis that already fits keeps its value: (700, 100) gives (500, 100).
    const struct {
        const char* label;
        QPoint saved;
        QPoint placed;
    } cases[] = {
        {"inside", {40, 60}, {40, 60}},
        {"beyond the right edge", {700, 100}, {500, 100}},
        {"beyond the bottom edge", {100, 500}, {100, 400}},
        {"beyond both", {1350, 1050}, {500, 400}},
        {"above and left", {-80, -30}, {0, 0}},
    };
    for (const auto& c : cases) {
        QWidget form(nullptr, Qt::Window);
        form.setObjectName(QStringLiteral("frmModReg"));
        // The surface is not passed to RestaurePositionFiche, which has to reach it through the
        // form.
        auto* surface = new QWidget(&form);
        surface->setObjectName(QStringLiteral("Picture1"));
        surface->setGeometry(10, 40, 50, 50);
        const QRect area = client();
        form.setGeometry(QRect(area.topLeft() + c.saved, QSize(300, 200)));
        form.show();
        EcritPositionFiche(&form);
        // Moved away after saving, so that the checks below depend on the restoring.
        form.move(100, 100);

        taxes::RestaurePositionFiche(&form, 3000, 4500);
        EXPECT_EQ(form.size(), QSize(300, 200)) << c.label;
        // The place is stored in twips: a pixel or two may go in the round trip.
        const QPoint placed = form.pos() - area.topLeft();
        EXPECT_NEAR(placed.x(), c.placed.x(), 2) << c.label;
        EXPECT_NEAR(placed.y(), c.placed.y(), 2) << c.label;
        // No tolerance here: whatever the rounding, the form may not stick out on the right or at
        // the bottom.
        EXPECT_LE(form.x() + form.width(), area.x() + area.width()) << c.label;
        EXPECT_LE(form.y() + form.height(), area.y() + area.height()) << c.label;
        // The grid surface fills the form but its margins and its own top.
        EXPECT_EQ(surface->width(), 300 - 20) << c.label;
        // With the surface at (10, 40), this makes 280 wide and 120 high.
        EXPECT_EQ(surface->height(), 200 - 40 - 40) << c.label;
    }
}

TEST_F(WindowServicesFormPlaceTest, AFormWithoutSavedPlaceTakesTheDefaultSize)
{
    QWidget form(nullptr, Qt::Window);
    form.setObjectName(QStringLiteral("frmNouveau"));
    form.show();
    // No place was written for this form, so the default size applies. The height comes before the
    // width, in twips: at 15 to the pixel, 3000 gives 200 and 4500 gives 300.
    taxes::RestaurePositionFiche(&form, 3000, 4500);
    EXPECT_EQ(form.size(), QSize(300, 200));
    const QRect area = client();
    EXPECT_LE(form.x() + form.width(), area.x() + area.width());
}

} // namespace

namespace {

TEST_F(WindowServicesFormPlaceTest, ActiveOngletSkipsDisabledControlsAndTabs)
{
    QWidget form(nullptr, Qt::Window);
    auto* tabs = new QTabWidget(&form);
    for (const char* name : {"Général", "Lignes", "Note"})
        tabs->addTab(new QWidget, QString::fromUtf8(name));
    // The first tab added is the current one, so index 0 is where the form starts.
    tabs->setTabEnabled(1, false);
    auto* off = new QLineEdit(&form);
    off->setEnabled(false);
    auto* on = new QLineEdit(&form);
    form.show();
    // QApplication::focusWidget() reports a widget of the active window, so the form has to be
    // active for the focus checks.
    QApplication::setActiveWindow(&form);

    // Asking for the disabled tab 1 leaves tab 0 current, whereas tab 2 is enabled and is reached.
    taxes::ActiveOnglet(tabs, 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    taxes::ActiveOnglet(tabs, 2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    on->setFocus();
    // A disabled control is passed over and the focus stays where it was.
    taxes::ActiveOnglet(off);
    EXPECT_EQ(QApplication::focusWidget(), on);
    // Without an index the focus goes to the tab widget itself or to something inside it; both are
    // accepted.
    taxes::ActiveOnglet(tabs);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == tabs || tabs->isAncestorOf(focus));
}

} // namespace
