/*
 * Checks how the grid lays out, formats and draws its lines without a window. A fake surface
 * supplies the sizes, and the recording canvas keeps the texts, copies, inversions and scrolls the
 * grid asks for, so a test reads them back as lists. The geometry tests build grids of their own,
 * the display tests need columns alone, and the DrawingTest fixture sets up a filled grid that has
 * been drawn once. That first drawing stays in the canvas and in the host's list, so tests that
 * count calls empty both first.
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "grid/model/DisplayFormat.h"
#include "grid/model/GridCanvas.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Records what the grid draws and copies, with text measured at 6 pixels a
// character.
struct RecordingCanvas : GridCanvas {
    struct Text {
        QRect rect;
        QString text;
        int flags;
        // True when the grid passed a font with the text. Cells come with a null font, which is
        // how titles() tells the two apart.
        bool title;
    };
    QSize surfaceSize{380, 200};
    QList<Text> texts;
    QList<QRect> copies;
    QList<QRect> inverted;
    // Rectangle and vertical shift in pixels; the shift is negative when the grid moves on to
    // later lines, as the content goes up.
    QList<QPair<QRect, int>> scrolls;

    QSize size(Target) const override { return surfaceSize; }
    TitleFont surfaceFont() const override { return {QStringLiteral("Sans"), 8, 0, false, false, false}; }
    void fill(const QRect&, quint32, Target) override {}
    void line(const QPoint&, const QPoint&, quint32, Target) override {}
    void frame(const QRect&, quint32, int) override {}
    void text(const QRect& r, const QString& s, int flags, quint32, const TitleFont* font, Target) override
    {
        texts.append({r, s, flags, font != nullptr});
    }
    int textWidth(const QString& s, const TitleFont&) const override { return int(s.size()) * 6; }
    void invert(const QRect& r, quint32) override { inverted << r; }
    void picture(int, int, const QRect&) override {}
    void scroll(const QRect& r, int dy) override { scrolls.append({r, dy}); }
    void copyToScreen(const QRect& r, Target) override { copies << r; }

    QStringList titles() const
    {
        QStringList out;
        for (const Text& t : texts)
            if (t.title)
                out << t.text;
        return out;
    }
    void reset()
    {
        texts.clear();
        copies.clear();
        inverted.clear();
        scrolls.clear();
    }
};

struct CountingHost : GridHost {
    QList<int> lines;
    void SetFormatLigne(const QString&, int ligne) override { lines << ligne; }
};

// The height loses 16 for the titles and 4 more, then is divided by 16 and rounded down: 200 gives
// 180 / 16 = 11, 36 gives exactly 1, and 35 gives 0, where InitFnctTaille returns false. A
// MaxLigne of 0 sets no limit; 2 cuts the 11 down to 2.
TEST(DrawingGridGeometryTest, LinesThatFitTheSurface)
{
    struct Case {
        int height;
        int maxLigne;
        bool fits;
        int nbLigne;
    };
    const QList<Case> cases{
        {80, 0, true, 3},     // (80 - 16 - 4) \ 16
        {36, 0, true, 1},
        {35, 0, false, 0},
        {10, 0, false, 0},
        {200, 2, true, 2},    // room for 11, at most MaxLigne
    };
    for (const Case& k : cases) {
        FakeSurface surface;
        surface.surface.setHeight(k.height);
        Scroll grid;
        grid.AddCol(makeColumn(QStringLiteral("A"), 50));
        grid.setSurface(&surface);
        grid.setStyle(gridstyle::Memoire);
        grid.setMaxLigne(k.maxLigne);
        // In place before FinParam, so a message from either call is caught; only the last one is
        // checked.
        MessageRecorder messages;
        grid.FinParam();
        EXPECT_EQ(grid.InitFnctTaille(), k.fits) << k.height;
        EXPECT_EQ(grid.NbLigne(), k.nbLigne) << k.height;
        if (!k.fits) {
            ASSERT_FALSE(messages.texts.isEmpty());
            EXPECT_EQ(messages.shown.last().text(), QStringLiteral("Il n'y a pas assez de place pour afficher au moins une ligne.\nNous restituons les dimensions initiales."));
            EXPECT_EQ(messages.titles.last(), QStringLiteral("Attention"));
        }
    }
}

TEST(DrawingGridGeometryTest, RectanglesOfTitlesAndCells)
{
    FakeSurface surface;
    surface.scrollBar = true;
    Scroll grid;
    grid.AddCol(makeColumn(QStringLiteral("A"), 50));
    grid.AddCol(makeColumn(QStringLiteral("Hidden"), 30, 2, place::Connue));
    grid.AddCol(makeColumn(QStringLiteral("B"), 100));
    grid.setSurface(&surface);
    grid.setStyle(gridstyle::Memoire);
    grid.FinParam();
    // 380 less the 16 of the scroll bar is 364. The last shown column ends there, so B gets more
    // than its own 100.
    const int w = 380 - 16;
    // The hidden column keeps its number, so B is 3 and not 2.
    EXPECT_EQ(grid.NumDernColAff(), 3);
    EXPECT_EQ(grid.textRect(0, 1), QRect(QPoint(0, 0), QPoint(50, 16)));
    EXPECT_EQ(grid.textRect(0, 3), QRect(QPoint(51, 0), QPoint(w, 16))) << "the last title runs to the usable width";
    // Given as x, y, width and height, where textRect is given by its corners. The field starts 2
    // pixels inside the column and 2 below the titles, and is 47 wide for a column of 50.
    EXPECT_EQ(grid.editRect(1, 1), QRect(2, 18, 47, 16));
    EXPECT_EQ(grid.textRect(1, 1), QRect(QPoint(5, 20), QPoint(46, 36)));
    EXPECT_EQ(grid.editRect(2, 3), QRect(53, 34, w - 53 - 2, 16));
    EXPECT_EQ(grid.DimColonne(1, QStringLiteral("B")), w - 55);
    EXPECT_EQ(grid.DimColonne(0, QStringLiteral("Hidden")), 0);
    EXPECT_EQ(surface.barWidth, 16);
    EXPECT_EQ(surface.barPlace, QRect(380 - 16, 17, 16, 200 - 17));
}

TEST(DrawingGridDisplayTest, FormatsByEntryType)
{
    struct Case {
        int type;
        QString format;
        QString formatAff;
        QString expected;
    };
    const QList<Case> cases{
        {1, QStringLiteral("8.2;M;B;>0"), QString(), QStringLiteral("#,##0.00")},
        {1, QStringLiteral("4.3"), QString(), QStringLiteral("#,##0.000")},
        {1, QStringLiteral("4;B;M;>0;R"), QString(), QStringLiteral("#,##0")},
        {1, QStringLiteral("6.0"), QString(), QStringLiteral("#,##0")},
        {2, QString(), QString(), QStringLiteral("dd/mm/yy")},
        {3, QStringLiteral("F:Fourniture;M:Main d'oeuvre"), QString(), QStringLiteral("'F:Fourniture;M:Main d'oeuvre")},
        {0, QStringLiteral("100;m"), QString(), QString()},
        {4, QStringLiteral("15"), QString(), QString()},
        {1, QStringLiteral("8.2"), QStringLiteral("#;;"), QStringLiteral("#;;")},
    };
    for (const Case& k : cases) {
        Colonne c;
        c.setTypeSaisie(k.type);
        c.setFormat(k.format);
        c.setFormatAff(k.formatAff);
        EXPECT_EQ(displayFormat(c), k.expected) << k.type << " " << k.format.toStdString();
    }
}

TEST(DrawingGridDisplayTest, AmountsFollowTheRate)
{
    Colonne montant;
    montant.setTypeSaisie(1);
    montant.setFormat(QStringLiteral("8.2"));
    montant.setMonetaire(true);
    // With true the amount is divided by the rate, 65.5957 / 6.55957 = 10; with false it is
    // multiplied, 10 * 6.55957 = 65.5957, shown as 65,60.
    EXPECT_EQ(cellText(montant, 65.5957, 6.55957, true), QStringLiteral("10,00"));
    EXPECT_EQ(cellText(montant, 10, 6.55957, false), QStringLiteral("65,60"));
    EXPECT_EQ(cellText(montant, 65.5957, 1, true), QStringLiteral("65,60"));
    // A rate of 0 leaves the amount unconverted instead of dividing by it.
    EXPECT_EQ(cellText(montant, 65.5957, 0, true), QStringLiteral("65,60"));
    montant.setMonetaire(false);
    EXPECT_EQ(cellText(montant, 65.5957, 6.55957, true), QStringLiteral("65,60"));
    Colonne date;
    date.setTypeSaisie(2);
    EXPECT_EQ(cellText(date, QDate(2031, 3, 15), 0, false), QStringLiteral("15/03/31"));
    Colonne choix;
    choix.setTypeSaisie(3);
    choix.setFormat(QStringLiteral("F:Fourniture;M:Main d'oeuvre"));
    EXPECT_EQ(cellText(choix, QStringLiteral("M"), 0, false), QStringLiteral("Main d'oeuvre"));
    EXPECT_EQ(cellText(choix, QVariant(), 0, false), QString());
}

// One CellFormats serves the whole sequence, so a format kept from before a setter call would show
// up as a wrong text.
TEST(DrawingGridDisplayTest, FormatsReadOnceFollowTheColumnsChanges)
{
    CellFormats formats;
    Colonne c;
    c.setTypeSaisie(1);
    c.setFormat(QStringLiteral("8.2"));
    c.setMonetaire(true);
    EXPECT_EQ(formats.text(c, 65.5957, 6.55957, true), QStringLiteral("10,00"));
    EXPECT_EQ(formats.text(c, 2.5, 0, false), QStringLiteral("2,50"));
    c.setFormat(QStringLiteral("4.3"));
    EXPECT_EQ(formats.text(c, 2.5, 0, false), QStringLiteral("2,500"));
    c.setFormatAff(QStringLiteral("0.0"));
    EXPECT_EQ(formats.text(c, 2.5, 0, false), QStringLiteral("2,5"));
    c.setFormatAff(QString());
    c.setTypeSaisie(3);
    c.setFormat(QStringLiteral("F:Fourniture;M:Main d'oeuvre"));
    EXPECT_EQ(formats.text(c, QStringLiteral("F"), 0, false), QStringLiteral("Fourniture"));
    EXPECT_EQ(formats.text(c, QVariant(), 0, false), QString());
    // A second column comes in between, then the first one again: what is kept must belong to its
    // column, or M would be read with the date's format.
    Colonne other;
    other.setTypeSaisie(2);
    EXPECT_EQ(formats.text(other, QDate(2031, 3, 15), 0, false), QStringLiteral("15/03/31"));
    EXPECT_EQ(formats.text(c, QStringLiteral("M"), 0, false), QStringLiteral("Main d'oeuvre"));
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ref = makeColumn(QStringLiteral("Ref"), 40);
        ref->setTitreLong(QStringLiteral("Référence"));   // 54 pixels: wider than the column
        ref->setTitreCourt(QStringLiteral("Réf."));
        grid.AddCol(std::move(ref));
        auto qte = makeColumn(QStringLiteral("Qte"), 80);
        qte->setTitreLong(QStringLiteral("Quantité"));
        qte->setTitreCourt(QStringLiteral("Qté"));
        qte->setTypeSaisie(1);
        qte->setFormat(QStringLiteral("8.2"));
        grid.AddCol(std::move(qte));
        grid.setSurface(&surface);
        grid.setCanvas(&canvas);
        grid.setHost(&host);
        grid.setStyle(gridstyle::Memoire | gridstyle::FormatLigne);
        grid.FinParam();
        for (int line = 1; line <= 30; ++line) {
            grid.memory().setValue(line, 1, QStringLiteral("R%1").arg(line));
            grid.memory().setValue(line, 2, line * 1.5);
        }
        grid.setCurMaxLigne(30);
        grid.Refresh();
    }

    // The grid is handed pointers to these three, so it is declared after them and destroyed
    // first.
    FakeSurface surface;
    RecordingCanvas canvas;
    CountingHost host;
    Scroll grid;
};

TEST_F(DrawingTest, TitlesFallBackToTheShortTitleAndNumbersAlignRight)
{
    canvas.reset();
    grid.Refresh();
    EXPECT_EQ(canvas.titles(), (QStringList{QStringLiteral("Réf."), QStringLiteral("Quantité")}));
    // Without this the test would pass even if no text matched and the checks in the loop never
    // ran.
    bool found = false;
    for (const RecordingCanvas::Text& t : canvas.texts)
        if (t.text == QStringLiteral("4,50")) {
            found = true;
            EXPECT_EQ(t.flags, kCadrageDroite);
            const QRect cell = grid.textRect(3, 2);
            // QRect counts its right and bottom edges as inside, so right() - left() is one less
            // than width(). The expected size is the plain difference of the corners.
            EXPECT_EQ(t.rect, QRect(cell.left(), cell.top(), cell.right() - cell.left(), cell.bottom() - cell.top()));
        }
    EXPECT_TRUE(found);
}

TEST_F(DrawingTest, FullRedrawCopiesTheSurfaceOnce)
{
    canvas.reset();
    host.lines.clear();
    grid.Refresh();
    EXPECT_EQ(canvas.copies, QList<QRect>{QRect(QPoint(0, 0), canvas.surfaceSize)});
    // Every line on screen, then the current one made current again.
    QList<int> expected;
    for (int line = 1; line <= grid.NbLigne(); ++line)
        expected << line;
    expected << 1;
    EXPECT_EQ(host.lines, expected);
    // Two cells on each of the 11 lines plus the two titles: 24 texts.
    EXPECT_EQ(canvas.texts.size(), 2 * grid.NbLigne() + 2);
}

TEST_F(DrawingTest, MovingNextToTheScreenScrollsAndDrawsOneLine)
{
    const int last = grid.NbLigne();
    grid.montreLigne(last);
    canvas.reset();
    host.lines.clear();
    grid.montreLigne(last + 1, move::LigneBas);
    EXPECT_EQ(host.lines, QList<int>{last + 1});
    ASSERT_EQ(canvas.scrolls.size(), 1);
    EXPECT_EQ(canvas.scrolls[0].second, -16);
    EXPECT_EQ(grid.premiereLigne(), 2);
    EXPECT_EQ(canvas.copies.size(), 1);

    canvas.reset();
    host.lines.clear();
    grid.montreLigne(1, move::LigneHaut);
    EXPECT_EQ(host.lines, QList<int>{1});
    EXPECT_EQ(canvas.scrolls[0].second, 16);

    // Further away: a redraw of the page.
    canvas.reset();
    // Too far from the lines shown for a scroll by one. The target ends up last on the screen, so
    // the first line is 25 - 11 + 1 = 15.
    grid.montreLigne(25, move::AllerLigne);
    EXPECT_TRUE(canvas.scrolls.isEmpty());
    EXPECT_EQ(grid.premiereLigne(), 25 - grid.NbLigne() + 1);
}

TEST_F(DrawingTest, HighlightIsPairedAndCoversTheCurrentLine)
{
    canvas.reset();
    grid.AffCurseur();
    ASSERT_EQ(canvas.inverted.size(), 1);
    EXPECT_EQ(canvas.inverted[0], QRect(0, 20, 380, 16));
    EXPECT_TRUE(grid.highlightShown());
    grid.AffCurseur();
    EXPECT_FALSE(grid.highlightShown());
    EXPECT_EQ(canvas.copies.size(), 2);
    EXPECT_TRUE(canvas.texts.isEmpty()) << "no cell is drawn again";
}

TEST_F(DrawingTest, LineWrittenAtOnceIsStoredAsCellByCellAndDrawnOnlyWhenShown)
{
    struct Case {
        const char* name;
        int line;
        bool majEcran;
        QStringList drawn;
    };
    const QList<Case> cases{
        {"shown line", 2, true, {"x", "7,25"}},
        {"line below the screen", 25, true, {}},
        {"screen updates off", 2, false, {}},
        {"past the last line", 40, true, {}},
    };
    Colonne* ref = grid.GetCol(QStringLiteral("Ref"));
    Colonne* qte = grid.GetCol(QStringLiteral("Qte"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        grid.setMajEcran(k.majEcran);
        canvas.reset();
        // Columns and values pair up by position; a null column is skipped together with its
        // value.
        Colonne* const colonnes[] = {ref, nullptr, qte};
        QVariant valeurs[] = {QStringLiteral("x"), QStringLiteral("ignored"), 7.25};
        grid.setDonneesL(k.line, colonnes, valeurs);
        EXPECT_EQ(grid.DonneeL(k.line, QStringLiteral("Ref")).toString(), QStringLiteral("x"));
        EXPECT_EQ(grid.DonneeL(k.line, QStringLiteral("Qte")).toDouble(), 7.25);
        EXPECT_EQ(grid.CurMaxLigne(), std::max(30, k.line));
        QStringList drawn;
        for (const RecordingCanvas::Text& t : canvas.texts)
            drawn << t.text;
        EXPECT_EQ(drawn, k.drawn);
        EXPECT_EQ(canvas.copies.size(), k.drawn.size()) << "each drawn cell is copied to the screen";
    }
    EXPECT_EQ(grid.DonneeL(3, QStringLiteral("Ref")).toString(), QStringLiteral("R3")) << "other lines untouched";
}

} // namespace
