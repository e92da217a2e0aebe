/*
 * Checks how the grid moves between cells and lines: where a move ends, what the host is asked on
 * the way and what the edit field gives back. Apart from the sorting test, which makes its own
 * grids, the tests call build and then placeAt, which enters a cell and empties the log, so that
 * the log holds just the callbacks of the step under test. An ordinary change of line leaves the
 * cell, leaves the line, then enters the new line and its cell; a refusal on the way out keeps the
 * position.
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "core/format/Dates.h"
#include "core/messages/WindowHooks.h"
#include "grid/model/GridEditor.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// An edit field of plain values; what the grid does to it goes to the log
// shared with the host.
struct FakeEditor : GridEditor {
    explicit FakeEditor(QStringList& log) : log(log) {}
    QStringList& log;
    int type = 0;
    QString fmt;
    QString extra;
    QString shown;
    double number = 0;
    double rate = 0;
    bool readOnly = false;
    bool active = true;
    QRect where{kParkedLeft, 0, 0, 0};

    int typeSaisie() const override { return type; }
    void setTypeSaisie(int t) override { type = t; }
    QString format() const override { return fmt; }
    void setFormat(const QString& f) override { fmt = f; }
    QString param() const override { return extra; }
    void setParam(const QString& p) override { extra = p; }
    void setHelpId(qint32) override {}
    QString text() const override { return shown; }
    void setText(const QString& t) override { shown = t; }
    double valeur() const override { return number; }
    void setValeur(double v) override { number = v; }
    double taux() const override { return rate; }
    void setReadOnly(bool r) override { readOnly = r; }
    // Splits the shown text at the slashes: 15/03/2031 gives 15, 3 and 2031, and 00/00/00 gives
    // three zeros and still returns true. A part that is not a number becomes 0. With other than
    // three parts it returns false and leaves d, m and y as they were.
    bool date(int& d, int& m, int& y) const override
    {
        const QStringList p = shown.split(QLatin1Char('/'));
        if (p.size() != 3)
            return false;
        d = p[0].toInt();
        m = p[1].toInt();
        y = p[2].toInt();
        return true;
    }
    void place(int left, int top, int width) override { where = QRect(left, top, width, 16); }
    // Changes the left edge alone, which is also what parked() looks at; top and size stay.
    void park() override { where.moveLeft(kParkedLeft); }
    QRect geometry() const override { return where; }
    void giveFocus() override {}
    bool isActive() const override { return active; }
    bool parked() const { return where.left() == kParkedLeft; }
};

// Logs the focus callbacks in the order they come. Answering false to a LostFocus call refuses to
// let the cell or line go.
struct VetoHost : GridHost {
    QStringList log;
    bool cellAnswer = true;
    bool lineAnswer = true;
    bool abortOnCellEntry = false;
    Scroll* grid = nullptr;

    bool CelluleLostFocus(const QString&) override
    {
        log << QStringLiteral("CelluleLostFocus");
        return cellAnswer;
    }
    void CelluleGotFocus(const QString&) override
    {
        log << QStringLiteral("CelluleGotFocus");
        if (abortOnCellEntry)
            grid->setErrScroll(1);
    }
    bool LigneLostFocus(const QString&) override
    {
        log << QStringLiteral("LigneLostFocus");
        return lineAnswer;
    }
    void LigneGotFocus(const QString&) override { log << QStringLiteral("LigneGotFocus"); }
    void retourentete2(const QString&) override { log << QStringLiteral("retourentete2"); }
};

constexpr int kHostBits = gridstyle::CelluleSortie | gridstyle::CelluleEntree | gridstyle::LigneSortie
                          | gridstyle::LigneEntree;

// Three columns, the middle one display-only; 30 lines of which 10 fit on
// screen.
class NavigationTest : public ::testing::Test {
protected:
    // Sets up columns A to D, numbered 1 to 4, with B display-only and D of type 2, a date. A
    // maxLigne of 0 leaves the number of lines open. Column 1 gets the values a1, a2 and so on;
    // the other cells start empty.
    void build(int extraStyle = 0, int maxLigne = 0, int lines = 30)
    {
        grid.AddCol(makeColumn(QStringLiteral("A"), 60));
        grid.AddCol(makeColumn(QStringLiteral("B"), 60, colstyle::Affichage));
        grid.AddCol(makeColumn(QStringLiteral("C"), 60));
        grid.AddCol(makeColumn(QStringLiteral("D"), 60));
        grid.colonne(4)->setTypeSaisie(2);
        // 16 for the titles, 4 more and ten lines of 16, the sum that the line count undoes: (180
        // - 16 - 4) / 16 = 10.
        surface.surface = QRect(10, 40, 380, 16 + 4 + 10 * 16);
        grid.setSurface(&surface);
        grid.setHost(&host);
        grid.setEditor(&editor);
        host.grid = &grid;
        grid.setStyle(gridstyle::Memoire | kHostBits | extraStyle);
        grid.setMaxLigne(maxLigne);
        grid.FinParam();
        for (int line = 1; line <= lines; ++line)
            grid.memory().setValue(line, 1, QStringLiteral("a%1").arg(line));
        grid.setCurMaxLigne(lines);
        // The values went straight into memory(), so the grid is told here that it holds lines
        // before entry is worked out again.
        grid.records().holdsLines = true;
        grid.recalculeSaisie();
    }
    // On (line, column) with the cell entered, the log empty.
    void placeAt(int line, const QString& col)
    {
        // Initial placement is on for this one move, which names its line and column and so has no
        // move code. GotFocus then enters the cell. The log is cleared last, or the callbacks of
        // this set-up would count as the test's own.
        grid.setModePlacementInitial(true);
        grid.Deplacement(std::nullopt, line, col);
        grid.setModePlacementInitial(false);
        grid.setCause(cause::Repos);
        grid.GotFocus();
        host.log.clear();
    }

    // The field refers to the log inside host, and the grid is handed pointers to all three, so
    // this order of declaration matters: the grid is destroyed first.
    FakeSurface surface;
    VetoHost host;
    FakeEditor editor{host.log};
    Scroll grid;
};

// One move: what build and placeAt are given, the move code, then the state expected afterwards.
// calls holds the callbacks in order with a space between them, and is empty when the host must
// hear nothing.
struct MoveCase {
    const char* name;
    int extraStyle;
    int maxLigne;
    int line;
    const char* col;
    int code;
    bool result;
    int lineAfter;
    const char* colAfter;
    int curMaxLigneAfter;
    const char* calls;
    const char* message;
    int beeps;
};

const MoveCase kMoves[] = {
    {"page down from line 1", 0, 0, 1, "A", move::PageBas, true, 10, "A", 30,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"up on line 1 without bit 64", 0, 0, 1, "A", move::LigneHaut, false, 1, "A", 30, "", "", 0},
    {"up on line 1 under bit 64", gridstyle::SortieHaut, 0, 1, "A", move::LigneHaut, true, 1, "A", 30,
     "CelluleLostFocus retourentete2", "", 0},
    {"back from the first cell of line 1 under bit 64", gridstyle::SortieHaut, 0, 1, "A", move::CellulePrecedente,
     true, 1, "A", 30, "CelluleLostFocus retourentete2", "", 0},
    {"next cell past the last one creates a line", 0, 0, 30, "D", move::CelluleSuivante, true, 31, "A", 31,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"next cell past the last one of a fixed set", gridstyle::LignesFixes, 0, 30, "D", move::CelluleSuivante, false,
     30, "D", 30, "", "", 0},
    {"next cell skips a display column", 0, 0, 5, "A", move::CelluleSuivante, true, 5, "C", 30,
     "CelluleLostFocus CelluleGotFocus", "", 0},
    {"previous cell from the first goes to the end of the line above", 0, 0, 5, "A", move::CellulePrecedente, true,
     4, "D", 30, "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"line down at the maximum beeps", 0, 30, 30, "C", move::LigneBas, false, 30, "C", 30, "", "", 1},
    {"insertion at the maximum", 0, 30, 12, "A", move::Insertion, false, 12, "A", 30, "",
     "Nombre de ligne maximum atteint !", 0},
    {"insertion", 0, 0, 12, "C", move::Insertion, true, 12, "C", 31,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"deletion", 0, 0, 12, "C", move::Suppression, true, 12, "C", 29,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"last line", 0, 0, 3, "C", move::DerniereLigne, true, 30, "C", 30,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"last line from the last line", 0, 0, 30, "C", move::DerniereLigne, false, 30, "C", 30, "", "", 0},
    {"first line on line 1", 0, 0, 1, "C", move::PremiereLigne, false, 1, "C", 30, "", "", 0},
    {"page up stops at line 1", 0, 0, 4, "C", move::PageHaut, true, 1, "C", 30,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"first enterable column", 0, 0, 7, "D", move::PremiereColonne, true, 7, "A", 30,
     "CelluleLostFocus LigneLostFocus LigneGotFocus CelluleGotFocus", "", 0},
    {"validation stays", 0, 0, 7, "D", move::Validation, true, 7, "D", 30,
     "CelluleLostFocus LigneLostFocus CelluleGotFocus", "", 0},
};

class NavigationMovesTest : public NavigationTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(NavigationMovesTest, LineColumnCallbacksAndResult)
{
    const MoveCase& c = GetParam();
    build(c.extraStyle, c.maxLigne);
    placeAt(c.line, QString::fromLatin1(c.col));
    int beeps = 0;
    windowhooks::Hooks hooks;
    // The hook refers to the local beeps, so it is taken out right after the move. The check in
    // between is an EXPECT, as a failed ASSERT would return with the hook still installed.
    hooks.beep = [&beeps] { ++beeps; };
    windowhooks::install(hooks);
    MessageRecorder messages;

    EXPECT_EQ(grid.Deplacement(c.code), c.result);
    windowhooks::install(windowhooks::Hooks());

    EXPECT_EQ(grid.CurLig(), c.lineAfter);
    EXPECT_EQ(grid.Curcol(), QString::fromLatin1(c.colAfter));
    EXPECT_EQ(grid.CurMaxLigne(), c.curMaxLigneAfter);
    EXPECT_EQ(host.log.join(QLatin1Char(' ')), QString::fromLatin1(c.calls));
    EXPECT_EQ(messages.texts.join(QLatin1Char('|')), QString::fromLatin1(c.message));
    EXPECT_EQ(beeps, c.beeps);
}

// googletest accepts no spaces in the name of a parameter case, so they become underscores; names
// in the table must also differ from each other.
INSTANTIATE_TEST_SUITE_P(Codes, NavigationMovesTest, ::testing::ValuesIn(kMoves), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
});

TEST_F(NavigationTest, PageDownPastTheScreenShowsTheTargetLast)
{
    build();
    placeAt(8, QStringLiteral("A"));
    ASSERT_TRUE(grid.Deplacement(move::PageBas));
    // A page is nine lines with ten on screen, so 8 + 9 = 17.
    EXPECT_EQ(grid.CurLig(), 17);
    EXPECT_EQ(grid.premiereLigne(), 10);
}

TEST_F(NavigationTest, RefusedCellKeepsTheFieldOnTheCellWithItsText)
{
    build();
    placeAt(3, QStringLiteral("C"));
    const QRect onCell = editor.geometry();
    editor.shown = QStringLiteral("nouveau");
    host.cellAnswer = false;

    EXPECT_FALSE(grid.Deplacement(move::LigneBas));
    EXPECT_EQ(grid.CurLig(), 3);
    EXPECT_EQ(grid.Curcol(), QStringLiteral("C"));
    EXPECT_EQ(editor.geometry(), onCell);
    EXPECT_EQ(editor.text(), QStringLiteral("nouveau"));
    // Once the cell has refused, the line is not asked at all.
    EXPECT_EQ(host.log, QStringList{QStringLiteral("CelluleLostFocus")});

    // Once the host lets it go, the text is the cell's value.
    host.cellAnswer = true;
    EXPECT_TRUE(grid.Deplacement(move::LigneBas));
    EXPECT_EQ(grid.memory().value(3, 3).toString(), QStringLiteral("nouveau"));
}

// A false result does not mean that nothing moved: the error is raised on entering the cell, when
// the line has already changed from 3 to 4.
TEST_F(NavigationTest, AbortInsideCellEntryFailsTheMoveThatTookPlace)
{
    build();
    placeAt(3, QStringLiteral("A"));
    host.abortOnCellEntry = true;
    EXPECT_FALSE(grid.Deplacement(move::LigneBas));
    EXPECT_EQ(grid.CurLig(), 4);
    grid.setErrScroll(0);
}

// Here the cell agrees to go and the line then refuses, so the cell must end up with the focus
// again and the field in its place.
TEST_F(NavigationTest, RefusedLineKeepsLineAndCell)
{
    build();
    placeAt(6, QStringLiteral("C"));
    host.lineAnswer = false;

    EXPECT_FALSE(grid.Deplacement(move::Validation));
    EXPECT_EQ(grid.CurLig(), 6);
    EXPECT_EQ(grid.Curcol(), QStringLiteral("C"));
    EXPECT_FALSE(editor.parked());
    EXPECT_TRUE(grid.cellHasFocus());

    // Leaving the grid asks the same and keeps the focus inside.
    EXPECT_FALSE(grid.TraitementLostFocus());
    EXPECT_TRUE(grid.DansScroll());
    EXPECT_FALSE(editor.parked());

    host.lineAnswer = true;
    EXPECT_TRUE(grid.TraitementLostFocus());
    EXPECT_FALSE(grid.DansScroll());
    EXPECT_TRUE(editor.parked());
    EXPECT_EQ(grid.Cause(), cause::Repos);
}

TEST_F(NavigationTest, EnteredCellLoadsTheFieldAndTakesBackItsValue)
{
    build();
    // Changed before placeAt, since entering the cell is what passes type, format and param to the
    // field.
    grid.colonne(3)->setTypeSaisie(1);
    grid.colonne(3)->setFormat(QStringLiteral("8.2"));
    grid.colonne(3)->setParam(QStringLiteral("P"));
    // A text with a decimal comma, which the field must receive as the number 12.5.
    grid.memory().setValue(2, 3, QStringLiteral("12,5"));
    placeAt(2, QStringLiteral("C"));

    EXPECT_EQ(editor.type, 1);
    EXPECT_EQ(editor.fmt, QStringLiteral("8.2"));
    EXPECT_EQ(editor.extra, QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(editor.number, 12.5);
    EXPECT_FALSE(editor.readOnly);
    EXPECT_EQ(editor.geometry().topLeft(), grid.editRect(2, 3).topLeft());

    editor.number = 7.25;
    ASSERT_TRUE(grid.Deplacement(move::CelluleSuivante));
    EXPECT_DOUBLE_EQ(grid.memory().value(2, 3).toDouble(), 7.25);

    // A field shown under a conversion rate is read-only.
    editor.rate = 6.55957;
    ASSERT_TRUE(grid.Deplacement(move::CellulePrecedente));
    EXPECT_TRUE(editor.readOnly);
}

TEST_F(NavigationTest, DateTakenBackKeepsItsFourDigitYear)
{
    build();
    placeAt(2, QStringLiteral("D"));
    editor.shown = QStringLiteral("15/03/2031");
    ASSERT_TRUE(grid.Deplacement(move::LigneBas));
    const QVariant stored = grid.memory().value(2, 4);
    EXPECT_EQ(ValideDate(stored).toDate(), QDate(2031, 3, 15));

    // An empty date is stored empty.
    editor.shown = QStringLiteral("00/00/00");
    ASSERT_TRUE(grid.Deplacement(move::LigneHaut));
    EXPECT_EQ(grid.memory().value(3, 4).toString(), QString());
}

TEST_F(NavigationTest, HostMovesAndUnknownColumns)
{
    build();
    grid.AddCol(makeColumn(QStringLiteral("Cachee"), 60, 2, place::Complement));
    grid.AddCol(makeColumn(QStringLiteral("Nulle"), 0));
    // The two columns came after FinParam, so the sizes are worked out again.
    grid.InitFnctTaille();
    placeAt(1, QStringLiteral("A"));
    MessageRecorder messages;

    grid.setCurLig(5);
    EXPECT_EQ(grid.CurLig(), 5);
    EXPECT_EQ(grid.Cause(), cause::LigneHote);
    grid.setCurcol(QStringLiteral("B")); // display only: the next enterable one
    EXPECT_EQ(grid.Curcol(), QStringLiteral("C"));
    grid.MoveCellule(9, QStringLiteral("D"));
    EXPECT_EQ(grid.CurLig(), 9);
    EXPECT_EQ(grid.Curcol(), QStringLiteral("D"));

    // Neither column can be entered, one being outside the grid and the other 0 wide. Each call
    // shows a message and the current column stays D.
    grid.setCurcol(QStringLiteral("Cachee"));
    grid.setCurcol(QStringLiteral("Nulle"));
    EXPECT_EQ(grid.Curcol(), QStringLiteral("D"));
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("La colonne 'Cachee'\nn'est pas gérée !\nPour cela veuillez revoir votre paramétrage."),
                           QStringLiteral("Colonne : non accessible (Largeur 0)!")}));
}

TEST_F(NavigationTest, EntryOffMovesLinesWithTheHighlight)
{
    build();
    placeAt(4, QStringLiteral("A"));
    grid.setSaisie(false);
    EXPECT_FALSE(grid.Saisie());
    EXPECT_TRUE(editor.parked());
    host.log.clear();

    // With entry off there is no cell to step to, so the same code goes down a line and the host
    // gets line callbacks alone.
    EXPECT_TRUE(grid.Deplacement(move::CelluleSuivante)); // a line down
    EXPECT_EQ(grid.CurLig(), 5);
    EXPECT_EQ(editor.type, 0);
    EXPECT_EQ(host.log.join(QLatin1Char(' ')), QStringLiteral("LigneLostFocus LigneGotFocus"));

    grid.setSaisie(true);
    EXPECT_TRUE(grid.Saisie());
    EXPECT_FALSE(editor.parked());
}

struct SortCase {
    const char* name;
    int ordre;
    QStringList expected;
};

// Two lines share the key b, and their tags b1 and b2 show which came first. Descending is
// therefore not the ascending list read backwards: b1 still precedes b2, and the blank keys stay
// at the end.
TEST_F(NavigationTest, SortingKeepsBlankLinesLastAndEqualKeysInOrder)
{
    const SortCase cases[] = {
        {"ascending", 0, {"b1", "b2", "c", "d", "", ""}},
        {"descending", 1, {"d", "c", "b1", "b2", "", ""}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so the second sort starts from the unsorted lines and not from
        // the first result.
        Scroll sorted;
        sorted.AddCol(makeColumn(QStringLiteral("Cle"), 60));
        sorted.AddCol(makeColumn(QStringLiteral("Tag"), 60));
        sorted.setSurface(&surface);
        sorted.setStyle(gridstyle::Memoire);
        sorted.FinParam();
        const QStringList keys{"c", "", "b", "d", "", "b"};
        const QStringList tags{"c", "", "b1", "d", "", "b2"};
        for (int i = 0; i < keys.size(); ++i) {
            sorted.memory().setValue(i + 1, 1, keys[i]);
            sorted.memory().setValue(i + 1, 2, tags[i]);
        }
        sorted.setCurMaxLigne(int(keys.size()));
        sorted.records().holdsLines = true;
        sorted.TriScroll(1, c.ordre);
        QStringList got;
        for (int line = 1; line <= keys.size(); ++line)
            got << sorted.memory().value(line, 2).toString();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(NavigationTest, InsertionAndDeletionMoveTheLinesBelow)
{
    build(0, 0, 5);
    placeAt(2, QStringLiteral("A"));
    ASSERT_TRUE(grid.Insere());
    EXPECT_EQ(grid.memory().value(2, 1).toString(), QString());
    EXPECT_EQ(grid.memory().value(3, 1).toString(), QStringLiteral("a2"));
    EXPECT_EQ(grid.memory().value(6, 1).toString(), QStringLiteral("a5"));
    EXPECT_EQ(grid.CurMaxLigne(), 6);

    ASSERT_TRUE(grid.Supprime());
    ASSERT_TRUE(grid.Supprime());
    EXPECT_EQ(grid.memory().value(2, 1).toString(), QStringLiteral("a3"));
    EXPECT_EQ(grid.memory().value(5, 1).toString(), QString());
    EXPECT_EQ(grid.CurMaxLigne(), 4);
}

} // namespace
