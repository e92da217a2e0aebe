#include "DrawingFixture.h"

#include <gtest/gtest.h>

using namespace drawingtest;

// The designation runs over three pages: each page draws the part the
// engine kept for it, wrapped inside the item; the total waits for the
// last part.
TEST(ContinuedTest, EachPageDrawsItsPartInsideTheItemAndTheLastPartItemsWithTheLast)
{
    DrawingTest t;
    // The block fills most of the device-less page (1602 high): it cannot
    // print twice on one page.
    t.layout.blocks << block(QStringLiteral("Texte"), 1000);
    LayoutItem designation = item(kItemFormula, edges(10, 0, 400, 59));
    designation.expression = QStringLiteral("Libelle");
    designation.valueFlags = kContinues;
    LayoutItem total = item(kItemFormula, edges(500, 0, 600, 16));
    total.expression = QStringLiteral("Total");
    total.valueFlags = kWithLastPart;
    t.layout.items << designation << total;

    QStringList words;
    for (int n = 1; n <= 60; ++n)
        words << QStringLiteral("mot%1").arg(n, 2, 10, QLatin1Char('0'));
    struct Values : EditionLanguage {
        QString libelle;
        bool run(PrintEngine& e, const QString&) override
        {
            e.ImprimeBlocs(QStringLiteral("Texte"));
            return true;
        }
        std::optional<QVariant> evaluate(const QString& name) override
        {
            return name == QLatin1String("Libelle") ? QVariant(libelle) : QVariant(QStringLiteral("1 234,00"));
        }
    } language;
    language.libelle = words.join(QLatin1Char(' '));
    engineServices().language = &language;
    LanceEdition(t.edition);

    ASSERT_EQ(t.output.pages.size(), 3);
    QStringList drawnWords;
    for (qsizetype p = 0; p < t.output.pages.size(); ++p) {
        const bool last = p == t.output.pages.size() - 1;
        const RecordingSurface& page = t.page(int(p));
        for (const Drawn& d : page.of(Drawn::Text)) {
            if (d.rect.left() == 500) {
                EXPECT_EQ(d.text, last ? QStringLiteral("1 234,00") : QString()) << "page " << p;
                continue;
            }
            // Inside the item: within its width and its height.
            EXPECT_LE(d.text.size() * RecordingSurface::kCharWidth, 391) << d.text.toStdString();
            EXPECT_LE(d.rect.top() + RecordingSurface::kLineHeight, 59 + 1) << "page " << p;
            drawnWords << d.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    // Nothing lost, nothing drawn twice.
    EXPECT_EQ(drawnWords, words);
}
