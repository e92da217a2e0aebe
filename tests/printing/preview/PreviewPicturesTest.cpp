/*
 * Checks how long the picture file of a layout lives. A layout with a bitmap is encoded to bytes,
 * and each load decodes those bytes again. The test counts the matching files in the temporary
 * folder while the preview is open, then after its window is deleted.
 */
#include "PreviewFixture.h"

#include "printing/layouts/LayoutBlock.h"
#include "support/TemporaryFolderAt.h"

#include <QImage>

using namespace previewtest;

// The engine reads the layout as the store does: its picture is copied into
// the temporary folder, here a folder of the test.
using PreviewPicturesTest = PreviewTest;

TEST_F(PreviewPicturesTest, ThePictureOfTheLayoutLastsWhileThePreviewShowsItAndGoesWithIt)
{
    const TemporaryFolderAt temp(dir.filePath(QStringLiteral("tmp")));
    const QString source = dir.filePath(QStringLiteral("logo.bmp"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(source, "BMP"));
    LayoutItem picture = textItem(kItemImage, QRect(QPoint(550, 15), QPoint(690, 65)));
    picture.imageFile = source;
    layout.items << picture;
    const QByteArray stored = encodeLayout(layout, QRect(0, 0, 750, 1060));
    // Emptied so that the picture shown can come from the stored bytes alone.
    layout = Layout();
    engineServices().loadLayout = [&stored](const QString&, int) {
        Layout read;
        decodeLayout(stored, kLayoutVersion, read);
        return std::optional<Layout>(read);
    };
    const auto pictures = [&temp] { return temp.files({QStringLiteral("zuv*")}); };

    print(3);
    ASSERT_NE(previewWindow(), nullptr);
    EXPECT_EQ(pictures().size(), 1);
    window().FinForm();
    // The file is expected to go with the window, whose deletion is still pending here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pictures(), QStringList());
}
