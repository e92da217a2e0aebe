/*
 * Presses the body window's editing keys on a real estimate and checks the lines, the cursor, the
 * beeps and the rows a save writes. The lines are compared as one string of type letters, so an
 * insertion or a deletion shows up with its position. Operations that touch the base's contents
 * are checked a second time by saving and reading the rows back, where continuation texts no
 * longer count as lines. Refusals come in two kinds, a beep or a message box, and the tests tell
 * them apart by the beep count and the recorded titles.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/editor/LineNumbering.h"

#include <QRegularExpression>

using namespace body;

namespace {

class LineActionsTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
    }
    // One letter for each line in store order, so the position in the string is the line number:
    // in the opening string the second T is ninth, the second section's heading. A space is a free
    // line.
    QString types() const
    {
        QString t;
        const LineStore& s = corps->document().store();
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type;
        return t;
    }
};

TEST_F(LineActionsTest, F9AndShiftF9InsertLinesAndAreRefusedWhereNothingCanGo)
{
    ASSERT_TRUE(openBody());
    ASSERT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA"));
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 2);
    press(Qt::Key_F9);
    EXPECT_EQ(types(), QStringLiteral("T FO\u00D6FoMST EA"));
    EXPECT_EQ(line(), 2) << "the cursor stays on the new line";
    EXPECT_EQ(corps->document().store().line(2).IdTranche, QStringLiteral("01"));
    EXPECT_EQ(corps->screen().lineAt(3), 3);
    EXPECT_TRUE(corps->document().modified());

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 4);
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6FoMST EA")) << "a text under the supply above";
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(win::beepCount(), 0);

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 6);
    press(Qt::Key_F9);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6\u00D6FoMST EA")) << "slipped into the work's text, it continues it";
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6\u00D6\u00D6FoMST EA"));

    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_F9, Qt::ShiftModifier);
    press(Qt::Key_Down);
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(win::beepCount(), 2) << "nothing above the first line; no text under a section heading";
    // The 12 lines opened and the four insertions that were accepted; the two refused ones added
    // nothing.
    EXPECT_EQ(corps->document().store().count(), 16);
    corps->document().store().checkInvariants();
}

} // namespace

namespace {

class LineActionsOperationsTest : public LineActionsTest {
protected:
    void SetUp() override
    {
        LineActionsTest::SetUp();
        base->Execute(QStringLiteral("UPDATE Devis SET DossierEuro = False WHERE Code = 'D0001'"));
    }
    // The saved lines after Ctrl+F2: number, type, work level and section.
    QStringList saved()
    {
        // Reading back saves first, so a call changes the state: the document is no longer
        // modified afterwards and the base holds the lines as they stand.
        press(Qt::Key_F2, Qt::ControlModifier);
        EXPECT_FALSE(corps->document().modified());
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT NumLig, Type, NivOuv, IdTranche FROM DevisLigne "
                                                     "WHERE Code = 'D0001' ORDER BY NumLig"),
                                      dao::dbOpenSnapshot);
        // The four columns are run together: "5o201" is row 5, type o, work level 2, section 01,
        // and "5003" is row 5 with a blank type, level 0, section 03.
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1%2%3%4")
                       .arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                            rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString());
        return out;
    }
    // Walks down from the first line as a user would, so the cursor, the cell and the screen
    // follow. The assertion ends only this helper; the calling test goes on.
    void goTo(int n)
    {
        press(Qt::Key_Home, Qt::ControlModifier);
        while (line() < n && line() != 0) {
            const int avant = line();
            press(Qt::Key_Down);
            // A cursor that no longer moves would otherwise keep the loop running for ever.
            if (line() == avant)
                break;
        }
        ASSERT_EQ(line(), n);
    }
};

} // namespace

TEST_F(LineActionsOperationsTest, F10DeletesTheWorkWithItsContentsAndTheSaveWritesWhatRemains)
{
    ASSERT_TRUE(openBody());
    goTo(3);
    press(Qt::Key_F10);
    EXPECT_EQ(types(), QStringLiteral("TFST EA"));
    EXPECT_EQ(line(), 3) << "the cursor on the line that took its place";
    EXPECT_TRUE(corps->document().modified());
    EXPECT_EQ(win::beepCount(), 0);
    const QStringList rows = saved();
    // Number, type, work level, section; line 0 is the out-of-section
    // heading, and a free line's blank type is stored trimmed.
    EXPECT_EQ(rows, (QStringList{"0T000", "1T001", "2F001", "3S001", "4T003", "5003", "6A003"}));
}

TEST_F(LineActionsOperationsTest, F10OnASectionHeadingAsksAndNonKeepsItsLines)
{
    ASSERT_TRUE(openBody());
    goTo(9);
    // The answers are button numbers: 1 Oui, 2 Non, 3 Annuler. Only the question about the
    // section's contents gets the special answer; another message would get Oui.
    answer = [](const QString& text) { return text.contains(QStringLiteral("contenu de la tranche")) ? 3 : 1; };
    press(Qt::Key_F10);
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA")) << "Annuler";
    EXPECT_FALSE(corps->document().modified());

    answer = [](const QString& text) { return text.contains(QStringLiteral("contenu de la tranche")) ? 2 : 1; };
    press(Qt::Key_F10);
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoMS EA"));
    // With the heading gone, its lines have no section of their own and must take the one above,
    // both in their identifier and in the sums of its heading.
    const LineStore& s = corps->document().store();
    EXPECT_EQ(s.line(9).IdTranche, QStringLiteral("01"));
    EXPECT_EQ(s.line(11).IdTranche, QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pv, 3 * 12.5 + 1234 * 1.25) << "the equipment now counts in the first section";
    const QStringList rows = saved();
    EXPECT_EQ(rows, (QStringList{"0T000", "1T001", "2F001", "3O101", "4F101", "5o201", "6M201", "7S001", "8001",
                                 "9A001"}));
    // The question was put once for each F10, the cancelled one included.
    EXPECT_EQ(titles.count(QStringLiteral("Suppression")), 2);
    EXPECT_EQ(win::beepCount(), 0);
}

TEST_F(LineActionsOperationsTest, CtrlF9PutsALineIntoTheWorkAboveAndIsRefusedInTheShortModes)
{
    ASSERT_TRUE(openBody());
    goTo(8);
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoM ST EA"));
    const LineStore& s = corps->document().store();
    EXPECT_EQ(s.line(8).NivOuv, 1) << "into the work, not its sub-work";
    EXPECT_EQ(line(), 8);
    // The work's block has grown by one line, from 7 to 8, so whatever acts on the whole work
    // takes the new line with it.
    EXPECT_EQ(s.blockEnd(3), 8);
    EXPECT_EQ(win::beepCount(), 0);

    goTo(2);
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 1) << "under a section heading";

    // Two clicks on this button bring the display to mode 3. The count at the end is the 12 lines
    // opened plus the one put into the work.
    corps->Bouton_Click(2);
    corps->Bouton_Click(2);
    ASSERT_EQ(corps->document().store().displayMode(), 3);
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 2) << "display mode 3";
    EXPECT_EQ(s.count(), 13);
}

TEST_F(LineActionsOperationsTest, CtrlTCtrlSAndCtrlOMakeSectionsAndASubtotalThatTheSaveKeeps)
{
    ASSERT_TRUE(openBody());
    LineStore& s = corps->document().store();
    RenumeroteLignes(s, 1, 1); // as numbered when it was saved
    goTo(2);
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(types(), QStringLiteral("TTFO\u00D6FoMST EA"));
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(s.line(2).CodeElem, QStringLiteral("2"));
    EXPECT_EQ(s.line(10).CodeElem, QStringLiteral("3")) << "the sections after it renumbered";
    // A copy numbered from its first line gives the expected numbers, so the numbering done by the
    // insertion must equal a complete one on every line.
    LineStore numerotee = s;
    RenumeroteLignes(numerotee, 1, 1);
    for (int i = 1; i <= s.count(); ++i)
        EXPECT_EQ(s.line(i).Numerotation, numerotee.line(i).Numerotation) << "the lines numbered again: " << i;
    // The new heading takes over the supply under it, 3 x 12.50 = 37.5, which leaves the first
    // section empty and its sum at 0.
    EXPECT_DOUBLE_EQ(s.line(2).Prix.Pv, 37.5);
    EXPECT_DOUBLE_EQ(s.line(1).Prix.Pv, 0);

    goTo(4);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(types(), QStringLiteral("TTFTO\u00D6FoMST EA"));
    EXPECT_EQ(s.line(4).CodeElem, QStringLiteral("2.1"));

    goTo(14);
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(types(), QStringLiteral("TTFTO\u00D6FoMST ESA"));
    EXPECT_EQ(s.line(14).Libelle, QStringLiteral("Sous-total"));

    // Refused inside a work with its message, without a beep.
    goTo(7);
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(titles.contains(QStringLiteral("Insertion d'une tranche")));
    EXPECT_EQ(win::beepCount(), 0);
    EXPECT_EQ(s.count(), 15);

    // The section identifiers do not follow the displayed numbers: the new headings get 04 and 05,
    // while the section now numbered 3 keeps 03. The 15 lines make 13 rows besides row 0, as the
    // two continuation texts have none.
    EXPECT_EQ(saved(), (QStringList{"0T000", "1T001", "2T004", "3F004", "4T005", "5O105", "6F105", "7o205", "8M205",
                                    "9S005", "10T003", "11003", "12S003", "13A003"}));
}

// A work typed in by its reference brings its components at once on screen:
// the line the user moves down to is the one shown, so a text typed under the
// work goes on a new line and not over the work's first component.
TEST_F(LineActionsOperationsTest, AWorkTypedInShowsItsComponentsAtOnceAndATextTypedBelowItGoesOnANewLine)
{
    // A work of two components, 10 PARP and 1 MAC, is put in the base before the body opens, so
    // that its reference can be found when it is typed.
    add(QStringLiteral("ElementArt"), {{"Code", "PARP"}, {"Type", "F"}, {"PA", 1.0}, {"coef", 2.0}, {"Pv", 2.0},
                                      {"libellestd", "Parpaing creux"}});
    add(QStringLiteral("ElementArt"), {{"Code", "MAC"}, {"Type", "M"}, {"PA", 20.0}, {"coef", 2.0}, {"Pv", 40.0},
                                      {"libellestd", "Maçon"}});
    add(QStringLiteral("ElementOuv"), {{"Code", "MUR"}, {"libellestd", "Mur monté"}});
    add(QStringLiteral("ElementCompo"), {{"CodeOuv", "MUR"}, {"NumLig", 1}, {"CodeCompo", "PARP"}, {"Quantite", 10.0}});
    add(QStringLiteral("ElementCompo"), {{"CodeOuv", "MUR"}, {"NumLig", 2}, {"CodeCompo", "MAC"}, {"Quantite", 1.0}});
    document(QStringLiteral("Devis"), QStringLiteral("D0009"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
    ASSERT_TRUE(openBody(QStringLiteral("D0009")));
    ASSERT_EQ(column(), 1);
    QTest::keyClicks(corps->Cellule, QStringLiteral("MUR"));
    press(Qt::Key_Return);
    ASSERT_EQ(types(), QStringLiteral("OFM"));
    EXPECT_EQ(corps->screen().lineAt(2), 2) << "the components are on the rows under the work";
    EXPECT_EQ(corps->screen().lineAt(3), 3);

    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(line(), 4) << "down past the components, onto a new line";
    // The cursor may stand on either side of the designation column, so each step goes towards it.
    while (column() != kDesignationColumn)
        press(column() < kDesignationColumn ? Qt::Key_Right : Qt::Key_Left);
    QTest::keyClicks(corps->Cellule, QStringLiteral("Texte"));
    // Moving off the line makes the store take the text still in the cell.
    press(Qt::Key_Down);
    const LineStore& s = corps->document().store();
    EXPECT_EQ(s.line(2).Libelle, QStringLiteral("Parpaing creux"));
    EXPECT_EQ(s.line(3).Libelle, QStringLiteral("Maçon"));
    // Blank type and level 0 show that the text stands outside the work, whose components above
    // keep their own names.
    EXPECT_EQ(s.line(4).Type, QChar(u' '));
    EXPECT_EQ(s.line(4).NivOuv, 0);
    EXPECT_EQ(s.line(4).Libelle, QStringLiteral("Texte"));
    EXPECT_EQ(win::beepCount(), 0);
}

// A section name typed into the cell and not yet taken by a move reaches
// the designation editor, and Esc asks before leaving it behind.
TEST_F(LineActionsOperationsTest, ASectionNameTypedIntoTheCellIsKeptByF4AndAskedForByEsc)
{
    QStringList received;
    // Stands in for the designation editor: it records the text it is opened with and returns
    // nothing, as if the user had given up.
    windowHooks().designationEditor = [&](frmDFCorps*, const QString& texte) -> std::optional<QString> {
        received << texte;
        return std::nullopt;
    };
    ASSERT_TRUE(openBody());
    ASSERT_EQ(line(), 1);
    while (column() != kDesignationColumn)
        press(column() < kDesignationColumn ? Qt::Key_Right : Qt::Key_Left);
    corps->Cellule->selectAll();
    QTest::keyClicks(corps->Cellule, QStringLiteral("Plomberie"));
    press(Qt::Key_F4);
    EXPECT_EQ(received, QStringList{QStringLiteral("Plomberie")}) << "the editor opens on the typed name";
    // The editor returned nothing, so the name in the store can only come from the cell, taken
    // before the editor opened.
    EXPECT_EQ(corps->document().store().line(1).Libelle, QStringLiteral("Plomberie"));

    // Saved, then renamed, then left with Esc before any move.
    press(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_FALSE(corps->document().modified());
    corps->Cellule->selectAll();
    QTest::keyClicks(corps->Cellule, QStringLiteral("Chauffage"));
    // Emptied so that the next check sees only what Esc brings up.
    texts.clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Enregistrer les modifications avant de quitter ?")});
    EXPECT_FALSE(corps->isVisible()) << "Oui saved and left";
    // The base is read directly, since the window is closed: it must hold the name that no move
    // had taken when Esc was pressed.
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 1"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Chauffage"));
}
