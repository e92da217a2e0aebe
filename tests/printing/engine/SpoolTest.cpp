/*
 * Checks the bytes of the spool: a whole screen edition against a stored file, the links between
 * page headers, and the encoding of block values. The first two print through EngineTest, while
 * the last calls encodeSpoolValues() directly.
 */
#include "EngineFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace enginetest;

TEST(SpoolTest, AOnePageScreenEditionMatchesTheGoldenFile)
{
    EngineTest t;
    LayoutItem frame;
    frame.kind = kItemFrame;
    frame.rect = QRect(QPoint(5, 5), QPoint(300, 90));
    LayoutItem name = heading(1, 0);
    name.rect = QRect(QPoint(10, 10), QPoint(200, 30));
    t.layout.blocks = {block(QStringLiteral("Corps"), 100)};
    t.layout.items = {frame, name};
    t.form.headings[1] = QStringLiteral("Dupont");
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Corps"));
        e.ImprimeBlocs(QStringLiteral("Corps"));
    });
    QFile golden(QStringLiteral(ENGINE_GOLDEN "one_page.spool"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Spaced hex lets a failure show which bytes differ.
    EXPECT_EQ(t.preview.spool.toHex(' '), golden.readAll().toHex(' '));
}

TEST(SpoolTest, PagesAreChainedByTheirHeaderPositions)
{
    EngineTest t;
    t.layout.blocks = {block(QStringLiteral("Corps"), 100)};
    t.layout.blocks[0].breakAfter = true;
    t.layout.items = {heading(1, 0)};
    t.form.headings[1] = QStringLiteral("abc");
    t.run([](PrintEngine& e) {
        for (int p = 0; p < 3; ++p)
            e.ImprimeBlocs(QStringLiteral("Corps"));
    });
    // Each page: a 24-byte header and one 10-byte record (5 + 2 + "abc").
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].previous, 0);
    // Positions count from 1, and 0 means no neighbour. A page takes 24 + 10 = 34 bytes, so the
    // headers start at 1, 35 and 69.
    EXPECT_EQ(pages[0].next, 35);
    EXPECT_EQ(pages[1].previous, 1);
    EXPECT_EQ(pages[1].next, 69);
    EXPECT_EQ(pages[2].previous, 35);
    EXPECT_EQ(pages[2].next, 0);
    EXPECT_EQ(pages[2].blocks, (QList<SpoolBlock>{{0, 0, {QStringLiteral("abc")}}}));
}

TEST(SpoolTest, ValuesAreWrittenInTheWindowsCodePage)
{
    const QByteArray bytes = encodeSpoolValues(
        {QString(), QStringLiteral("é"), QStringLiteral("12 €"), QStringLiteral("œuvre « gré »")});
    // Each value is a two-byte length, high byte first, then one byte per character: the last has
    // 13, written 00 0d. The euro sign becomes 80 and œ becomes 9c.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("00 00 00 01 e9 00 04 31 32 20 80 00 0d 9c 75 76 72 65 20 ab 20 67 72 e9 20 bb"));
}
