#include "MainWindowFixture.h"

#include "platform/win/Twips.h"

#include <QScreen>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// Started, moved, left and started again: the main window comes back where
// it was left, start after start, and the place kept is the one restored.
using MainPlaceTest = MainWindowTest;

TEST_F(MainPlaceTest, TheMainWindowComesBackWhereItWasLeftStartAfterStart)
{
    EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("Non"));
    const QRect left(screenArea().topLeft() + QPoint(27, 33), QSize(500, 400));
    QString kept;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        frmMenu& w = start();
        closePopups();
        if (run == 0)
            w.setGeometry(left);
        EXPECT_EQ(w.geometry(), left);
        Messages m;
        EXPECT_TRUE(w.close());
        window.reset();
        const QString place = LitParametre(poste, QStringLiteral("Position Fenetre"));
        if (run == 0)
            kept = place;
        EXPECT_EQ(place, kept);
        setDerSoc(QStringLiteral("-") + dossier);
    }
    EXPECT_EQ(kept, QStringLiteral("%1;%2;7500;6000;0")
                        .arg(win::pixelsToTwips(left.left()))
                        .arg(win::pixelsToTwips(left.top())));
}

// A place left above the screen (a title bar lost at each start by an
// older version) comes back with the whole window on the screen.
TEST_F(MainPlaceTest, AMainWindowPlaceAboveTheScreenComesBackOnIt)
{
    EcritParametre(poste, QStringLiteral("Position Fenetre"), QStringLiteral("2175;-300;9000;6000;0"));
    frmMenu& w = start();
    closePopups();
    EXPECT_TRUE(screenArea().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y();
    EXPECT_EQ(w.size(), QSize(600, 400));
}
