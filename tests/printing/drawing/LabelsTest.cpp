#include "DrawingFixture.h"

#include <gtest/gtest.h>

using namespace drawingtest;

// Three labels across: each block is drawn in its own column, clipped to
// the label's width, before the row moves down.
TEST(LabelsTest, ThreeLabelsAcrossAreDrawnSideBySideBeforeMovingDown)
{
    DrawingTest t;
    t.layout.labels = true;
    t.layout.labelsAcross = 3;
    t.layout.labelWidth = 200;
    t.layout.labelGapAcross = 10;
    t.layout.labelGapDown = 5;
    t.layout.blocks << block(QStringLiteral("Etiquette"), 50);
    // Wider than its label: the label's clip keeps it in its column.
    t.layout.items << text(QStringLiteral("Nom"), edges(10, 5, 190, 21)) << item(kItemFrame, edges(0, 0, 230, 49));
    t.print({QStringLiteral("Etiquette"), QStringLiteral("Etiquette"), QStringLiteral("Etiquette"),
             QStringLiteral("Etiquette")});

    const QList<Drawn> texts = t.page().of(Drawn::Text);
    ASSERT_EQ(texts.size(), 4);
    const QPointF places[] = {{10, 5}, {220, 5}, {430, 5}, {10, 60}};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(texts[n].rect.topLeft(), places[n]) << n;
    const QList<Drawn> clips = t.page().of(Drawn::Clip);
    ASSERT_GE(clips.size(), 2);
    EXPECT_EQ(clips[0].rect, QRectF(0, 0, 200, 50));
    EXPECT_EQ(clips[2].rect, QRectF(210, 0, 200, 50));
}
