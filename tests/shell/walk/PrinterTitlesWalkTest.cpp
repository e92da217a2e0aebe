#include "WalkFixture.h"

#include "support/WaitUntil.h"

#include <QImage>
#include <QListWidget>

namespace {

// The left edges, in global x, of the runs of ink in a strip of `w` that
// stand more than `gap` pixels apart: the starts of its words (a few
// pixels) or of its columns (more).
QList<int> inkStarts(QWidget* w, const QRect& strip, int gap)
{
    const QImage image = w->grab(strip).toImage();
    const QColor paper = image.pixelColor(image.width() - 2, image.height() / 2);
    QList<int> starts;
    int blank = 1000;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = std::abs(image.pixelColor(x, y).lightness() - paper.lightness()) > 80;
        if (ink && blank > gap)
            starts << w->mapToGlobal(strip.topLeft() + QPoint(x, 0)).x();
        blank = ink ? 0 : blank + 1;
    }
    return starts;
}

} // namespace

// Utilitaires > Paramétrage Imprimantes: "Connexion" stands above the
// printers' connections ("FILE:" for the PDF printer). The titles were one
// label whose tabs fell at its font's stops, not at the list's.
using PrinterTitlesWalkTest = WalkTest;

TEST_F(PrinterTitlesWalkTest, ThePrinterWindowsTitlesStandAboveTheirColumns)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    bool seen = false;
    QList<int> heads;
    QList<int> cells;
    bool filePrinter = false;
    // The window is modal: it is read, then closed, from a timer.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = shownWindow("frmImprimante");
        if (!window || seen)
            return;
        seen = true;
        auto* list = window->findChild<QListWidget*>(QStringLiteral("lstImprimantes"));
        if (list) {
            QListWidgetItem* file = nullptr;
            for (int i = 0; i < list->count() && !file; ++i)
                if (list->item(i)->text().endsWith(QStringLiteral("\tFILE:")))
                    file = list->item(i);
            filePrinter = file != nullptr;
            // No row selected: each one's text on the list's paper.
            list->setCurrentRow(-1);
            list->clearSelection();
            QCoreApplication::processEvents();
            // The titles: the strip of the window right above the list.
            const int height = list->fontMetrics().height() + 2;
            const QRect above(list->mapTo(window, QPoint(0, -height - 2)), QSize(list->width(), height));
            heads = inkStarts(window, above, 3);
            if (file) {
                const QRect row = list->visualItemRect(file);
                cells = inkStarts(list->viewport(), QRect(0, row.top(), list->viewport()->width(), row.height()), 20);
            }
        }
        window->close();
    });
    watch.start(20);
    w.action(QStringLiteral("Util"), 3)->trigger();
    (void)waitUntil([&] { return seen; });
    watch.stop();
    ASSERT_TRUE(seen) << answers.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(filePrinter) << "the PDF printer prints to a file";
    ASSERT_FALSE(heads.isEmpty());
    ASSERT_FALSE(cells.isEmpty());
    // A title's word starts where each column of the row starts: the
    // printer's name, then its connection.
    const auto titled = [&](int x) {
        return std::any_of(heads.cbegin(), heads.cend(), [x](int h) { return std::abs(h - x) <= 2; });
    };
    ASSERT_EQ(cells.size(), 2);
    EXPECT_TRUE(titled(cells.first())) << "the name at " << cells.first();
    EXPECT_TRUE(titled(cells.last())) << "FILE: at " << cells.last() << ", no title there";
}
