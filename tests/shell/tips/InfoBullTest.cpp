/*
 * Drives the tooltip window through a simulated desktop, so that the pointer and the active window
 * are plain fields the tests set. Affiche shows a control's tip, or, called with null as the timer
 * does, checks whether the current one may stay. A tip needs both the pointer over its control and
 * the right window active: the main window or one it owns, unless setMenuhWnd names another. The
 * later tests go through the hooks in forms, which connect windows and controls to the same
 * tooltip. drawCount tells a tip left alone from one drawn again.
 */
#include "core/forms/FormTable.h"
#include "core/forms/Tooltips.h"
#include "platform/win/Twips.h"
#include "shell/tips/InfoBull.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A main window with three icons side by side, and a desktop whose pointer
// and active window the test moves.
class InfoBullTest : public ::testing::Test {
protected:
    // The icons are 40 pixels wide and 50 apart, at x = 10, 60 and 110. The third has no Tag, for
    // the case without a tip.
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
        // Answers with the deepest child under the point, else the window itself. Extra windows
        // are searched before the main one, and those hidden or already destroyed are passed over.
        d.windowAt = [this](const QPoint& p) {
            for (QWidget* top : windows)
                if (top && top->isVisible() && top->geometry().contains(p)) {
                    QWidget* w = top->childAt(top->mapFromGlobal(p));
                    return w ? w : top;
                }
            QWidget* w = main.childAt(main.mapFromGlobal(p));
            return w ? w : (main.geometry().contains(p) ? &main : nullptr);
        };
        d.activeWindow = [this] { return active; };
        d.screenAt = [](const QPoint&) { return QRect(0, 0, 1024, 768); };
        tip = std::make_unique<InfoBull>(d);
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are removed before it and its tooltip are
        // destroyed.
        forms::setTooltipHooks({});
        forms::setMainWindow(nullptr);
    }

    // The shell's seam, pointed at this test's tooltip window.
    void installHooks()
    {
        forms::TooltipHooks hooks;
        hooks.show = [this](QWidget* control, const QString& text) { tip->Affiche(control, text); };
        hooks.setOwner = [this](QWidget* window) { tip->setMenuhWnd(window); };
        hooks.textWidthTwips = [this](const QString& text) { return tip->textWidthTwips(text); };
        forms::setTooltipHooks(std::move(hooks));
    }
    // A top-level window with one tipped button, away from the main window.
    std::unique_ptr<QWidget> window(QWidget* parent, const QString& tag, int left)
    {
        auto w = std::make_unique<QWidget>(parent, Qt::Window);
        w->setGeometry(left, 200, 200, 100);
        auto* button = new QToolButton(w.get());
        button->setObjectName(QStringLiteral("button"));
        button->setGeometry(10, 10, 40, 40);
        button->setProperty("Tag", tag);
        // The list holds QPointers and does not own the window: a test may destroy it and its
        // entry simply becomes null.
        windows << w.get();
        return w;
    }
    // Aims at the centre of a 40 by 40 control, in global coordinates.
    void pointAt(QWidget* control) { pointer = control->mapToGlobal(QPoint(20, 20)); }

    // A literal 0 selects this overload, as int is an exact match and a null pointer would need a
    // conversion.
    void pointAt(int icon) { pointer = icons[icon]->mapToGlobal(QPoint(20, 20)); }

    QWidget main;
    QWidget other;
    QPushButton* icons[3] = {};
    QWidget* active = nullptr;
    QPoint pointer;
    QList<QPointer<QWidget>> windows;
    std::unique_ptr<InfoBull> tip;
};

TEST_F(InfoBullTest, MovingFromOneIconToTheNextShowsTheSecondTipAndRestingDrawsNothingAgain)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_TRUE(tip->isVisible());
    // The text is padded with one space before and two after.
    EXPECT_EQ(tip->text(), QStringLiteral(" Devis  "));
    EXPECT_EQ(tip->LasthWnd(), icons[0]);
    // Neither repeated requests for the same control nor the timer's call may redraw, which would
    // make a resting tip flicker.
    for (int i = 0; i < 5; ++i)
        tip->Affiche(icons[0]);
    tip->Affiche(nullptr); // the timer's call
    EXPECT_EQ(tip->drawCount(), 1);
    EXPECT_TRUE(tip->isVisible());

    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_EQ(tip->text(), QStringLiteral(" Factures  "));
    EXPECT_EQ(tip->drawCount(), 2);
    // The tip's top is 16 pixels below the pointer.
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
    // The last control was cleared first, so this counts as a new request for the same icon.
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
    // Giving up the required window also hides its tip and forgets the control, leaving nothing of
    // it for the main window.
    tip->setMenuhWnd(nullptr);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->LasthWnd(), nullptr);
}

TEST_F(InfoBullTest, TheTimerHidesTheTipOnceThePointerLeftAndDesactiveShowsNone)
{
    pointAt(0);
    tip->Affiche(icons[0]);
    pointer = QPoint(390, 90); // over the main window, no icon
    // The pointer is inside the main window's 400 by 100 area but beyond the last icon, which ends
    // at x = 150. Forgetting the control lets a return to that icon show its tip again.
    tip->Affiche(nullptr);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->LasthWnd(), nullptr);

    tip->setDesactive(true);
    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_FALSE(tip->isVisible());
}

// The request names the second icon while the pointer rests on the first, as with a call that
// arrives late.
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
    // The setting serves one tip: the second icon's tip appears at the first one's place, and the
    // one after follows the pointer again.
    tip->setFormFixe(true);
    pointAt(1);
    tip->Affiche(icons[1]);
    EXPECT_EQ(tip->geometry().topLeft(), place);
    // Only the next tip.
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_EQ(tip->geometry().top(), pointer.y() + 16);
}

TEST_F(InfoBullTest, TheMainWindowsOwnWindowsShowTipsAsTheMainWindowDoes)
{
    // A list opened from the main window is a top-level window of its own here.
    auto list = window(&main, QStringLiteral("Rafraîchir la liste"), 450);
    auto stranger = window(nullptr, QStringLiteral("Ailleurs"), 700);
    list->show();
    stranger->show();
    QWidget* button = list->findChild<QWidget*>(QStringLiteral("button"));
    active = list.get();
    pointAt(button);
    tip->Affiche(button);
    EXPECT_EQ(tip->text(), QStringLiteral(" Rafraîchir la liste  "));

    active = stranger.get();
    QWidget* strangerButton = stranger->findChild<QWidget*>(QStringLiteral("button"));
    pointAt(strangerButton);
    tip->Affiche(strangerButton);
    EXPECT_EQ(tip->drawCount(), 1) << "a window the main window does not own shows no tip";
}

TEST_F(InfoBullTest, AWindowOutsideTheMainOneOwnsTheTipsWhileShownAndActive)
{
    installHooks();
    auto companies = window(nullptr, QStringLiteral("Créer un dossier"), 450);
    auto choice = window(nullptr, QStringLiteral("Choisir"), 700);
    forms::ownTooltipsWhileActive(companies.get());
    forms::ownTooltipsWhileActive(choice.get());
    companies->show();
    // Showing a registered window is enough to make it the owner, through the setOwner hook.
    EXPECT_EQ(tip->MenuhWnd(), companies.get());

    // Its button's mouse moves ask for the tip; the main window's icons show none.
    QWidget* button = companies->findChild<QWidget*>(QStringLiteral("button"));
    forms::showTooltipOnHover(button);
    active = companies.get();
    pointAt(button);
    // The move reaches Affiche through the hover filter and the show hook, not by a direct call.
    QTest::mouseMove(button, QPoint(20, 20));
    EXPECT_EQ(tip->text(), QStringLiteral(" Créer un dossier  "));
    active = &main;
    pointAt(0);
    tip->Affiche(icons[0]);
    EXPECT_EQ(tip->drawCount(), 1);

    // The window shown next takes the tips; the first one's hiding leaves them there.
    choice->show();
    EXPECT_EQ(tip->MenuhWnd(), choice.get());
    // Hiding a window that is no longer the owner must not take the tips from the one that is.
    companies->hide();
    EXPECT_EQ(tip->MenuhWnd(), choice.get());
    // Destroyed without being hidden first, so the release has to come from its destruction.
    choice.reset();
    EXPECT_EQ(tip->MenuhWnd(), nullptr) << "a destroyed window gives the tips back to the main window";
    EXPECT_EQ(forms::tooltipOwner(), nullptr);
    tip->Affiche(icons[0]);
    EXPECT_EQ(tip->text(), QStringLiteral(" Devis  "));
}

TEST_F(InfoBullTest, TheFormsMeasureCharactersInTwipsInTheTipsFont)
{
    const int pixels = tip->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The character width is that of the digit 0, converted from pixels to twips.
    EXPECT_EQ(tip->characterWidth(), win::pixelsToTwips(pixels));
    installHooks();
    // The forms functions get their widths through the hook, so both routes must agree.
    EXPECT_EQ(forms::tooltipCharacterWidthTwips(), tip->characterWidth());
    EXPECT_EQ(forms::tooltipTextWidthTwips(QStringLiteral("OUI")),
              win::pixelsToTwips(tip->fontMetrics().horizontalAdvance(QStringLiteral("OUI"))));
}

} // namespace
