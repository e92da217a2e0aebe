/*
 * Checks the PCX decoder on its own and then the picture window that shows its result, with one
 * tiny hand-built page as the good input of both. decodePcx is expected to return an image or to
 * throw a RuntimeError numbered 481, and the window to turn an undecodable page into a message and
 * close.
 */
#include "dialogs/input/PcxImage.h"
#include "dialogs/input/frmPic.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// A 1-bit page of 16 x 2 pixels: first line white then black halves (a run
// of two bytes), second line all black.
QByteArray faxPage()
{
    // Multi-byte header fields are little-endian, so setting the low byte is enough for these
    // small values. The maxima are the last coordinates counted from 0: 15 and 1 give 16 x 2
    // pixels.
    QByteArray header(128, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 1;
    header[8] = 15; // xmax
    header[10] = 1; // ymax
    header[65] = 1;
    header[66] = 2; // bytes per line
    QByteArray data;
    // A byte with its two top bits set is a count held in the low six bits: 0xC1 means 1 and 0xC2
    // means 2. A bare 0xFF would be read as a count of 63.
    data.append(char(0xC1)).append(char(0xFF)).append(char(0x00)); // line 1: 0xFF needs a run of one
    data.append(char(0xC2)).append(char(0x00)); // line 2, a run of two zeros
    return header + data;
}

// The ASSERT leaves only this helper, so the calling test goes on after a failed open. The file is
// closed, and its bytes flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(frmPicPcxImageTest, DecodesAOneBitRunLengthPage)
{
    const QImage page = decodePcx(faxPage());
    ASSERT_EQ(page.size(), QSize(16, 2));
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
    // Pixels 0 to 7 come from the 0xFF byte and 8 to 15 from the 0x00 byte, so 7 and 8 lie on
    // either side of the border.
    EXPECT_EQ(page.pixel(7, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(8, 0), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(3, 1), qRgb(0, 0, 0));
}

TEST(frmPicPcxImageTest, TruncatedOrForeignDataIsRefused)
{
    const QByteArray whole = faxPage();
    // 129 bytes are the whole header and a lone 0xC1, a count without the value it should repeat.
    for (const QByteArray& bad : {whole.left(129), QByteArray("BM not a pcx"), QByteArray()}) {
        try {
            decodePcx(bad);
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 481);
        }
    }
}

TEST(frmPicTest, ShowsAPcxPageInAnyCase)
{
    QTemporaryDir dir;
    // The mixed case of ".Pcx" is the point here: the extension has to be recognised whatever its
    // case.
    writeFile(dir.path() + "/page1.Pcx", faxPage());
    frmPic form;
    form.show();
    form.AffPicture(dir.path() + "/page1.Pcx");
    EXPECT_TRUE(form.PicImage->isVisible());
    EXPECT_FALSE(form.Mess->isVisible());
    EXPECT_EQ(form.PicImage->page().size(), QSize(16, 2));
    EXPECT_FALSE(form.PicImage->pixmap().isNull());
}

TEST(frmPicTest, OtherNamesDoNothing)
{
    QTemporaryDir dir;
    // The content is a valid page, so only the name can be the reason for ignoring the file.
    writeFile(dir.path() + "/page1.bmp", faxPage());
    frmPic form;
    form.show();
    form.AffPicture(dir.path() + "/page1.bmp");
    form.AffPicture(QString());
    EXPECT_TRUE(form.PicImage->page().isNull());
    EXPECT_TRUE(form.isVisible());
}

TEST(frmPicTest, AnUnreadablePageIsReportedAndTheWindowCloses)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/page1.pcx", "garbage");
    MessageRecorder messages;
    frmPic form;
    // The check at the end looks for "Fax (AP)", which starts with the title set here.
    form.setWindowTitle(QStringLiteral("Fax"));
    form.show();
    form.AffPicture(dir.path() + "/page1.pcx");
    EXPECT_FALSE(form.isVisible());
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.join(' ').contains(QStringLiteral("Fax (AP)")));
}
