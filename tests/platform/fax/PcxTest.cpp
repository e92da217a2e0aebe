/*
 * Tests the PCX writer and reader, in memory through encodePcx and decodePcx and on disk through
 * writePcx and readPcx. Round trips show that both sides agree; one test compares bytes at fixed
 * offsets, since a mistake shared by both would survive a round trip. Damaged input must give a
 * null image, not a partial picture.
 */
#include "platform/fax/Pcx.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platformfax;

namespace {

// A grey picture: a black frame, a run of one colour longer than a count
// can hold, and single pixels whose palette index needs a count byte.
QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, i, 255 - i);
    image.setColorTable(colours);
    image.fill(255);
    for (int x = 0; x < width; ++x) {
        image.setPixel(x, 0, 0);
        image.setPixel(x, height - 1, 0);
    }
    for (int y = 0; y < height; ++y) {
        image.setPixel(0, y, 0);
        image.setPixel(width - 1, y, 0);
        // Indices 0xC0 to 0xFF have the two top bits that mark a count in PCX, so even a single
        // such pixel must be written as a run of one.
        image.setPixel((y * 7) % width, y, 0xC0 + y % 64);
    }
    return image;
}

} // namespace

TEST(PcxTest, PicturesComeBackPixelForPixel)
{
    // The odd widths need a padding byte on each line; 200 and 129 exceed the 63 pixels that one
    // count can hold.
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(200, 40), QSize(129, 65)}) {
        const QImage image = sample(size.width(), size.height());
        const QImage back = decodePcx(encodePcx(image));
        ASSERT_EQ(back.size(), image.size()) << size.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y << " of " << size.width();
    }
}

TEST(PcxTest, TheHeaderRunsAndPaletteAreThoseOfAnEightBitFile)
{
    QImage image = sample(5, 2);
    image.fill(3);
    // 3780 dots per metre times 0.0254 is 96.01, hence the 96 dpi expected below.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QByteArray pcx = encodePcx(image);
    // Header, two lines of three bytes, the palette marker, and 256 colours of three bytes: 903 in
    // all. Fatal, because the checks below read at fixed offsets.
    ASSERT_EQ(pcx.size(), 128 + 2 * 3 + 1 + 768);
    EXPECT_EQ(pcx.left(4), QByteArray("\x0A\x05\x01\x08", 4));
    EXPECT_EQ(pcx.mid(8, 4), QByteArray("\x04\x00\x01\x00", 4));       // last column and line
    EXPECT_EQ(pcx.mid(12, 2), QByteArray("\x60\x00", 2));              // 96 dpi
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(pcx.mid(66, 2), QByteArray("\x06\x00", 2));              // even bytes a line
    // Five of colour 3 and the padding byte, a line.
    EXPECT_EQ(pcx.mid(128, 6), QByteArray("\xC5\x03\x00\xC5\x03\x00", 6));
    EXPECT_EQ(pcx[134], 0x0C);
    EXPECT_EQ(pcx.mid(135 + 3 * 3, 3), QByteArray("\x03\x03\xFC", 3));
}

TEST(PcxTest, AColourPageIsWrittenWithItsColours)
{
    // Not an indexed image, so a palette has to be made for it; with three colours, none needs to
    // be approximated.
    QImage page(60, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setPixel(10, 10, qRgb(0, 0, 0));
    page.setPixel(20, 20, qRgb(200, 0, 0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fax0001.PCX"));
    ASSERT_TRUE(writePcx(page, file));
    const QImage back = readPcx(file);
    ASSERT_EQ(back.size(), page.size());
    EXPECT_EQ(back.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(20, 20), qRgb(200, 0, 0));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PcxTest, WhatIsNotAWholeFileIsRefused)
{
    const QByteArray good = encodePcx(sample(40, 10));
    QByteArray otherBits = good;
    otherBits[3] = 1;
    QByteArray noPalette = good;
    // The marker byte stands just before the 768 palette bytes, so 769 from the end.
    noPalette[good.size() - 769] = 0;
    // The fourth one keeps header, marker and palette whole but has only 6 bytes of pixel data, so
    // checking the two ends of the file is not enough.
    for (const QByteArray& bad : {QByteArray(), good.left(127), good.left(good.size() - 1), good.left(134) + good.right(769),
                                  otherBits, noPalette})
        EXPECT_TRUE(decodePcx(bad).isNull()) << bad.size();
    EXPECT_TRUE(encodePcx(QImage()).isEmpty());
    QTemporaryDir dir;
    EXPECT_FALSE(writePcx(QImage(), dir.filePath(QStringLiteral("vide.PCX"))));
    // A missing directory is not created; the write fails.
    EXPECT_FALSE(writePcx(sample(4, 4), dir.filePath(QStringLiteral("absent/fax.PCX"))));
    EXPECT_TRUE(readPcx(dir.filePath(QStringLiteral("absent.PCX"))).isNull());
}
