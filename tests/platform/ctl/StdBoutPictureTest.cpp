/*
 * Checks the room a button makes for its picture and how the picture is painted. Layout is
 * compared with a second button of the same caption that has no picture, and painting is judged by
 * grabbing the widget and counting red pixels. The theme folder is shared by all buttons, so the
 * fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/ctl/StdBout.h"
#include "platform/icons/IconTheme.h"

using namespace ctl;

namespace {

class StdBoutPictureTest : public ::testing::Test {
protected:
    void TearDown() override { icons::setThemeFolder(QString()); }
};

// Pixels of the close picture's red within the rectangle.
int redPixels(StdBout& b, const QRect& r)
{
    const QImage shot = b.grab().toImage();
    int red = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(shot.pixel(x, y));
            // The comparison adds 0 or 1: (200, 100, 100) counts, while a grey such as (128, 128,
            // 128) never does, whatever its brightness.
            red += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
        }
    return red;
}

} // namespace

TEST_F(StdBoutPictureTest, PictureStandsLeftOfTheCaptionWidensTheButtonAndGreysWhenDisabled)
{
    ASSERT_FALSE(icons::themeFolder().isEmpty()) << "the icon theme is not installed";
    StdBout plain(QStringLiteral("&Fermer;Ech"));
    StdBout b(QStringLiteral("&Fermer;Ech"));
    b.setImageType(2);
    EXPECT_EQ(b.ImageType(), 2);
    EXPECT_GE(b.sizeHint().width(), plain.sizeHint().width() + 16);
    b.resize(b.sizeHint());
    b.show();

    const QRect picture = b.pictureRect();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_TRUE(b.rect().contains(picture));
    EXPECT_GT(b.captionRect().left(), picture.right());
    EXPECT_LT(b.captionRect().right(), b.keyLabelRect().left());
    EXPECT_LE(b.fontMetrics().horizontalAdvance(QStringLiteral("Fermer")), b.captionRect().width());

    EXPECT_GT(redPixels(b, picture), 0);
    b.setEnabled(false);
    // Same rectangle as before: the picture is still there but has lost its colour.
    EXPECT_EQ(redPixels(b, picture), 0);
}

TEST_F(StdBoutPictureTest, NoPictureForZeroForAnUnknownNumberOrWithoutTheTheme)
{
    QTemporaryDir empty;
    const struct {
        int type;
        bool theme;
    } cases[] = {{0, true}, {99, true}, {2, false}};
    for (const auto& c : cases) {
        // Set before the buttons are built. Type 2 has a picture in the test above, so the empty
        // folder alone makes it fail here.
        icons::setThemeFolder(c.theme ? QString() : empty.path());
        StdBout plain(QStringLiteral("&Fermer;Ech"));
        StdBout b(QStringLiteral("&Fermer;Ech"));
        b.setImageType(c.type);
        EXPECT_EQ(b.ImageType(), c.type);
        EXPECT_TRUE(b.pictureRect().isNull()) << c.type;
        EXPECT_EQ(b.sizeHint(), plain.sizeHint()) << c.type;
        // Both get one size, as the caption's rectangle depends on it.
        b.resize(120, 25);
        plain.resize(120, 25);
        EXPECT_EQ(b.captionRect(), plain.captionRect()) << c.type;
    }
}
