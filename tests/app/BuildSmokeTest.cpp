#include <QMainWindow>
#include <gtest/gtest.h>

TEST(BuildSmoke, WidgetsRunOffscreen)
{
    QMainWindow w;
    w.show();
    EXPECT_TRUE(w.isVisible());
}
