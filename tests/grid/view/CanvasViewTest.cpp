/*
 * Checks that an ImageCanvas which stores its drawing calls ends up with the same pixels as one
 * made to draw after each call. The tests replay one list of calls on two sets of widgets, an
 * eager one whose image is read after each call and a lazy one read only at the end, then compare
 * the images. Reading through image() is what empties the store, so where a test places that call
 * decides what it proves.
 */
#include "grid/view/ImageCanvas.h"

#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace grid;

namespace {

using Target = GridCanvas::Target;

// A surface and a header widget, each with its canvas image.
struct Surfaces {
    Surfaces()
    {
        surface.resize(160, 100);
        header.resize(160, 20);
        canvas = std::make_unique<ImageCanvas>(&surface, &header);
        QImage strip(32, 16, QImage::Format_RGB32);
        strip.fill(Qt::darkGreen);
        canvas->setResourceStrip(strip);
    }
    QWidget surface;
    QWidget header;
    // Declared after the widgets so that it is destroyed before them, as it was built on their
    // addresses.
    std::unique_ptr<ImageCanvas> canvas;
};

using Call = std::function<void(ImageCanvas&)>;

// Calls of every kind, on both images, often over each other: fills that
// cover earlier calls whole, in part or not at all.
QList<Call> mixedCalls(quint32 seed, int count)
{
    // The seed makes a failing run repeatable; SCOPED_TRACE in the caller reports it.
    QRandomGenerator r(seed);
    // Rectangles drawn again and again, some a pixel off one another, so
    // that fills often fall exactly on an earlier call's rectangle.
    QList<QRect> pool;
    for (int i = 0; i < 10; ++i) {
        // Origins start at -10 and sizes at -5, so some rectangles cross the edges and others are
        // empty or negative, which the kept calls must treat as immediate drawing does.
        const QRect a(r.bounded(-10, 150), r.bounded(-10, 90), r.bounded(-5, 120), r.bounded(-5, 60));
        pool << a << a.adjusted(-1, -1, 1, 1) << a.adjusted(0, 0, 1, 1) << a.adjusted(1, 1, -1, -1);
    }
    const auto rect = [&r, &pool] { return pool[r.bounded(pool.size())]; };
    const auto colour = [&r] { return quint32(r.bounded(0x1000000)); };
    const QStringList words{QStringLiteral("Béton"), QStringLiteral("12,50"), QStringLiteral("Main d'oeuvre"),
                            QStringLiteral("m²")};
    QList<Call> calls;
    for (int i = 0; i < count; ++i) {
        const Target t = r.bounded(4) == 0 ? Target::Header : Target::Surface;
        const QRect a = rect();
        const quint32 c = colour();
        // Fills and texts each take two of the eight values, so covering fills meet plenty of
        // earlier calls. Frames, inversions and pictures are given no target, so t does not matter
        // to them.
        switch (r.bounded(8)) {
        case 0:
        case 1:
            calls << [=](ImageCanvas& k) { k.fill(a, c, t); };
            break;
        case 2: {
            const QPoint to = r.bounded(2) == 0 ? a.bottomRight() : a.topRight();
            calls << [=](ImageCanvas& k) { k.line(a.topLeft(), to, c, t); };
            break;
        }
        case 3: {
            const int style = r.bounded(3);
            calls << [=](ImageCanvas& k) { k.frame(a, c, style); };
            break;
        }
        case 4:
        case 5: {
            const QString s = words[r.bounded(words.size())];
            const int flags = r.bounded(3);
            TitleFont f;
            f.bold = r.bounded(2) == 1;
            const bool titled = r.bounded(2) == 1;
            // f is captured by value, so the pointer passed on is to the copy inside the stored
            // call; it stays valid as long as the list of calls lives.
            calls << [=](ImageCanvas& k) { k.text(a, s, flags, c, titled ? &f : nullptr, t); };
            break;
        }
        case 6:
            calls << [=](ImageCanvas& k) { k.invert(a, c); };
            break;
        default: {
            // The upper bound is exclusive, so the index is 1 or 2.
            const int index = r.bounded(1, 3);
            calls << [=](ImageCanvas& k) { k.picture(index, 2, a); };
            break;
        }
        }
    }
    return calls;
}

// Drawing is kept until the image is read, and what a later fill covers is
// dropped: the images must be those of drawing each call at once.
TEST(CanvasViewTest, KeptCallsDrawTheSameImagesAsCallsDrawnAtOnce)
{
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const QList<Call> calls = mixedCalls(seed, 300);
        Surfaces eager;
        Surfaces lazy;
        for (const Call& call : calls) {
            call(*eager.canvas);
            eager.canvas->image(); // draws it now
            call(*lazy.canvas);
        }
        EXPECT_EQ(lazy.canvas->image(), eager.canvas->image());
        EXPECT_EQ(lazy.canvas->image(Target::Header), eager.canvas->image(Target::Header));
    }
}

TEST(CanvasViewTest, PixelsMovedByAScrollAreThoseOfTheCallsBefore)
{
    Surfaces eager;
    Surfaces lazy;
    const QList<Call> before = mixedCalls(7, 60);
    const QList<Call> after = mixedCalls(8, 60);
    for (Surfaces* s : {&eager, &lazy}) {
        for (const Call& call : before) {
            call(*s->canvas);
            // Only the calls before the scroll are drawn at once here; those after it stay pending
            // on both canvases, so a difference can only come from how the scroll treats pending
            // calls.
            if (s == &eager)
                s->canvas->image();
        }
        // The area is smaller than the 160 by 100 surface, so both moved and unmoved pixels are
        // compared.
        s->canvas->scroll(QRect(0, 20, 150, 70), -13);
        for (const Call& call : after)
            call(*s->canvas);
    }
    EXPECT_EQ(lazy.canvas->image(), eager.canvas->image());
}

TEST(CanvasViewTest, ADrawingRepeatedUnreadKeepsOnlyWhatShows)
{
    const auto page = [](ImageCanvas& k, int n) {
        // This fill covers the whole surface, so it makes everything pending from the previous
        // page useless.
        k.fill(QRect(0, 0, 160, 100), 0xFFFFFF);
        for (int line = 0; line < 8; ++line)
            k.text(QRect(2, line * 12, 150, 12), QStringLiteral("Ligne %1").arg(n * 8 + line), 0, 0);
    };
    Surfaces s;
    page(*s.canvas, 0);
    // One page's count serves as the yardstick, so the test does not depend on how many entries a
    // call takes.
    const qsizetype one = s.canvas->pendingCalls();
    for (int n = 1; n < 500; ++n)
        page(*s.canvas, n);
    EXPECT_EQ(s.canvas->pendingCalls(), one);
    const QImage last = s.canvas->image();
    EXPECT_EQ(s.canvas->pendingCalls(), 0);

    Surfaces fresh;
    page(*fresh.canvas, 499);
    EXPECT_EQ(fresh.canvas->image(), last);
}

} // namespace
