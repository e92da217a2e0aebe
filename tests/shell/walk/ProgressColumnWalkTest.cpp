#include "InvoiceWalk.h"

#include "documents/bodywindow/frmDFCorps.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/CellPaint.h"
#include "documents/editor/GridScreen.h"
#include "documents/editor/LineStore.h"

#include <QImage>
#include <QPainter>
#include <QLabel>

// The demonstration's first progress invoice (FA26002, 40 % of DV26002)
// opens with its progress column on the standard layout: the user had to
// add it from a column title's menu. The deposit invoice before it bills
// no progress and keeps the standard columns.
using ProgressColumnWalkTest = WalkTest;

TEST_F(ProgressColumnWalkTest, AProgressInvoiceShowsItsProgressColumn)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    const struct {
        const char* code;
        bool progress;
    } cases[] = {{"FA26002", true}, {"FA26001", false}};
    for (const auto& c : cases) {
        EscapeAnswers answers;
        ModalCloser closer;
        auto* body = qobject_cast<frmDFCorps*>(openInvoiceBody(w, QString::fromLatin1(c.code)));
        ASSERT_TRUE(body) << c.code << ": " << answers.texts.join(QLatin1Char('|')).toStdString();
        QLabel* title = body->Titre[size_t(body::kProgressColumn)];
        EXPECT_EQ(title->isVisible(), c.progress) << c.code;
        if (c.progress) {
            EXPECT_TRUE(title->text().startsWith(QStringLiteral("% Av"))) << title->text().toStdString();
            EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << "its title is whole";
        }
        closeAllButMain();
    }
}

namespace {

// From the leftmost to the rightmost pixel of `area` that is not its
// background (read at its bottom left); 0 for none.
int inkWidth(const QImage& image, const QRect& area)
{
    const QRgb background = image.pixel(area.left(), area.bottom());
    int left = area.right() + 1;
    int right = area.left() - 1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

// The ink of a text drawn whole in that font.
int wholeInkWidth(const QString& text, const QFont& font, int height)
{
    QImage alone(1000, height, QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(alone.rect().adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.end();
    return inkWidth(alone, alone.rect());
}

} // namespace

// With "% Avt" shown, the progress invoice's figure columns still show their
// figures whole: "Montant Euro" was squeezed to 47 px and 1 336,64 read
// "336,64". Read from the painted grid: the ink of each figure's cell is as
// wide as the ink of its text drawn alone.
TEST_F(ProgressColumnWalkTest, AProgressInvoiceShowsItsFiguresWhole)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    ModalCloser closer;
    auto* body = qobject_cast<frmDFCorps*>(openInvoiceBody(w, QStringLiteral("FA26002")));
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(body->Titre[size_t(body::kProgressColumn)]->isVisible());
    auto* grid = body->findChild<BodyGrid*>();
    ASSERT_TRUE(grid);
    grid->repaintAll();
    const QImage image = grid->image().convertToFormat(QImage::Format_RGB32);
    const body::PaintContext context = grid->paintContext();
    const std::vector<body::DisplayedColumn>& displayed = body->screen().displayed();
    const std::vector<body::ColumnDescription>& columns = body->document().columns();
    int checked = 0;
    for (int position = 0; position < int(displayed.size()); ++position) {
        const body::ColumnDescription& c = columns[size_t(displayed[size_t(position)].numero - 1)];
        if (!c.alignDroite)
            continue;
        for (int row = 1; row <= grid->rowsThatFit(); ++row) {
            const int line = body->screen().lineAt(row);
            const QRect r = grid->cellRect(row, position);
            if (line == 0 || r.bottom() >= image.height())
                break;
            const LigneDocument& l = body->document().store().line(line);
            const body::CellPaint shown =
                body::paintCell(l, body::ValeursCellules(l, context.cells), c, context, false, r.width());
            if (shown.text.isEmpty() || shown.style != body::TextStyle::Normal)
                continue;
            // Within the rules: the page's above, the column's on the right.
            const int ink = inkWidth(image, r.adjusted(0, 1, -1, 0));
            EXPECT_NEAR(ink, wholeInkWidth(shown.text, grid->font(), r.height()), 1)
                << c.longTitle().toStdString() << ", row " << row << ": \"" << shown.text.toStdString() << "\" in "
                << r.width() << " px";
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
