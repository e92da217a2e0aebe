/*
 * Drives the template windows as a user would: open the list, press a key on it, fill in the
 * survey window, save or leave, then read the table back. openList comes first, and press gives
 * the survey window its key brings up. Messages are recorded and answered by the fixture, and a
 * test can set answer to choose a button or to act while a question is open. Some tests change the
 * same database from outside between two steps, to check what a save does when the table has moved
 * on.
 */
#include "SurveyWindowFixture.h"

#include "estimate_tools/surveywindow/SurveyZone.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"

#include "support/WriterWorkstation.h"

namespace {

class SurveyTemplatesWindowTest : public SurveyWindowTest {
protected:
    // The templates list of the menu, owned by a new survey window.
    lists::frmZUVListe* openList()
    {
        frmMetre::OuvreListe(&caller, QStringLiteral("Complet"));
        list = shown<lists::frmZUVListe>(QStringLiteral("METTYP"));
        if (list) {
            // Keys are sent only once the window is really on screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    // Presses a list key and gives the survey window it shows.
    frmMetre* press(Qt::Key key)
    {
        QTest::keyClick(list->page(), key);
        // Null when the key brought up no window, which is what the tests of refused or vanished
        // templates expect.
        form = shown<frmMetre>();
        return form;
    }
    void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        // A line field may already hold a proposed text, so it is selected and the typing replaces
        // it. A survey zone is not a QLineEdit: there the text goes in at the caret.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, text);
    }

    // The rights service refuses one right and records what it was asked.
    void denyRight(int right)
    {
        // Starts both records afresh, so a test can call this twice and check each round alone.
        asked.clear();
        ended.clear();
        // The right is captured by value because the service calls this after denyRight has
        // returned.
        companyServices().verifieDroitAcces = [this, right](int travail, const QString&) {
            asked << travail;
            return travail != right;
        };
        companyServices().termineTravail = [this](int travail) { ended << travail; };
    }

    // QPointer turns null when the window is deleted, so "form && form->isVisible()" works whether
    // a closed window was destroyed or only hidden.
    QPointer<lists::frmZUVListe> list;
    QPointer<frmMetre> form;
    QList<int> asked;
    QList<int> ended;
};

TEST_F(SurveyTemplatesWindowTest, ACreatedTemplateIsSavedAndANewOneFollows)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), u8("Métré-type [Créer]"));
    EXPECT_TRUE(form->Sais[0]->isVisible());
    EXPECT_FALSE(form->Bouton[2]->isVisible()) << "no template pick while writing one";
    EXPECT_TRUE(form->Bouton[4]->isVisible());
    EXPECT_FALSE(form->saisMult[1]->isVisible());
    const QString first = form->Sais[0]->Text();
    EXPECT_FALSE(first.isEmpty());

    type(form->Sais[1], QStringLiteral("Cloisons"));
    type(form->saisMult[0], QStringLiteral("2*3"));
    QTest::keyClick(form->saisMult[0], Qt::Key_F2);
    EXPECT_EQ(field(first, QStringLiteral("Libelle")), "Cloisons");
    // The typed "*" was turned into "×", and the formula is stored with the NUL of each of its
    // three zones.
    EXPECT_EQ(field(first, QStringLiteral("Formule")), u8("2×3") + QChar(0) + QChar(0) + QChar(0));
    // 2 × 3 = 6 stands in the first of three columns, the other two being empty.
    EXPECT_EQ(field(first, QStringLiteral("Resultat")), u8("6,000\t\t"));
    EXPECT_EQ(list->NbrTotal(), 1) << "the list shows the new template";

    // The window goes on with a new empty template under the next code.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), u8("Métré-type [Créer]"));
    EXPECT_NE(form->Sais[0]->Text(), first);
    EXPECT_FALSE(form->Sais[0]->Text().isEmpty());
    EXPECT_EQ(form->Sais[1]->Text(), "");
    EXPECT_EQ(form->saisMult[0]->toPlainText(), "");

    // A blank code is refused on the field.
    form->Sais[0]->SetText(QString());
    form->Bouton[1]->click();
    // value(0) gives an empty string when no message came, so the check fails instead of reading
    // outside the list.
    EXPECT_EQ(texts.value(0), decoded(u8("!#Le code du métré-type doit être renseigné !")));
    EXPECT_EQ(templateCount(), 1);
    QTest::keyClick(form->saisMult[0], Qt::Key_Escape);
    EXPECT_FALSE(form && form->isVisible());
    EXPECT_TRUE(list->isEnabled()) << "the list comes back";
}

TEST_F(SurveyTemplatesWindowTest, SavingUnderAnotherTemplatesCodeAsksFirst)
{
    addTemplate(QStringLiteral("A1"), QStringLiteral("Murs"), QStringLiteral("1"));
    addTemplate(QStringLiteral("B1"), QStringLiteral("Sols"), QStringLiteral("2"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("B1"));
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), u8("Métré-type [Copier]"));
    EXPECT_EQ(form->Sais[1]->Text(), "Sols");
    EXPECT_EQ(form->saisMult[0]->toPlainText(), "2");
    // The copy takes over the label and the formula but not the code: the next one after B1 is
    // proposed.
    EXPECT_EQ(form->Sais[0]->Text(), "B2");

    // Button 2 is "Non"; it is given to the replacement question alone, other messages get 1.
    answer = [](const QString& text) { return text.startsWith(QStringLiteral("Ce code")) ? 2 : 1; };
    form->Sais[0]->SetText(QStringLiteral("A1"));
    form->Bouton[1]->click();
    EXPECT_EQ(texts, QStringList{decoded(u8("?#Ce code correspond à un métré.@Voulez-vous remplacer ce métré ?"))});
    EXPECT_EQ(titles, QStringList{u8("Métré existant")});
    EXPECT_EQ(field(QStringLiteral("A1"), QStringLiteral("Libelle")), "Murs") << "\"Non\" writes nothing";
    EXPECT_TRUE(form->isVisible());

    // Without a function of its own the fixture's usual answer applies, and the same click now
    // replaces A1.
    answer = nullptr;
    form->Bouton[1]->click();
    EXPECT_EQ(field(QStringLiteral("A1"), QStringLiteral("Libelle")), "Sols");
    EXPECT_EQ(templateCount(), 2);
    EXPECT_FALSE(form && form->isVisible()) << "a copy closes once saved";
}

// Another workstation rewrites the template while the user is asked: the
// answer covers the template the question found, not the new one.
TEST_F(SurveyTemplatesWindowTest, AReplacementNeverWritesOverATemplateRewrittenWhileItWasAsked)
{
    addTemplate(QStringLiteral("A1"), QStringLiteral("Murs"), QStringLiteral("1"));
    addTemplate(QStringLiteral("B1"), QStringLiteral("Sols"), QStringLiteral("2"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("B1"));
    ASSERT_TRUE(press(Qt::Key_F5));
    // The other workstation writes from inside the answer, so the row changes after the question
    // found it and before the save. Returning 1 then agrees to the replacement.
    answer = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("Ce code"))) {
            EXPECT_TRUE(writeAsAnotherWorkstation(
                dir.filePath(QStringLiteral("Pradel.mdb")),
                {QStringLiteral("UPDATE MetreType SET Libelle = 'Autre poste' WHERE Code = 'A1'")}));
        }
        return 1;
    };
    form->Sais[0]->SetText(QStringLiteral("A1"));
    form->Bouton[1]->click();
    EXPECT_EQ(texts, (QStringList{decoded(u8("?#Ce code correspond à un métré.@Voulez-vous remplacer ce métré ?")),
                                  decoded(u8("!# Les données ont été mises à jour par une autre tâche."))}));
    EXPECT_EQ(field(QStringLiteral("A1"), QStringLiteral("Libelle")), "Autre poste");
    // The window stays open after the refused save, so the entry is still there.
    EXPECT_TRUE(form->isVisible());
}

WRITER_WORKSTATION_TEST()

// Another workstation saves a template under the code proposed here before
// this one is saved: never a question to replace it, the next free code.
TEST_F(SurveyTemplatesWindowTest, AProposedCodeTakenElsewhereGivesTheNextFreeOneAndSaysSo)
{
    addTemplate(QStringLiteral("M0000001"), QStringLiteral("Murs"), QStringLiteral("1"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // The rest depends on this exact code being proposed, hence the stop if it is not: M0000001 is
    // in the table, so M0000002 comes next.
    ASSERT_EQ(form->Sais[0]->Text(), "M0000002");
    type(form->Sais[1], QStringLiteral("Cloisons"));
    type(form->saisMult[0], QStringLiteral("2*3"));
    // A second connection to the same file plays the other workstation.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    {
        // The block ends the recordset's life before its database is closed below.
        auto rs = other->OpenRecordset(QStringLiteral("MetreType"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("M0000002"));
        rs->Fields("Libelle").SetValue(QStringLiteral("Autre poste"));
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    FermeBase(other);
    QTest::keyClick(form->saisMult[0], Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{decoded(u8("i#Le code 'M0000002' a été attribué entre-temps sur un autre poste :@"
                                            "l'enregistrement est fait sous le code 'M0000003'."))});
    EXPECT_EQ(field(QStringLiteral("M0000002"), QStringLiteral("Libelle")), "Autre poste");
    EXPECT_EQ(field(QStringLiteral("M0000003"), QStringLiteral("Libelle")), "Cloisons");
    // The row made at the start, the other workstation's and this one: nothing was overwritten.
    EXPECT_EQ(templateCount(), 3);
}

TEST_F(SurveyTemplatesWindowTest, AModifiedTemplateKeepsItsCodeAndAsksNothing)
{
    addTemplate(QStringLiteral("A"), QStringLiteral("Murs"), QStringLiteral("1"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("A"));
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), u8("Métré-type [A]"));
    EXPECT_FALSE(form->Sais[0]->isEnabled());
    SurveyZone* zone = form->saisMult[0];
    zone->setFocus();
    // The caret goes to the end first, so that Return and "-5" make a second line below the "1".
    zone->moveCursor(QTextCursor::End);
    QTest::keyClick(zone, Qt::Key_Return);
    QTest::keyClicks(zone, QStringLiteral("-5"));
    form->Bouton[1]->click();
    // 1 - 5 = -4 is refused with one message and the stored formula does not change.
    EXPECT_EQ(texts.size(), 1) << "the negative quantity only";
    EXPECT_EQ(field(QStringLiteral("A"), QStringLiteral("Formule")), QStringLiteral("1"));
    zone->setFocus();
    // Two Backspaces remove "-5" and keep the new line, which then receives the 4.
    QTest::keyClick(zone, Qt::Key_Backspace);
    QTest::keyClick(zone, Qt::Key_Backspace);
    QTest::keyClicks(zone, QStringLiteral("4"));
    form->Bouton[1]->click();
    // Still the one message of the first click: saving under its own code brings up no replacement
    // question.
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(field(QStringLiteral("A"), QStringLiteral("Formule")),
              QStringLiteral("1\r\n4") + QChar(0) + QChar(0) + QChar(0));
    EXPECT_FALSE(form && form->isVisible());
}

TEST_F(SurveyTemplatesWindowTest, ATemplateGoneBeforeItOpensIsToldOnce)
{
    addTemplate(QStringLiteral("A"), QStringLiteral("Murs"), QStringLiteral("1"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("A"));
    // The row goes while the list still shows it, so opening fails on a line that looks valid.
    base->Execute(QStringLiteral("DELETE FROM MetreType"));
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_EQ(texts, QStringList{decoded(u8("!#Le métré-type A n'existe plus."))});
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(SurveyTemplatesWindowTest, DeletingNeedsItsRight)
{
    addTemplate(QStringLiteral("A"), QStringLiteral("Murs"), QStringLiteral("1"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("A"));
    // 16 is the right asked for a deletion. Refused, it stops the key before the confirmation
    // question.
    denyRight(16);
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(asked, (QList<int>{16}));
    EXPECT_TRUE(texts.isEmpty()) << "nothing asked";
    EXPECT_EQ(templateCount(), 1);

    // No right asked here has the number 0, so nothing is refused but the requests are still
    // recorded.
    denyRight(0);
    QTest::keyClick(list->page(), Qt::Key_Delete);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(u8("suppression"))) << texts[0].toStdString();
    EXPECT_EQ(templateCount(), 0);
    // The right that was granted is given back once, after the deletion.
    EXPECT_EQ(ended, (QList<int>{16}));
}

TEST_F(SurveyTemplatesWindowTest, WithoutTheEntryRightNoTemplateWindowOpens)
{
    ASSERT_TRUE(openList());
    // 15 is the right asked before a template is entered. It is asked once, and its refusal keeps
    // the window from opening.
    denyRight(15);
    EXPECT_FALSE(press(Qt::Key_Insert));
    EXPECT_EQ(asked, (QList<int>{15}));
}

} // namespace
