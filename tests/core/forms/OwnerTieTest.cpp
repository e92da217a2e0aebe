#include "core/forms/OwnerTie.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

// A window tied to its owner is not its child, yet goes with it, after
// dropping what pointed into it; a window without an owner stays.
TEST(OwnerTieTest, TheWindowGoesWithItsOwnerAfterForgettingIt)
{
    auto* owner = new QWidget;
    QPointer<QWidget> window = new QWidget(nullptr, Qt::Dialog);
    bool windowThereOnForget = false;
    forms::tieToOwner(window, owner, [&] { windowThereOnForget = !window.isNull(); });
    EXPECT_EQ(window->parent(), nullptr);
    delete owner;
    EXPECT_TRUE(windowThereOnForget) << "forgotten before the window goes";
    EXPECT_TRUE(window.isNull());

    auto* alone = new QWidget;
    forms::tieToOwner(alone, nullptr, [] { FAIL() << "no owner, nothing to forget"; });
    delete alone;

    // A window closed first leaves its owner's end nothing to do.
    owner = new QWidget;
    bool forgotten = false;
    window = new QWidget;
    forms::tieToOwner(window, owner, [&] { forgotten = true; });
    delete window.data();
    delete owner;
    EXPECT_FALSE(forgotten);
}
