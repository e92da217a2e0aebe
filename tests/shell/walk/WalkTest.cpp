#include "WalkFixture.h"

#include "shell/menus/MenuTree.h"

#include <QMenuBar>
#include <iostream>

namespace {

const char* actionName(menus::Action a)
{
    switch (a) {
    case menus::Action::List:
        return "list";
    case menus::Action::Window:
        return "window";
    default:
        return "entry";
    }
}

} // namespace

// The first start on an empty folder: the demonstration company opens with
// nothing to answer but its tip, and the estimates menu is offered.
TEST_F(WalkTest, TheFirstStartOpensTheDemonstrationCompany)
{
    EscapeAnswers answers;
    frmMenu& w = start();
    EXPECT_EQ(currentFolderName().toUpper(), QStringLiteral("SOC01"));
    EXPECT_EQ(currentCompanyName(), QStringLiteral("Société Démonstration"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Société Démonstration"))) << w.windowTitle().toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(programEnds, 0);
}

// Every entry of every menu, taken in turn on the demonstration data as a
// new user trying the program would, and left with Esc: none may end in an
// error report, and every window it opened closes again.
TEST_F(WalkTest, EveryMenuEntryOpensAndClosesOnTheDemonstrationData)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QStringList seen;
    int visited = 0;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        if (e.action != menus::Action::List && e.action != menus::Action::Window && e.action != menus::Action::EntryPoint)
            continue;
        QAction* a = w.action(e.array, e.index);
        if (!a || !a->isVisible() || !a->isEnabled())
            continue;
        ++visited;
        EscapeAnswers answers;
        ModalCloser closer;
        a->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QStringList stayed = closeAllButMain();
        EXPECT_TRUE(answers.errorReports().isEmpty())
            << e.name().toStdString() << " (" << e.caption.toStdString() << "): "
            << answers.errorReports().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(stayed.isEmpty()) << e.name().toStdString() << " left open: " << stayed.join(',').toStdString();
        ASSERT_FALSE(currentFolderName().isEmpty()) << e.name().toStdString() << " closed the company";
        seen << QStringLiteral("%1 %2 %3: %4 %5")
                    .arg(e.name(), QString::fromLatin1(actionName(e.action)), e.caption, closer.met.join(QLatin1Char(',')),
                         answers.texts.join(QLatin1Char('|')).left(160));
    }
    EXPECT_GT(visited, 50);
    EXPECT_EQ(programEnds, 0);
    if (::testing::Test::HasFailure() || qEnvironmentVariableIsSet("WALK_LOG"))
        std::cout << seen.join(QLatin1Char('\n')).toStdString() << std::endl;
}
