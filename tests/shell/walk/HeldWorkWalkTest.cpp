#include "WalkFixture.h"

#include "support/WaitUntil.h"

#include <QAction>

// The backup methods window, opened from its menu and then left behind the
// main window, holds its work: Interface Grossistes, asked for meanwhile,
// is refused. The refusal names the window that holds the work and brings
// it back to the front, where the user can finish with it.
using HeldWorkWalkTest = WalkTest;

TEST_F(HeldWorkWalkTest, AWorkHeldByAWindowOfThisWorkstationIsRefusedNamingThatWindow)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QAction* methods = w.action(QStringLiteral("UtilSauv"), 2);
    QAction* wholesalers = w.action(QStringLiteral("UtilInt"), 10);
    ASSERT_TRUE(methods && methods->isEnabled());
    ASSERT_TRUE(wholesalers && wholesalers->isEnabled());
    EscapeAnswers answers;
    ModalCloser closer;
    QPointer<QWidget> holder;
    bool held = false;
    bool broughtForward = false;
    bool wholesalersOpened = false;
    // The menu waits for the methods window to close: the rest happens
    // while it is up.
    QTimer::singleShot(0, [&] {
        holder = shownWindow("MethodeSauve");
        if (!holder)
            return;
        held = true;
        QApplication::setActiveWindow(&w);
        wholesalers->trigger();
        wholesalersOpened = shownWindow("frmInterGrossistes") != nullptr;
        broughtForward = bool(waitUntil([&] { return holder && QApplication::activeWindow() == holder; }, 2000));
        if (holder)
            holder->close();
    });
    methods->trigger();
    ASSERT_TRUE(held) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(wholesalersOpened);
    QStringList refusals;
    for (const QString& t : answers.texts)
        if (t.contains(QStringLiteral("Traitement non autorisé pour l'instant.")))
            refusals << t;
    ASSERT_EQ(refusals.size(), 1) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(refusals.first(), QStringLiteral("Traitement non autorisé pour l'instant.\n\nTravail en cours sur votre "
                                               "poste.\n\nFenêtre en cours : Méthode de sauvegarde/restauration"));
    EXPECT_TRUE(broughtForward);
    closeAllButMain();

    // Once the window is closed, its work is given back: nothing refuses.
    answers.texts.clear();
    wholesalers->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownWindow("frmInterGrossistes")) << answers.texts.join(QLatin1Char('|')).toStdString();
}
