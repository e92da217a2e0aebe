/*
 * Searches an estimate from the body with Ctrl+R and checks which line and column the cursor
 * reaches and which messages appear. A search starts after the current line, goes down to the end,
 * asks whether to go on from the top, and ends with a second message if nothing is found there
 * either. One search window serves the whole test: it is hidden and shown again, and the body is
 * disabled while it is up.
 */
#include "SideFormsFixture.h"

#include "support/FormTexts.h"

#include "documents/bodywindow/BodyFinder.h"
#include "documents/editor/LineTypes.h"
#include "documents/searchwindow/frmDFChercher.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

using namespace body;

namespace {

const QString kSearchWrap = SideFormsTest::decoded(QStringLiteral(
    "?#La zone de recherche a été parcourue.@@Souhaitez-vous poursuivre la recherche@ depuis le début ?"));
const QString kSearchEnd = SideFormsTest::decoded(QStringLiteral("i#La zone de recherche a été parcourue."));

// An estimate of fixings: 1 section, 2 "Chevilles", 3 "VIS inox" (reference
// "VIS6"), 4 "Rondelles", 5 "Visserie" (reference "SERIE"), 6 "Perceuse".
class SearchWindowTest : public SideFormsTest {
protected:
    void SetUp() override
    {
        SideFormsTest::SetUp();
        LigneDocument t = line(u'T', QStringLiteral("Fixations"));
        t.CodeElem = QStringLiteral("1");
        LigneDocument vis = priced(u'F', QStringLiteral("VIS inox 6 mm"), 100, 0.1);
        vis.CodeElem = QStringLiteral("VIS6");
        LigneDocument visserie = priced(u'F', QStringLiteral("Visserie"), 1, 20);
        // The reference is also part of the designation "Visserie", so only the column the cursor
        // lands in tells which of the two was searched.
        visserie.CodeElem = QStringLiteral("SERIE");
        document(QStringLiteral("Devis"), QStringLiteral("D0003"), {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
        lines(QStringLiteral("D0003"), {t, priced(u'F', QStringLiteral("Chevilles"), 100, 0.05), vis,
                                        priced(u'F', QStringLiteral("Rondelles"), 100, 0.02), visserie,
                                        priced(u'A', QStringLiteral("Perceuse"), 1, 15)});
    }
    bool openFixings()
    {
        if (!openBody(QStringLiteral("D0003")))
            return false;
        // Messages shown while the document opened are dropped, so the tests can compare the
        // complete list of what a search brings up.
        texts.clear();
        titles.clear();
        return true;
    }
    frmDFChercher* window() const { return BodyFinder::of(corps)->window(); }
    // Ctrl+R, then the text and the column (R or D) typed, and Enter.
    void search(const QString& text, const char* colonne = "D")
    {
        press(Qt::Key_R, Qt::ControlModifier);
        frmDFChercher* w = window();
        ASSERT_TRUE(w && w->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The column is typed before the text because Enter in the text field starts the search.
        // The text is selected first, so that it replaces what was prefilled from the current
        // line.
        w->Saisie[1]->setFocus();
        QTest::keyClicks(w->Saisie[1], QString::fromLatin1(colonne));
        w->Saisie[0]->setFocus();
        w->Saisie[0]->selectAll();
        QTest::keyClicks(w->Saisie[0], text);
        QTest::keyClick(w->Saisie[0], Qt::Key_Return);
    }
};

TEST_F(SearchWindowTest, CtrlRIsPrefilledFromTheCurrentLineAndEnterFindsTheNextMatchInAnyCase)
{
    ASSERT_TRUE(openFixings());
    goTo(2, kDesignationColumn);
    press(Qt::Key_R, Qt::ControlModifier);
    frmDFChercher* w = window();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recherche"));
    EXPECT_EQ(w->Cherche(), QStringLiteral("Chevilles"));
    EXPECT_EQ(w->Colonne(), 3);
    EXPECT_FALSE(corps->isEnabled()) << "the body waits while the window is up";
    QTest::keyClick(w->Saisie[0], Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(corps->isEnabled());

    goTo(3, kDesignationColumn);
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w->Cherche(), QStringLiteral("VIS6")) << "a reference comes first";
    EXPECT_EQ(w->Colonne(), 1);
    QTest::mouseClick(w->Bouton[0], Qt::LeftButton);

    press(Qt::Key_Home, Qt::ControlModifier);
    search(QStringLiteral("vis"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(line(), 3) << "VIS inox";
    EXPECT_EQ(column(), kDesignationColumn);
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("VIS inox 6 mm"));
    search(QStringLiteral("vis"));
    EXPECT_EQ(line(), 5) << "Visserie";
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(SearchWindowTest, FromTheLastMatchTheSearchWrapsToTheFirstMatchAbove)
{
    ASSERT_TRUE(openFixings());
    goTo(5, kDesignationColumn);
    search(QStringLiteral("vis"));
    EXPECT_EQ(texts, QStringList{kSearchWrap});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Recherche")});
    EXPECT_EQ(line(), 3);

    // Non stays where the cursor is.
    texts.clear();
    answer = [](const QString&) { return 2; };
    goTo(5, kDesignationColumn);
    search(QStringLiteral("vis"));
    EXPECT_EQ(texts, QStringList{kSearchWrap});
    EXPECT_EQ(line(), 5);
}

TEST_F(SearchWindowTest, AReferenceIsSearchedInTheReferencesOnly)
{
    ASSERT_TRUE(openFixings());
    search(QStringLiteral("serie"), "R");
    EXPECT_EQ(line(), 5);
    EXPECT_EQ(column(), 1);
    press(Qt::Key_Home, Qt::ControlModifier);
    search(QStringLiteral("inox"), "R");
    EXPECT_EQ(texts, (QStringList{kSearchWrap, kSearchEnd}));
    EXPECT_EQ(line(), 1);
}

TEST_F(SearchWindowTest, ATextFoundNowhereEndsWithTheMessageAfterTheWrap)
{
    ASSERT_TRUE(openFixings());
    goTo(4, kDesignationColumn);
    search(QStringLiteral("boulon"));
    EXPECT_EQ(texts, (QStringList{kSearchWrap, kSearchEnd}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Recherche"), QStringLiteral("Recherche")}));
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(window()->Cherche(), QStringLiteral("boulon")) << "the hidden window keeps its text";
}

TEST_F(SearchWindowTest, WithoutATextTheSearchOpensTheWindow)
{
    ASSERT_TRUE(openFixings());
    BodyFinder* finder = BodyFinder::of(corps);
    // With the text emptied there is nothing to look for, so the search shows the window,
    // prefilled from the current line: the heading, whose reference is "1".
    finder->window()->setCherche(QString());
    finder->Chercher(14);
    EXPECT_TRUE(finder->window()->isVisible());
    EXPECT_EQ(finder->window()->Cherche(), QStringLiteral("1")) << "the section's number";
    EXPECT_EQ(finder->window()->Colonne(), 1);
    QTest::keyClick(finder->window()->Saisie[0], Qt::Key_Escape);
}

TEST_F(SearchWindowTest, TextsFitAtEveryScale)
{
    // The check is given a function that makes the form, not a form, and returns the problems it
    // found as texts; an empty list passes.
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmDFChercher"), [] { return new frmDFChercher; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
