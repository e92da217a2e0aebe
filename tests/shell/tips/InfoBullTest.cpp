#include "core/forms/FormTable.h"
#include "shell/tips/InfoBull.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A main window with three icons side by side, and a desktop whose pointer
// and active window the test moves.
class InfoBullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setGeometry(0, 0, 400, 100);
        for (int i = 0; i < 3; ++i) {
            icons[i] = new QPushButton(&main);
            icons[i]->setGeometry(10 + 50 * i, 10, 40, 40);
        }
        icons[0]->setProperty("Tag", QStringLiteral("Devis"));
        icons[1]->setProperty("Tag", QStringLiteral("Factures"));
        main.show();
        forms::setMainWindow(&main);
        active = &main;
        InfoBull::Desktop d;
        d.pointer = [this] { return pointer; };
        d.windowAt = [this](const QPoint& p) {
            QWidget* w = main.childAt(main.mapFromGlobal(p));
            return w ? w : (main.geometry().contains(p) ? &main : nullptr);
        };
        d.activeWindow = [this] { return active; };
        d.screenAt = [](const QPoint&) { return QRect(0, 0, 1024, 768); };
        tip = std::make_unique<InfoBull>(d);
    }
    void TearDown() override { forms::setMainWindow(nullptr); }

    void pointAt(int icon) { pointer = icons[icon]->mapToGlobal(QPoint(20, 20)); }

    QWidget main;
    QWidget other;
    QPushButton* icons[3] = {};
    QWidget* active = nullptr;
    QPoint pointer;
    std::unique_ptr<InfoBull> tip;
};

TEST_F(InfoBullTest, MovingFromOneIconToTheNextShowsTheSecondTipAndRestingDrawsNothingAgain)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral(" Devis  "));
    EXPECT_EQ(tip->LasthWnd(), icons[0]);
    for (int i = 0; i < 5; ++i)
        tip->Affiche(icons[0]);
    tip->Affiche(nullptr); // the timer's call
    EXPECT_EQ(tip->drawCount(), 1);
    EXPECT_TRUE(tip->isVisible());

    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_EQ(tip->text(), QStringLiteral(" Factures  "));
    EXPECT_EQ(tip->drawCount(), 2);
    EXPECT_EQ(tip->geometry().top(), pointer.y() + 16);
}

TEST_F(InfoBullTest, AControlWithoutTagHidesThePreviousTipAndShowsNone)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    ASSERT_TRUE(tip->isVisible());
    pointAt(2);
    tip->Affiche(icons[2]);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->drawCount(), 1);
    // A text given wins over the tag.
    tip->setLasthWnd(nullptr);
    tip->Affiche(icons[2], QStringLiteral("Aide"));
    EXPECT_EQ(tip->text(), QStringLiteral(" Aide  "));
}

TEST_F(InfoBullTest, NoTipUnlessTheRequiredWindowIsActive)
{
    active = &other;
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->drawCount(), 0);

    // A window of its own asks for tips while it is active.
    tip->setMenuhWnd(&other);
    tip->Affiche(icons[0]);
    EXPECT_TRUE(tip->isVisible());
    active = &main;
    tip->Affiche(icons[1]);
    EXPECT_EQ(tip->drawCount(), 1) << "the main window is not the required one now";
    tip->setMenuhWnd(nullptr);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->LasthWnd(), nullptr);
}

TEST_F(InfoBullTest, TheTimerHidesTheTipOnceThePointerLeftAndDesactiveShowsNone)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    pointer = QPoint(390, 90); // over the main window, no icon
    tip->Affiche(nullptr);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->LasthWnd(), nullptr);

    tip->setDesactive(true);
    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoBullTest, APointerOutsideTheControlShowsNothing)
{
    pointAt(0);
    tip->Affiche(icons[1]);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(InfoBullTest, AFixedTipKeepsItsPlace)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    const QPoint place = tip->geometry().topLeft();
    tip->setFormFixe(true);
    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_EQ(tip->geometry().topLeft(), place);
    // Only the next tip.
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_EQ(tip->geometry().top(), pointer.y() + 16);
}

} // namespace
