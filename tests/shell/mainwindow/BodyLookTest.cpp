/*
 * Checks the hooks through which a document body changes the main window's caption and icon bar.
 * Starting the window fills the hooks, fullScreen and normal are then called as a body would, and
 * destroying the window empties them again.
 */
#include "MainWindowFixture.h"

#include "core/forms/MainWindowLook.h"

#include <QAction>

namespace {

// What a full-screen document body asks of the main window.
using BodyLookTest = MainWindowTest;

TEST_F(BodyLookTest, AFullScreenBodyAddsItsCaptionAndHidesTheIconBarUntilItLeaves)
{
    frmMenu& w = start();
    const QString own = w.windowTitle();
    QAction* barre = w.action(QStringLiteral("Fen"), 0);
    ASSERT_TRUE(barre);
    ASSERT_TRUE(w.PanIcones->CarreDecor->isVisible());
    const forms::MainWindowLook& look = forms::mainWindowLook();
    ASSERT_TRUE(look.fullScreen && look.normal && look.bottomPanelTop);
    EXPECT_EQ(look.bottomPanelTop(), w.PicDecor->mapToGlobal(QPoint(0, 0)).y());

    look.fullScreen(QStringLiteral("Devis D0001"));
    EXPECT_EQ(w.windowTitle(), own + QStringLiteral(" - Devis D0001"));
    EXPECT_FALSE(w.PanIcones->CarreDecor->isVisible());
    EXPECT_FALSE(barre->isEnabled());
    look.fullScreen(QStringLiteral("Devis D0002"));
    EXPECT_EQ(w.windowTitle(), own + QStringLiteral(" - Devis D0002")) << "the window's own caption is kept once";

    look.normal();
    EXPECT_EQ(w.windowTitle(), own);
    // The icon bar comes back according to the tick of its menu entry, not unconditionally.
    EXPECT_EQ(w.PanIcones->CarreDecor->isVisible(), barre->isChecked());
    EXPECT_TRUE(barre->isEnabled());
    // A second normal without a fullScreen between must leave the caption alone.
    look.normal();
    EXPECT_EQ(w.windowTitle(), own);

    window.reset();
    EXPECT_FALSE(forms::mainWindowLook().fullScreen) << "the main window gone, the body changes nothing";
}

} // namespace
