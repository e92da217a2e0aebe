/*
 * Drives the body window with keys, mouse, wheel and scroll bar, and checks cursor, line store,
 * settings and painted pixels after each step. Three numberings meet here: a line's place in the
 * store, its row on screen, and a column's fixed number as opposed to its displayed position.
 * Screen functions convert between them, and they part as soon as the grid scrolls or a display
 * mode hides lines. Keys go through the fixture's press, so a body has to be open first. Refused
 * actions are counted as beeps, which makes resetting that counter part of several tests.
 */
#include "BodyWindowFixture.h"

#include "documents/editor/BodySettings.h"

#include "support/FormTexts.h"

#include <QLabel>
#include <QWheelEvent>

using namespace body;

namespace {

class CountingSurvey : public BodySurvey {
public:
    explicit CountingSurvey(int& calls) : calls_(calls) {}
    // Adds 1 only when both resets are asked for and 100 otherwise, so an expected count of 1
    // checks the arguments as well as the number of calls.
    void InitFormules(bool initLoc, bool initGlob) override { calls_ += initLoc && initGlob ? 1 : 100; }
    void DecQtt(int) override {}
    void Calcule(const QString&, bool, bool) override {}
    void ForceQuantite(const QString&, double) override {}

private:
    // Refers to a counter in the test, which must outlive the survey; the total thus spans surveys
    // made at successive openings.
    int& calls_;
};

// The right edge of the ink in a cell of the image, its rules left out:
// -1 when blank.
int inkRight(const QImage& image, const QRect& r, const QColor& background)
{
    // Scans columns from right to left and stops at the first pixel that differs from the
    // background. The match is exact, so the caller must pass the colour really painted in that
    // row, or the result is simply the edge of the cell.
    for (int x = r.right() - 1; x >= r.left(); --x)
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

TEST_F(BodyWindowTest, F2InTheHeaderOpensTheBodyWithItsCaptionLinesColumnsAndButtons)
{
    int surveys = 0;
    // Set before the body opens, because the opening is what resets the formulas.
    windowHooks().newSurvey = [&surveys] { return std::make_unique<CountingSurvey>(surveys); };
    ASSERT_TRUE(openBody());
    EXPECT_TRUE(corps->isVisible());
    EXPECT_EQ(corps->windowTitle(), form->windowTitle());
    EXPECT_EQ(corps->GetCodeDF(), QStringLiteral("D0001"));
    EXPECT_FALSE(form->isEnabled()) << "the header waits under its body";
    EXPECT_EQ(surveys, 1) << "the survey's formulas are reset at each opening";

    const LineStore& s = corps->document().store();
    ASSERT_EQ(s.count(), 12);
    QString types;
    for (int i = 1; i <= s.count(); ++i)
        types += s.line(i).Type;
    EXPECT_EQ(types, QStringLiteral("TFO\u00D6FoMST EA"));
    EXPECT_EQ(s.line(4).Libelle, QStringLiteral("enduit deux faces"));
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(corps->screen().lineAt(r), r);
    // Zero marks a row with no line behind it.
    EXPECT_EQ(corps->screen().lineAt(13), 0);

    EXPECT_TRUE(corps->Titre[kDesignationColumn]->isVisible());
    EXPECT_EQ(corps->Titre[kDesignationColumn]->text(), QStringLiteral("Désignation"));
    EXPECT_FALSE(corps->Titre[5]->isVisible()) << "not in the standard layout";
    EXPECT_EQ(corps->Bouton[2]->Caption(), QStringLiteral("Mo&de;F3"));
    EXPECT_TRUE(corps->Bouton[7]->isEnabled());
    EXPECT_EQ(LitParametre(stationSection(), QStringLiteral("Devis:Colonnage 0")), kStandardLayout)
        << "the standard layout is written at first use";

    EXPECT_TRUE(corps->Cellule->isVisible());
    EXPECT_TRUE(corps->Cellule->hasFocus());
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("Gros oeuvre")) << "the section heading's designation";

    press(Qt::Key_Escape);
    EXPECT_FALSE(corps->isVisible());
    EXPECT_TRUE(form->isEnabled());
    key(Qt::Key_F2);
    EXPECT_TRUE(corps->isVisible()) << "the same body opens again";
    // Esc hid the window without destroying it, so the header finds the same object again, and the
    // survey count reaches 2.
    EXPECT_EQ(frmDFCorps::of(form), corps.data());
    EXPECT_EQ(surveys, 2);
}

TEST_F(BodyWindowTest, ArrowsVisitTheEditableCellsOfEachLineAndDownFromTheLastLineAppendsOne)
{
    ASSERT_TRUE(openBody());
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(column(), kDesignationColumn) << "the section has no reference";
    QList<int> cells;
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Right);
        cells << line() * 100 + column();
    }
    // Starting from column 3, the cursor visits 10, 14 and 4 before wrapping to the next line. The
    // numbers identify columns and do not follow their order on screen.
    EXPECT_EQ(cells, (QList<int>{110, 114, 104, 201}));
    EXPECT_EQ(panel.text, QStringLiteral("F4 : Liste des articles - Shift F4 : Liste des ouvrages"));

    press(Qt::Key_Down);
    EXPECT_EQ(line() * 100 + column(), 301);
    press(Qt::Key_Down);
    EXPECT_EQ(line() * 100 + column(), 403) << "the work's text line is typed in its designation only";
    press(Qt::Key_Left);
    EXPECT_EQ(line() * 100 + column(), 304) << "left wraps to the last cell of the line above";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(line(), 1);
    press(Qt::Key_Up);
    EXPECT_EQ(line(), 1);

    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(line(), 12);
    press(Qt::Key_Down);
    const LineStore& s = corps->document().store();
    ASSERT_EQ(s.count(), 13);
    EXPECT_EQ(line(), 13);
    EXPECT_EQ(typeOf(13), QStringLiteral(" "));
    // The appended line takes over the section of the line above it, here 03.
    EXPECT_EQ(s.line(13).IdTranche, QStringLiteral("03"));
    EXPECT_EQ(corps->screen().currentRow(), 13);
    EXPECT_EQ(corps->BarreScroll->maximum(), 13);
    EXPECT_EQ(corps->BarreScroll->value(), 13);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(line(), 1);
    // Pressing Up on the first line stays put silently; it does not count as a refused action.
    EXPECT_EQ(win::beepCount(), 0);
}

// A click on the empty row under the last line starts a new line there,
// the last one left as it was; a click further down, under that line left
// empty, stays on it.
TEST_F(BodyWindowTest, AClickOnTheEmptyRowUnderTheLastLineStartsANewLine)
{
    ASSERT_TRUE(openBody());
    const LineStore& s = corps->document().store();
    ASSERT_EQ(s.count(), 12);
    const QString last = s.line(12).Libelle;
    BodyGrid* grid = corps->grid();
    const int below = corps->screen().rowOf(12) + 1;
    ASSERT_LE(below + 1, corps->screen().rows());
    int designation = 0;
    // cellRect expects the displayed position, which depends on the layout, so the column is
    // looked up by its number.
    for (int p = 0; p < int(corps->screen().displayed().size()); ++p)
        if (corps->screen().displayed()[size_t(p)].numero == kDesignationColumn)
            designation = p;
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(below, designation).center());
    EXPECT_EQ(line(), 13);
    ASSERT_EQ(s.count(), 13);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(below + 1, designation).center());
    EXPECT_EQ(line(), 13);
    EXPECT_EQ(s.count(), 13);
    EXPECT_EQ(column(), kDesignationColumn);
    EXPECT_TRUE(corps->Cellule->hasFocus());
    EXPECT_TRUE(corps->Cellule->text().isEmpty());
    EXPECT_EQ(s.line(12).Libelle, last);
}

TEST_F(BodyWindowTest, TheModeButtonCyclesTheModesKeepsTheLineAndIsFoundAgainAtTheNextOpening)
{
    ASSERT_TRUE(openBody());
    for (int i = 0; i < 7; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(line(), 8) << "the subtotal, visible in every mode";
    const QString key = QStringLiteral("Devis:Mode");
    // Lines above the subtotal in each mode: 7, then without the work's
    // text 6, then the work and its text only 4, then the work alone 3.
    const std::vector<std::pair<int, int>> expected = {{2, 7}, {3, 5}, {4, 4}, {1, 8}};
    for (auto [mode, row] : expected) {
        press(Qt::Key_F3);
        EXPECT_EQ(corps->document().store().displayMode(), mode);
        EXPECT_EQ(LitParametre(stationSection(), key), QString::number(mode));
        EXPECT_EQ(line(), 8) << mode;
        EXPECT_EQ(corps->screen().currentRow(), row) << mode;
    }
    EXPECT_EQ(LitParametre(stationSection(), QStringLiteral("Devis:Symboles")), QStringLiteral("Non"));

    // Two presses lead from mode 1 to mode 3, the one the reopened window has to find again.
    press(Qt::Key_F3);
    press(Qt::Key_F3);
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(line(), 3);
    press(Qt::Key_Down);
    EXPECT_EQ(line(), 4) << "the work's text shows in mode 3";
    press(Qt::Key_Down);
    EXPECT_EQ(line(), 8) << "the work's contents cannot be reached in mode 3";

    press(Qt::Key_Escape);
    // Hiding the body would keep its mode in memory. Deleting the header removes the window too,
    // so the mode found next can come only from the settings.
    delete form.data();
    ASSERT_TRUE(openBody());
    EXPECT_EQ(corps->document().store().displayMode(), 3);
    EXPECT_EQ(corps->screen().lineAt(4), 4);
    EXPECT_EQ(corps->screen().lineAt(5), 8);
}

TEST_F(BodyWindowTest, AReadOnlyDocumentCanBeBrowsedButEveryChangeBeeps)
{
    // The estimate is reserved before the header opens it, which is what makes the body read-only;
    // an empty result means the reservation succeeded.
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D0001")), "");
    ASSERT_TRUE(open());
    answer = [](const QString& text) { return text.contains(QStringLiteral("en Franc")) ? 2 : 1; }; // Visualiser
    typeCode(QStringLiteral("D0001"));
    // The body already exists once the code is typed and the question answered with 1, so no F2 is
    // sent and corps is fetched by hand.
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps);
    ASSERT_TRUE(corps->readOnly());
    EXPECT_FALSE(corps->Cellule->isVisible()) << "only the cursor frame is drawn";
    EXPECT_EQ(panel.text, QStringLiteral("Ce devis ne peut pas être modifié (réseau)."));
    for (int i : {7, 8, 9})
        EXPECT_FALSE(corps->Bouton[size_t(i)]->isEnabled()) << i;

    // Opening may have beeped; from here each refused action must add exactly one.
    win::resetBeepCount();
    press(Qt::Key_F9);
    EXPECT_EQ(win::beepCount(), 1);
    press(Qt::Key_F10);
    EXPECT_EQ(win::beepCount(), 2);
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 3);
    // Typing is sent to the grid, since the edit control that normally receives it is hidden.
    QTest::keyClicks(corps->grid(), QStringLiteral("a"));
    EXPECT_EQ(win::beepCount(), 4);

    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Down);
    EXPECT_EQ(corps->document().store().count(), 12) << "no line is appended";
    EXPECT_EQ(line(), 12);
    press(Qt::Key_F3);
    EXPECT_EQ(corps->document().store().displayMode(), 2) << "the display can still change";
    // Still 4: neither Down on the last line nor the change of mode counts as a refused edit.
    EXPECT_EQ(win::beepCount(), 4);
}

class BodyWindowLongBodyTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        document(QStringLiteral("Devis"), QStringLiteral("D0002"),
                 {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
        std::vector<LigneDocument> many;
        // Eighty one-line texts keep store and table numbers equal and exceed the rows on screen,
        // so that scrolling is possible.
        for (int i = 1; i <= 80; ++i)
            many.push_back(line(u' ', QStringLiteral("Ligne %1").arg(i), 0, "00"));
        lines(QStringLiteral("D0002"), many);
    }
};

TEST_F(BodyWindowLongBodyTest, AClickTheWheelAndTheScrollBarMoveThroughTheLines)
{
    ASSERT_TRUE(openBody(QStringLiteral("D0002")));
    BodyGrid* grid = corps->grid();
    const int rows = corps->screen().rows();
    ASSERT_LT(rows, 80);

    const QRect cell = grid->cellRect(4, 2);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(column(), kDesignationColumn);
    EXPECT_EQ(corps->Cellule->geometry().center().y(), cell.center().y()) << "the edit control moved over the cell";

    // One notch of the wheel, a delta of -120, advances three lines: the cursor goes from 4 to 7
    // and the top line from 1 to 4, which leaves the cursor on row 4.
    QWheelEvent down(QPointF(cell.center()), grid->mapToGlobal(QPointF(cell.center())), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid, &down);
    EXPECT_EQ(line(), 7);
    EXPECT_EQ(corps->screen().topLine(), 4) << "the grid scrolled with the cursor on its row";
    EXPECT_EQ(corps->screen().currentRow(), 4);

    corps->BarreScroll->setValue(corps->BarreScroll->value() + 1);
    EXPECT_EQ(line(), 8);
    // A page is 11 lines here: 8 + 11 = 19.
    corps->BarreScroll->setValue(corps->BarreScroll->value() + kPageLines);
    EXPECT_EQ(line(), 19);
    EXPECT_EQ(corps->screen().currentRow(), 5);
    corps->BarreScroll->setValue(40);
    EXPECT_EQ(line(), 40);
    EXPECT_EQ(corps->screen().currentRow(), 5) << "a jump keeps the cursor's row";

    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(3, grid->cellRect(2, 0).center().y()));
    EXPECT_TRUE(corps->screen().hasSelection());
    EXPECT_EQ(corps->screen().selectionFirst(), 37);
    EXPECT_FALSE(corps->Cellule->isVisible());
    EXPECT_TRUE(Selectionne(corps->document().store().line(37)));
    win::resetBeepCount();
    press(Qt::Key_F9);
    EXPECT_EQ(win::beepCount(), 1) << "no insertion while lines are selected";
    press(Qt::Key_Escape);
    EXPECT_FALSE(corps->screen().hasSelection());
    EXPECT_TRUE(corps->isVisible()) << "Esc first drops the selection";
}

TEST_F(BodyWindowTest, AnEmptyDocumentOpensOnOneEmptyLineAndASelectionDoesNotOutliveItsDocument)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0003"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
    ASSERT_TRUE(openBody());
    press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(corps->screen().hasSelection());
    press(Qt::Key_Escape);
    press(Qt::Key_A, Qt::ControlModifier);
    // The button closes the body at once, with the selection still standing; Esc would only have
    // dropped it. This is the state that must not carry over to the next document.
    corps->Bouton_Click(0);
    ASSERT_FALSE(corps->isVisible());

    // The header moves on to the next estimate, which has no line yet.
    key(Qt::Key_PageDown);
    ASSERT_EQ(form->field(HeaderField::Code)->Text(), QStringLiteral("D0003"));
    key(Qt::Key_F2);
    ASSERT_TRUE(corps->isVisible());
    EXPECT_EQ(corps->GetCodeDF(), QStringLiteral("D0003"));
    EXPECT_FALSE(corps->screen().hasSelection());
    EXPECT_TRUE(corps->Cellule->isVisible());
    // The estimate has no stored line, yet the cursor needs one to stand on, so an empty line is
    // supplied.
    ASSERT_EQ(corps->document().store().count(), 1);
    EXPECT_EQ(typeOf(1), QStringLiteral(" "));
    // Unlike a click below an empty last line, Down does add another one.
    press(Qt::Key_Down);
    EXPECT_EQ(corps->document().store().count(), 2);
    EXPECT_EQ(line(), 2);
}

TEST_F(BodyWindowTest, ResizingKeepsTheCurrentLineOnScreenAndRecomputesTheColumns)
{
    ASSERT_TRUE(openBody());
    press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(line(), 12);
    const int designation = corps->Titre[kDesignationColumn]->width();
    corps->resize(corps->width() + 200, 220);
    QCoreApplication::processEvents();
    EXPECT_LT(corps->screen().rows(), 12);
    EXPECT_EQ(line(), 12);
    EXPECT_EQ(corps->screen().lineAt(corps->screen().currentRow()), 12) << "the cursor stays on screen";
    EXPECT_GT(corps->Titre[kDesignationColumn]->width(), designation);
    EXPECT_EQ(corps->Cellule->geometry().center().y(),
              corps->grid()->cellRect(corps->screen().currentRow(), 0).center().y());
}

TEST_F(BodyWindowTest, SectionsArePaintedInTheirColourAndAmountsLineUpOnTheirComma)
{
    ASSERT_TRUE(openBody());
    press(Qt::Key_Down); // the cursor away from the rows looked at
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    BodyGrid* grid = corps->grid();
    const QImage image = grid->image();
    const auto& displayed = corps->screen().displayed();
    int designation = -1, quantity = -1, amount = -1;
    for (int p = 0; p < int(displayed.size()); ++p) {
        if (displayed[size_t(p)].numero == kDesignationColumn)
            designation = p;
        if (displayed[size_t(p)].numero == 14)
            quantity = p;
        if (displayed[size_t(p)].numero == 15)
            amount = p;
    }
    ASSERT_GE(amount, 0);
    // Four pixels in from the right edge and three down, a spot clear of text, so the colour read
    // is the background.
    const QPoint blank = grid->cellRect(1, designation).topRight() + QPoint(-4, 3);
    const QColor section = image.pixelColor(blank);
    EXPECT_EQ(section, grid->colour(corps->document().settings().couleurTranches));
    const QColor article = image.pixelColor(grid->cellRect(2, designation).topRight() + QPoint(-4, 3));
    EXPECT_NE(section, article);
    EXPECT_EQ(article, grid->palette().color(QPalette::Base));

    // 37,50 on the supply, 1 542,50 on the equipment line: the same last
    // digits, so their ink ends on the same pixel when the commas line up.
    const QColor base = grid->palette().color(QPalette::Base);
    const QRect small = grid->cellRect(2, amount);
    const QRect large = grid->cellRect(12, amount);
    const int right = inkRight(image, small, base);
    ASSERT_GT(right, small.center().x()) << "right-aligned";
    EXPECT_EQ(right, inkRight(image, large, base));
    // Equal ends alone would also fit two amounts misplaced alike, so the ink must come within
    // five pixels of the cell's edge.
    EXPECT_GE(right, small.right() - 5);
    // The quantity column stands back by (4 - 2) * 6 pixels.
    const QRect qte = grid->cellRect(2, quantity);
    // 12 pixels is that setback; comparing 3 with 1234 next shows that the length of the number
    // does not move the end.
    EXPECT_LE(inkRight(image, qte, base), qte.right() - 12);
    EXPECT_EQ(inkRight(image, qte, base), inkRight(image, grid->cellRect(12, quantity), base));
    // The result -1 also requires the subtotal's row to have the plain background, since any other
    // colour would count as ink.
    EXPECT_EQ(inkRight(image, grid->cellRect(8, amount), base), -1) << "the subtotal has no amount of its own";

    corps->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/frmDFCorps.png"));
}

TEST_F(BodyWindowTest, TheWindowShowsItsCaptionsUncutAtEveryScale)
{
    // The helper receives a function that builds the window, so it is made here directly, without
    // openBody or the header. An empty list means no caption was cut; otherwise the problems are
    // printed one per line.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFCorps"), [this] {
        auto* b = new frmDFCorps;
        b->ActiveScroll({nullptr, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), QStringLiteral("Devis [D0001]"),
                         QString(), 0, false, QString(), false});
        return b;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
