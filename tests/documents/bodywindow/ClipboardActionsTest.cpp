/*
 * Copies, cuts and pastes whole lines between two body windows open together, driven by row header
 * clicks and the Ctrl shortcuts. Both windows use one shared clipboard, so what is copied in one
 * can be pasted in the other. The inherited helpers act on `corps`, so a test names the window it
 * drives with `use` before sending keys. Results are read in the documents in memory and, after a
 * save, in the database.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/engine/PressePapierLignes.h"

using namespace body;

namespace {

// The estimate of the fixture and a second one, D0002, each in a body
// window of its own, both open at once.
class ClipboardActionsTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
        // The clipboard is shared and outlives a window, so lines left by an earlier test would
        // otherwise still be there.
        PressePapierLignes().clear();
        document(QStringLiteral("Devis"), QStringLiteral("D0002"),
                 {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
        LigneDocument lot = line(u'T', QStringLiteral("Lot"));
        lot.CodeElem = QStringLiteral("1");
        // The lines add up to 10 × 0.5 + 20 × 0.25 + 2 × 30 + 5 × 1 = 75 in sale price. Their
        // costs are half their prices, hence 37.5.
        lot.Prix.Deb = lot.Prix.Pr = 37.5; // the sums of its lines, as a save leaves them
        lot.Prix.Pv = lot.Prix.PvNet = 75;
        lines(QStringLiteral("D0002"), {lot, priced(u'F', QStringLiteral("Vis"), 10, 0.5),
                                        priced(u'F', QStringLiteral("Clou"), 20, 0.25),
                                        priced(u'M', QStringLiteral("Pose"), 2, 30),
                                        priced(u'F', QStringLiteral("Cheville"), 5, 1)});
    }
    // Opens the two bodies; keys then go to `corps`, set to one of them.
    bool openBoth()
    {
        premier = openBody(QStringLiteral("D0001"));
        second = openBody(QStringLiteral("D0002"));
        texts.clear(); // the questions of opening
        // Also checks that the second opening gave a window of its own instead of reusing the
        // first.
        return premier && second && premier != second;
    }
    // Redirects the inherited key helpers to this window, and waits until it is active so that the
    // keys really reach it.
    void use(frmDFCorps* w)
    {
        corps = w;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Clicks in the middle of the row header, at the height of the row. With Shift, the selection
    // extends from the row clicked before.
    void clickRowHeader(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint at(BodyGrid::kRowHeaderWidth / 2, corps->grid()->cellRect(row, 0).center().y());
        QTest::mouseClick(corps->grid(), Qt::LeftButton, mods, at);
    }
    // Reads the document in memory, which shows a paste or a cut at once, saved or not.
    static QStringList designations(frmDFCorps* w)
    {
        QStringList t;
        const LineStore& s = w->document().store();
        for (int i = 1; i <= s.count(); ++i)
            t << s.line(i).Libelle.trimmed();
        return t;
    }
    // Reads the table instead, so it changes only after a save. The order is that of the line
    // numbers, and numbers of 0 or less are left out.
    QStringList storedDesignations(const QString& code)
    {
        QStringList t;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = '%1' AND NumLig > 0 ORDER BY NumLig").arg(code),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            t << rs->Fields(0).Value().toString();
        return t;
    }

    // These pointers become null if a window is deleted, which is what `openBoth` relies on when
    // it tests them.
    QPointer<frmDFCorps> premier;
    QPointer<frmDFCorps> second;
};

} // namespace

// Copies Vis, Clou and Pose from the second body and pastes them above Ciment in the first. Checks
// the order, the sum of the section, the messages, and then the saved lines.
TEST_F(ClipboardActionsTest, ThreeLinesCopiedInOneBodyArePastedBeforeTheCurrentLineOfTheOther)
{
    ASSERT_TRUE(openBoth());
    use(second);
    clickRowHeader(2);
    clickRowHeader(4, Qt::ShiftModifier);
    ASSERT_EQ(corps->selection(), std::make_optional(std::make_pair(2, 4)));
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(PressePapierLignes().lignes.size(), 3u);
    EXPECT_FALSE(second->document().modified()) << "copying changes nothing";
    // The message is looked for in the history because the panel is already blank again when the
    // copy returns.
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Copie en cours ...")));
    EXPECT_EQ(panel.text, QString());

    use(premier);
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 2);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(designations(premier).mid(0, 5),
              (QStringList{"Gros oeuvre", "Vis", "Clou", "Pose", "Ciment"}));
    // 18.75 for the cement, then 2.5, 2.5 and 30 for the pasted lines, which makes 53.75.
    EXPECT_NEAR(premier->document().store().line(1).Prix.Deb, 3 * 6.25 + 10 * 0.25 + 20 * 0.125 + 2 * 15, 1e-9)
        << "the section takes the pasted costs besides the cement's";
    // The cursor keeps its row, which now holds the first pasted line.
    EXPECT_EQ(line(), 2);
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Collage en cours ...")));
    EXPECT_TRUE(premier->document().modified());
    EXPECT_EQ(win::beepCount(), 0);
    premier->document().store().checkInvariants();

    // Ctrl+F2 writes the body to the database; the two queries below depend on it.
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(storedDesignations(QStringLiteral("D0001")).mid(0, 5),
              (QStringList{"Gros oeuvre", "Vis", "Clou", "Pose", "Ciment"}));
    EXPECT_EQ(storedDesignations(QStringLiteral("D0002")).size(), 5) << "the source is untouched";
}

TEST_F(ClipboardActionsTest, CopyingWithoutASelectionEmptiesTheClipboardSoPastingDoesNothing)
{
    ASSERT_TRUE(openBoth());
    use(second);
    clickRowHeader(2);
    press(Qt::Key_C, Qt::ControlModifier);
    // The clipboard has to be full at this point, or finding it empty later would prove nothing
    // about the second copy.
    ASSERT_FALSE(PressePapierLignes().empty());
    press(Qt::Key_Escape);
    ASSERT_EQ(corps->selection(), std::nullopt);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(PressePapierLignes().empty());

    use(premier);
    const QStringList avant = designations(premier);
    // An empty clipboard makes the paste do nothing: no beep, no question, and the document is not
    // marked as modified.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(designations(premier), avant);
    EXPECT_FALSE(premier->document().modified());
    EXPECT_EQ(win::beepCount(), 0);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
}

// A cut asks first, and a refusal keeps the lines. A paste is then tried with a selection, which
// stops it, and without one.
TEST_F(ClipboardActionsTest, CutAsksThenMovesTheLinesAndPasteWaitsForNoSelection)
{
    ASSERT_TRUE(openBoth());
    use(second);
    clickRowHeader(3);
    clickRowHeader(4, Qt::ShiftModifier);
    int reponse = 2;
    // Captures `reponse` by reference, so changing the variable changes the answer given to the
    // next question.
    answer = [&](const QString&) { return reponse; };
    press(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.front(), QStringLiteral("Confirmez-vous la suppression de la sélection ?"));
    EXPECT_EQ(designations(second).size(), 5) << "Non keeps the lines";

    reponse = 1;
    press(Qt::Key_X, Qt::ControlModifier);
    // Rows 3 and 4 are gone and the selection with them. The cursor is on row 3, where Cheville
    // has moved up.
    EXPECT_EQ(designations(second), (QStringList{"Lot", "Vis", "Cheville"}));
    EXPECT_EQ(corps->selection(), std::nullopt);
    EXPECT_EQ(line(), 3);
    ASSERT_EQ(PressePapierLignes().lignes.size(), 2u);

    // A selection stops the paste; without one it goes before the line.
    clickRowHeader(1);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 1);
    press(Qt::Key_Escape);
    press(Qt::Key_V, Qt::ControlModifier);
    // Escape clears the selection but leaves the cursor on row 1, so the lines go in front of the
    // section Lot itself.
    EXPECT_EQ(designations(second), (QStringList{"Clou", "Pose", "Lot", "Vis", "Cheville"}));
    second->document().store().checkInvariants();

    // Without a selection Ctrl+X empties the clipboard and cuts nothing.
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(PressePapierLignes().empty());
    // The three lines left by the cut plus the two pasted ones.
    EXPECT_EQ(designations(second).size(), 5);
}
