/*
 * Checks that a Qt main window can be created and shown.
 */
#include <QMainWindow>
#include <gtest/gtest.h>

TEST(BuildSmokeTest, WidgetsRunOffscreen)
{
    QMainWindow w;
    w.show();
    EXPECT_TRUE(w.isVisible());
}
