/*
 * Checks how pictures reach the page, either from an image item's file or from a value that names
 * one behind a marker. The test fixture writes a small readable picture and a file that is no
 * picture into a temporary directory. Its draw() paints a single item and returns the recording,
 * so a test only has to look at the images and texts it holds. A file that cannot be read must
 * leave the place empty.
 */
#include "DrawingFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp() keeps the test body from running, so the tests can rely on
        // both files being there.
        ASSERT_TRUE(dir.isValid());
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        png = dir.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(logo.save(png));
        // A name Qt reads no picture from.
        unreadable = dir.filePath(QStringLiteral("logo.pcx"));
        QFile f(unreadable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    // Replaces the layout on every call, so several items can be drawn in turn within one test.
    // The painter is kept between calls.
    RecordingSurface draw(const LayoutItem& i, const QString& value = QString())
    {
        layout.blocks = {block(QStringLiteral("Corps"), 200)};
        layout.items = {i};
        BlockToDraw b;
        b.layout = &layout;
        b.items = {0};
        b.positions = QStringLiteral("I");
        b.width = 768;
        b.values = {value};
        RecordingSurface s;
        painter.draw(s, b);
        return s;
    }

    QTemporaryDir dir;
    QString png;
    QString unreadable;
    Layout layout;
    BlockPainter painter;
};

} // namespace

TEST_F(ImagesTest, AnImageItemIsStretchedToItsRectangle)
{
    LayoutItem i = item(kItemImage, edges(10, 20, 210, 120));
    i.imageFile = png;
    const QList<Drawn> images = draw(i).of(Drawn::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].rect, QRectF(QPointF(10, 20), QPointF(210, 120)));
    // The recorded image still has its 40 by 20 pixels: stretching to 200 by 100 is left to the
    // surface, through the rectangle.
    EXPECT_EQ(images[0].imageSize, QSize(40, 20));
}

TEST_F(ImagesTest, AValueMarkedAsAnImageFileDrawsThatImageOrNothing)
{
    const LayoutItem i = item(kItemHeading, edges(0, 0, 80, 40));
    // The spaces belong to the marker, and the path follows directly after it.
    const QString marker = QStringLiteral(" IMGF ");
    const RecordingSurface shown = draw(i, marker + png);
    ASSERT_EQ(shown.of(Drawn::Image).size(), 1);
    EXPECT_TRUE(shown.of(Drawn::Text).isEmpty());
    for (const QString& missing : {dir.filePath(QStringLiteral("absent.png")), unreadable}) {
        const RecordingSurface none = draw(i, marker + missing);
        EXPECT_TRUE(none.of(Drawn::Image).isEmpty());
        // The marked value must not appear as text either, or the path of a missing picture would
        // be printed on the page.
        EXPECT_TRUE(none.of(Drawn::Text).isEmpty());
    }
}

TEST_F(ImagesTest, AFormatQtCannotReadDrawsNothing)
{
    LayoutItem i = item(kItemImage, edges(0, 0, 80, 40));
    for (const QString& file : {unreadable, QString()}) {
        i.imageFile = file;
        EXPECT_TRUE(draw(i).of(Drawn::Image).isEmpty());
    }
}
