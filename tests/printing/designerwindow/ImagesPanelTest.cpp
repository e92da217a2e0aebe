/*
 * Picks picture files in the images panel and checks what becomes of them in the designer. SetUp
 * writes one real PNG and one file that only has the extension, and choose() opens the panel and
 * double-clicks one of them. The good picture becomes a fourth item that moves with the pointer
 * until a click places it, and is then checked on screen and in the stored layout. The bad one
 * must give a message and leave the layout as it was.
 */
#include "PanelsFixture.h"
#include "dialogs/filesearch/DirListBox.h"
#include "dialogs/filesearch/FileListBox.h"
#include "platform/ctl/StdBout.h"
#include "printing/designerwindow/ImagesPanel.h"

#include <QFile>
#include <QLabel>
#include <QImage>
#include <QToolButton>

using namespace printing;

namespace {

// Adds a folder with a good and a bad picture to the stored three-zone layout. The base SetUp has
// to run first, since the folder is made inside its dir.
class ImagesPanelTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        PanelsFixture::SetUp();
        pictures = dir.filePath("images");
        QDir().mkpath(pictures);
        QImage red(30, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(pictures + "/rouge.png"));
        // The file object closes when SetUp returns, so its text is on disk before a test lists
        // the folder.
        QFile bad(pictures + "/abime.png");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
    }

    // Opens the panel on the pictures' folder and validates `file` by a
    // double click.
    void choose(frmParam& d, const QString& file)
    {
        // The handler is registered before the click on Bouton[3], because it has to be waiting
        // when that click brings up the panel.
        whenModal<ImagesPanel>([this, file](ImagesPanel& p) {
            p.setFolder(pictures);
            const QList<QListWidgetItem*> found = p.filImages->findItems(file, Qt::MatchExactly);
            // Exactly one row must match, as the next line takes the first match without looking
            // further. The count is printed to tell an empty list from a wrong name.
            ASSERT_EQ(found.size(), 1) << p.filImages->count();
            const QRect line = p.filImages->visualItemRect(found.first());
            QTest::mouseClick(p.filImages->viewport(), Qt::LeftButton, {}, line.center());
            // Only the readable picture is expected to give a preview; the other has nothing to
            // draw.
            if (file.endsWith("rouge.png")) {
                EXPECT_FALSE(p.picApercu->pixmap().isNull());
            }
            QTest::mouseDClick(p.filImages->viewport(), Qt::LeftButton, {}, line.center());
        });
        QTest::mouseClick(d.Bouton[3], Qt::LeftButton);
    }

    QString pictures;
};

} // namespace

TEST_F(ImagesPanelTest, APngChosenFollowsThePointerAndIsPlacedByAClick)
{
    frmParam d(db.get(), headings);
    open(d);
    choose(d, "rouge.png");
    ASSERT_EQ(d.state().layout.items.size(), 4);
    const LayoutItem& image = d.state().layout.items[3];
    EXPECT_EQ(image.kind, kItemImage);
    // One picture pixel becomes one layout unit, so the 30 by 20 PNG gives a 30 by 20 rectangle.
    EXPECT_EQ(image.rect.size(), QSize(30, 20));
    // The item refers to a file of its own, whose name starts with "zuv", and not to the file
    // picked in the panel.
    EXPECT_TRUE(QFileInfo(image.imageFile).fileName().startsWith("zuv"));
    EXPECT_NE(image.imageFile, pictures + "/rouge.png");
    QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout({300, 220}));
    EXPECT_EQ(d.state().layout.items[3].rect.topLeft(), QPoint(300, 220));
    click(d, {320, 230});
    EXPECT_EQ(d.state().layout.items[3].rect, QRect(320, 230, 30, 20));
    // Placed: the pointer no longer carries it.
    QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout({400, 100}));
    EXPECT_EQ(d.state().layout.items[3].rect.topLeft(), QPoint(320, 230));
    const QImage shown = d.picFeuille->grab().toImage();
    // The sampled point is the middle of the placed picture: 320 + 15 and 230 + 10.
    EXPECT_EQ(shown.pixelColor(d.picFeuille->fromLayout({335, 240})), QColor(Qt::red));

    const Layout l = saved(d);
    ASSERT_EQ(l.items.size(), 4);
    EXPECT_EQ(l.items[3].kind, kItemImage);
    EXPECT_EQ(l.items[3].rect, QRect(320, 230, 30, 20));
    EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
}

TEST_F(ImagesPanelTest, AFileThatCannotBeReadIsRefusedAndMakesNoItem)
{
    frmParam d(db.get(), headings);
    open(d);
    choose(d, "abime.png");
    // The same list must be empty after a good picture, so the message is tied to the unreadable
    // file.
    EXPECT_EQ(texts, QStringList({"Format d'image non supporté !"}));
    EXPECT_EQ(d.state().layout.items.size(), 3);
    EXPECT_FALSE(d.state().modified);
    // A refusal leaves no trace: the three zones alone, no pending change and tool() at 0.
    EXPECT_EQ(d.tool(), 0);
}
