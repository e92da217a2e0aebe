#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "platform/ctl/ButtonBar.h"

namespace {

// Which button pressed what: 0 closes the form, 1 and 2 run their actions,
// any other index does nothing.
TEST(ButtonBarTest, ZeroClosesTheOthersRunTheirActionAndAStrayIndexDoesNothing)
{
    struct Case {
        int index;
        bool closes;
        QString ran;
    };
    const Case cases[] = {{0, true, {}}, {1, false, QStringLiteral("V")}, {2, false, QStringLiteral("S")},
                          {3, false, {}}, {-1, false, {}}};
    for (const Case& c : cases) {
        QWidget form;
        form.show();
        QString ran;
        ctl::pressButton(&form, c.index,
                         {[&] { ran += QLatin1Char('V'); }, [&] { ran += QLatin1Char('S'); }});
        EXPECT_EQ(!form.isVisible(), c.closes) << c.index;
        EXPECT_EQ(ran, c.ran) << c.index;
    }
}

} // namespace
