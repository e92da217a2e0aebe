/*
 * Opens the designation window from a line of the body, types in it and checks what comes back
 * into the document and the database. A designation is one text with line breaks while it is
 * edited and stored, but takes several lines in the body's store, so the tests compare both forms.
 * edit() is the way in: it hands a callback to the window that F4 brings up, and the checks on the
 * body follow once that callback has run and the window is closed.
 */
#include "SideFormsFixture.h"

#include "support/FormTexts.h"

#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "core/settings/Parametres.h"
#include "documents/designationwindow/frmDFDesign.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/LineTypes.h"
#include "platform/ctl/StdBout.h"

#include <QPlainTextEdit>

using namespace body;

namespace {

// Adds the opening of the window and the typing into it to the side forms fixture. Callbacks reach
// the window through the pointer they are given, while at(), stored() and corps look at the body
// behind it.
class DesignationWindowTest : public SideFormsTest {
protected:
    // F4 in the designation of line n; `typing` runs in the window.
    bool edit(int n, const std::function<void(frmDFDesign*)>& typing)
    {
        goTo(n, kDesignationColumn);
        bool ran = false;
        // The callback has to be in place before F4 is pressed. ran stays false if the window
        // never shows, and the caller's ASSERT_TRUE then fails instead of passing with no check
        // made.
        onceShown<frmDFDesign>(typing, &ran);
        press(Qt::Key_F4);
        return ran;
    }
    static void key(frmDFDesign* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w->TextLib, k, m);
    }
    static void retype(frmDFDesign* w, const QString& text)
    {
        // With everything selected, the first typed character replaces the old text and so counts
        // as typed at the start.
        w->TextLib->selectAll();
        QTest::keyClicks(w->TextLib, text);
    }
};

TEST_F(DesignationWindowTest, AnEditedDesignationIsStoredAsOneTextAndCutIntoDisplayLines)
{
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(edit(2, [](frmDFDesign* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Désignation"));
        EXPECT_EQ(w->TextLib->toPlainText(), QStringLiteral("Ciment"));
        retype(w, QStringLiteral("ciment gris"));
        key(w, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(w->TextLib, QStringLiteral("en sacs de 35 kg"));
        key(w, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(w->TextLib, QStringLiteral("palette sous film"));
        // Enter moves on to the button instead of breaking the line.
        key(w, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->Bouton);
        EXPECT_EQ(w->TextLib->document()->blockCount(), 3);
        QTest::keyClick(w->Bouton, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << "Esc validates";
    }));
    const LineStore& s = corps->document().store();
    ASSERT_EQ(QString(at(3).Type) + QString(at(4).Type) + QString(at(5).Type), QStringLiteral("EEO"));
    EXPECT_EQ(at(2).Libelle.trimmed(), QStringLiteral("Ciment gris")) << "a first letter typed at the start is raised";
    EXPECT_EQ(at(3).Libelle.trimmed(), QStringLiteral("en sacs de 35 kg"));
    EXPECT_EQ(at(4).Libelle.trimmed(), QStringLiteral("palette sous film"));
    EXPECT_EQ(s.count(), 14);
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("Ciment gris"));
    EXPECT_TRUE(corps->document().modified());

    corps->Valide(false);
    // Saving joins the display lines again with CR LF into the one stored text.
    EXPECT_EQ(stored(QStringLiteral("Libelle"), 2), QStringLiteral("Ciment gris\r\nen sacs de 35 kg\r\npalette sous film"));
    // Of the 14 lines in the store, four only continue a text: the two new ones and the two the
    // fixture had. That leaves 10.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D0001' AND NumLig > 0")).toInt(), 10)
        << "the display lines are no stored lines";
    EXPECT_TRUE(LitParametre(stationSection(), QStringLiteral("Devis:PositionDesign")).contains(u';'));
}

TEST_F(DesignationWindowTest, ASectionTakesNoLineBreakAndAnUnchangedTextChangesNothing)
{
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(edit(1, [](frmDFDesign* w) {
        key(w, Qt::Key_End);
        for (auto m : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier})
            key(w, Qt::Key_Return, m);
        key(w, Qt::Key_Tab);
        EXPECT_NE(w->focusWidget(), w->Bouton) << "Enter does not move on either";
        QTest::keyClicks(w->TextLib, QStringLiteral(" et murs"));
        EXPECT_EQ(w->TextLib->document()->blockCount(), 1);
        // Inserted text does not pass through the key handling tested above, so the break has to
        // be dealt with separately; it ends up as a space.
        w->TextLib->insertPlainText(QStringLiteral("\ncharpente")); // as a paste brings it
        key(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(at(1).Libelle, QStringLiteral("Gros oeuvre et murs charpente")) << "still one line";
    EXPECT_EQ(at(2).Libelle.trimmed(), QStringLiteral("Ciment"));

    // The first edit changed the document, so the mark is cleared here; otherwise the check below
    // could not tell what the second edit did.
    corps->document().setModified(false);
    const int count = corps->document().store().count();
    ASSERT_TRUE(edit(3, [](frmDFDesign* w) {
        EXPECT_EQ(w->TextLib->toPlainText(), QStringLiteral("Mur en parpaings de vingt centimètres\nenduit deux faces"));
        w->Bouton->click();
    }));
    EXPECT_FALSE(corps->document().modified());
    EXPECT_EQ(corps->document().store().count(), count);
}

TEST_F(DesignationWindowTest, F12WritesTheCommentIntoTheLine)
{
    QStringList asked;
    // Answers the request for a comment in place of a user, as long as memo is in scope.
    modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) {
        asked << r.text;
        return MemoRequest::Answer{true, QStringLiteral("Livré sur palette")};
    });
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(edit(2, [](frmDFDesign* w) {
        key(w, Qt::Key_F12);
        key(w, Qt::Key_F2);
    }));
    // One empty entry means the comment was asked for exactly once and that the line had none
    // before.
    EXPECT_EQ(asked, QStringList{QString()});
    EXPECT_EQ(at(2).Info, QStringLiteral("Livré sur palette"));
    EXPECT_TRUE(corps->document().modified());
    corps->Valide(false);
    EXPECT_EQ(stored(QStringLiteral("Info"), 2), QStringLiteral("Livré sur palette"));
}

TEST_F(DesignationWindowTest, TextsFitAtEveryScale)
{
    // The lambda builds a window with a two-line text for the check; each problem found comes back
    // as a string, so an empty list is success.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFDesign"), [] {
        auto* w = new frmDFDesign;
        w->setTexte(QStringLiteral("Mur en parpaings\r\nenduit deux faces"));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
