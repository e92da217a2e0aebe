/*
 * Drives the standard-letter form with key presses and clicks and compares the screen with the
 * LettreType table. Opened from the list, the form creates, copies or modifies rows. Opened
 * through FromDevFac, it edits the letter of one document, returns the text through a callback and
 * writes no row. Messages are gathered in texts, and answer picks the button, Yes being taken when
 * it is null. Several tests change the table from a second workstation between opening and
 * validating, to check that newer data survives.
 */
#include "parties/letterwindow/frmLettreType.h"

#include "company/services/CompanyServices.h"
#include "core/records/MemoRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"
#include "support/WriterWorkstation.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The form pointer follows the window opened last, by press or by editor, and can be null once
// that window has closed, so tests check it before asking whether it is visible.
class LetterFormTest : public RecordFormFixture<frmLettreType> {
protected:
    LetterFormTest() : RecordFormFixture({"DefSte", "LettreType", "SysPositFiches"}, {{"RS", "Bâtiments Moreau"}}) {}

    void letter(const QString& code, const QString& libelle, const QString& note = QString())
    {
        add("LettreType", {{"Code", code}, {"Libelle", libelle}, {"note", note}});
    }
    QString libelle(const QString& code) { return text("SELECT Libelle FROM LettreType WHERE Code = '" + code + "'"); }
    int letters() { return count("SELECT COUNT(*) FROM LettreType"); }
    // Types at the end of the text already there, so it appends and never replaces. A line break
    // in the argument becomes a press of Return: "un\ndeux" is typed as un, Return, deux.
    void write(const QString& texte)
    {
        form->Libelle->setFocus();
        form->Libelle->moveCursor(QTextCursor::End);
        const QStringList lines = texte.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(form->Libelle, Qt::Key_Return);
            QTest::keyClicks(form->Libelle, lines[i]);
        }
    }
    void validate() { QTest::keyClick(form->Libelle, Qt::Key_F2); }
    // The document form an editor works for, and what it was handed back.
    QWidget document;
    QStringList handedBack;
    // Opens the form as a document's editor. The document window is shown first, and the wait
    // matters because simulated keys need an active window with the focus. The result is null if
    // no form was opened, which callers assert on.
    frmLettreType* editor(const QString& lettre, bool disabled)
    {
        document.show();
        form = frmLettreType::FromDevFac(&document, QStringLiteral("Lettre d'en-tête [Devis D0001]"), lettre, disabled,
                                         [this](const QString& t) { handedBack << t; });
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
};

TEST_F(LetterFormTest, TwoLettersCreatedInARow)
{
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Lettre-type [Créer]");
    EXPECT_EQ(form->Saisie[0]->Text(), "00000001");
    EXPECT_TRUE(form->Saisie[0]->isEnabled());
    EXPECT_TRUE(form->Note->isVisible());
    EXPECT_TRUE(form->Bouton[2]->isEnabled());
    write(QStringLiteral("Madame,\nVeuillez trouver ci-joint..."));
    validate();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(libelle("00000001"), "Madame,\nVeuillez trouver ci-joint...");

    ASSERT_TRUE(form && form->isVisible()) << "ready for the next letter";
    EXPECT_EQ(form->Saisie[0]->Text(), "00000002");
    EXPECT_EQ(form->Libelle->toPlainText(), "");
    // Neither the newly proposed code nor the emptied text counts as a change made by the user.
    EXPECT_FALSE(form->modifie());
    write(QStringLiteral("Cher client,"));
    validate();
    EXPECT_EQ(libelle("00000002"), "Cher client,");
    EXPECT_EQ(letters(), 2);
    EXPECT_EQ(list->NbrTotal(), 2) << "the list shows both";

    // A blank code is told on its field and nothing is written.
    form->Saisie[0]->SetText(QString());
    write(QStringLiteral("Sans code"));
    validate();
    EXPECT_EQ(texts, QStringList{decoded("!#Le code de la lettre-type doit être renseigné !")});
    EXPECT_EQ(letters(), 2);
    EXPECT_TRUE(form->isVisible());
}

// Another workstation saves a letter under the code proposed here before
// this one is validated: no question to replace it, the next free code.
TEST_F(LetterFormTest, AProposedCodeTakenElsewhereGivesTheNextFreeOneAndSaysSo)
{
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    ASSERT_EQ(form->Saisie[0]->Text(), "00000001");
    write(QStringLiteral("Madame,"));
    // A second connection to the same database file plays the other workstation.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    {
        // The recordset lives in its own block so that it is released before its database is
        // closed below.
        auto rs = other->OpenRecordset(QStringLiteral("LettreType"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("00000001"));
        rs->Fields("Libelle").SetValue(QStringLiteral("Autre poste"));
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    FermeBase(other);
    validate();
    EXPECT_EQ(texts, QStringList{decoded("i#Le code '00000001' a été attribué entre-temps sur un autre poste :@"
                                         "l'enregistrement est fait sous le code '00000002'.")});
    EXPECT_EQ(libelle("00000001"), "Autre poste");
    EXPECT_EQ(libelle("00000002"), "Madame,");
    EXPECT_EQ(letters(), 2);
}

TEST_F(LetterFormTest, ACopyTakesTheNextCodeKeepsTextAndNoteAndIsWrittenAtOnce)
{
    letter("00000007", "Objet : relance", "à envoyer en mars");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    goTo(list, "00000007");
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Lettre-type [Copier]");
    // The proposal follows the highest stored number, 7 giving 8, and does not go back to the
    // unused codes 1 to 6.
    EXPECT_EQ(form->Saisie[0]->Text(), "00000008");
    EXPECT_TRUE(form->Saisie[0]->hasFocus());
    EXPECT_EQ(form->Libelle->toPlainText(), "Objet : relance");
    EXPECT_TRUE(form->modifie()) << "a copy counts as modified";
    // Nothing has been edited since the copy was opened. It is written only because a copy counts
    // as modified from the start; an unchanged modification closes without writing.
    form->Bouton[1]->click();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(libelle("00000008"), "Objet : relance");
    EXPECT_EQ(text("SELECT note FROM LettreType WHERE Code = '00000008'"), "à envoyer en mars");
    EXPECT_EQ(libelle("00000007"), "Objet : relance");
    // After closing, the form may be destroyed or merely hidden, and both are accepted.
    EXPECT_FALSE(form && form->isVisible()) << "a copy closes once written";
}

TEST_F(LetterFormTest, AModificationWithoutChangeWritesNothingAndCloses)
{
    letter("RELANCE", "Premier texte");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    goTo(list, "RELANCE");
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Lettre-type [Modifier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "RELANCE");
    // The code identifies the row being modified, so it is locked here, whereas a creation leaves
    // it open to typing.
    EXPECT_FALSE(form->Saisie[0]->isEnabled());
    EXPECT_EQ(form->Libelle->toPlainText(), "Premier texte");
    // Another workstation changes the letter meanwhile: an unchanged form
    // does not write its older text over it.
    base->Execute("UPDATE LettreType SET Libelle = 'Texte d''un autre poste' WHERE Code = 'RELANCE'");
    validate();
    EXPECT_EQ(libelle("RELANCE"), "Texte d'un autre poste");
    EXPECT_FALSE(form && form->isVisible());
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();

    // Changed, it is written under its code without a question.
    ASSERT_TRUE(press(Qt::Key_Return));
    // The reopened form reads the row afresh, so these words are added to the other workstation's
    // text and not to "Premier texte".
    write(QStringLiteral(" revu"));
    validate();
    EXPECT_EQ(libelle("RELANCE"), "Texte d'un autre poste revu");
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(letters(), 1);
}

TEST_F(LetterFormTest, TakingTheCodeOfAnExistingLetterAsksBeforeReplacingIt)
{
    letter("00000003", "Ancien texte");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->Saisie[0]->Text(), "00000004");
    // Here the user enters the taken code himself. That calls for a question, unlike a proposed
    // code taken meanwhile, which is replaced by the next free one.
    form->Saisie[0]->SetText(QStringLiteral("00000003"));
    write(QStringLiteral("Nouveau texte"));
    // Button 2 is No. The stored letter stays as it was, and the form stays open with the typed
    // text.
    answer = [](const QString&) { return 2; };
    validate();
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une lettre.@Voulez-vous remplacer cette lettre ?")});
    EXPECT_EQ(buttons, QStringList{"&Oui;+-&Non"});
    EXPECT_EQ(libelle("00000003"), "Ancien texte");
    EXPECT_TRUE(form->isVisible());
    // Without an answer function the question gets Yes. The second validation therefore writes the
    // text kept from the first, with no retyping, and the count stays at 1 because the row is
    // replaced, not added.
    answer = nullptr;
    validate();
    EXPECT_EQ(libelle("00000003"), "Nouveau texte");
    EXPECT_EQ(letters(), 1);
}

// Another workstation rewrites the letter while the user is asked: the
// answer covers the letter the question found, not the new text.
TEST_F(LetterFormTest, AReplacementNeverWritesOverALetterRewrittenWhileItWasAsked)
{
    letter("00000003", "Ancien texte");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    form->Saisie[0]->SetText(QStringLiteral("00000003"));
    write(QStringLiteral("Nouveau texte"));
    // The other workstation writes from inside the question, that is after the form found the
    // letter and before it replaces it. The test on the text keeps this write to the first
    // message, since the update warning that follows comes through here too.
    answer = [this](const QString& t) {
        if (t.startsWith(QStringLiteral("Ce code correspond"))) {
            EXPECT_TRUE(writeAsAnotherWorkstation(
                dir.filePath(QStringLiteral("Pradel.mdb")),
                {QStringLiteral("UPDATE LettreType SET Libelle = 'Autre poste' WHERE Code = '00000003'")}));
        }
        return 1;
    };
    validate();
    EXPECT_EQ(texts, (QStringList{decoded("?#Ce code correspond à une lettre.@Voulez-vous remplacer cette lettre ?"),
                                  decoded("!# Les données ont été mises à jour par une autre tâche.")}));
    // Yes was answered, yet the newer row wins. The form stays open, so the user's own text is not
    // lost.
    EXPECT_EQ(libelle("00000003"), "Autre poste");
    EXPECT_TRUE(form->isVisible());
}

WRITER_WORKSTATION_TEST()

TEST_F(LetterFormTest, DeletingAsksAndARefusedRightOpensNothing)
{
    letter("00000001", "Un");
    letter("00000002", "Deux");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    goTo(list, "00000002");
    // First No, which must leave both rows, then Yes on the same list line, which must remove
    // 00000002 and leave the other.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(list->page(), Qt::Key_Delete);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("lettre")) << texts[0].toStdString();
    EXPECT_EQ(letters(), 2);
    answer = nullptr;
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(text("SELECT Code FROM LettreType"), "00000001");

    QList<int> asked;
    // Only number 13 is refused. The single entry in asked shows that Insert requests this right
    // once and goes no further after the refusal.
    companyServices().verifieDroitAcces = [&](int travail, const QString&) {
        asked << travail;
        return travail != 13;
    };
    EXPECT_FALSE(press(Qt::Key_Insert));
    EXPECT_EQ(asked, QList<int>({13}));
    EXPECT_EQ(letters(), 1);
}

TEST_F(LetterFormTest, TheNoteIsEditedUnderTheLettersCode)
{
    QStringList asked;
    // Takes the place of the note dialog: it records the title and answers as if the user had
    // accepted a new note. It must stay in scope until F12 has been handled.
    modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) -> MemoRequest::Answer {
        asked << r.title;
        return {true, QStringLiteral("pour les relances")};
    });
    letter("RELANCE", "Texte");
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    goTo(list, "RELANCE");
    ASSERT_TRUE(press(Qt::Key_Return));
    QTest::keyClick(form->Libelle, Qt::Key_F12);
    EXPECT_EQ(asked, QStringList{"Note [Lettre RELANCE]"});
    // The letter's text is untouched, so the note alone marks the form as modified. Without that,
    // validating would close the form and write nothing.
    EXPECT_TRUE(form->modifie());
    validate();
    EXPECT_EQ(text("SELECT note FROM LettreType WHERE Code = 'RELANCE'"), "pour les relances");
}

TEST_F(LetterFormTest, LineKeysEditTheTextBox)
{
    ASSERT_TRUE(openList(QStringLiteral("Complet")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    write(QStringLiteral("un\ndeux\ntrois"));
    ASSERT_EQ(form->Libelle->toPlainText(), "un\ndeux\ntrois");
    // The cursor is at the end of "trois" after typing, so Up puts it on "deux", the line F10 then
    // removes.
    QTest::keyClick(form->Libelle, Qt::Key_Up);
    QTest::keyClick(form->Libelle, Qt::Key_F10);
    EXPECT_EQ(form->Libelle->toPlainText(), "un\ntrois");
    // F9 opens an empty line between "un" and "trois" and leaves the cursor on it, ready for
    // typing.
    QTest::keyClick(form->Libelle, Qt::Key_F9);
    QTest::keyClicks(form->Libelle, QStringLiteral("deux bis"));
    EXPECT_EQ(form->Libelle->toPlainText(), "un\ndeux bis\ntrois");
    QTest::keyClick(form->Libelle, Qt::Key_End, Qt::ControlModifier);
    // Removing the last line also takes the line break before it, so no empty line is left at the
    // end.
    QTest::keyClick(form->Libelle, Qt::Key_F10);
    EXPECT_EQ(form->Libelle->toPlainText(), "un\ndeux bis");
    // F11 in the code field gives the first free code back.
    form->Saisie[0]->setFocus();
    form->Saisie[0]->SetText(QStringLiteral("ZZ"));
    QTest::keyClick(form->Saisie[0], Qt::Key_F11);
    // The table is empty, since this letter was never validated, so the first code is proposed
    // again.
    EXPECT_EQ(form->Saisie[0]->Text(), "00000001");
}

TEST_F(LetterFormTest, ALockedDocumentsLetterCannotChangeButIsHandedBack)
{
    // The last argument locks the text. The form still opens, because the user may read the letter
    // and must be able to hand it back.
    ASSERT_TRUE(editor(QStringLiteral("Lettre du devis"), true));
    EXPECT_EQ(form->windowTitle(), "Lettre d'en-tête [Devis D0001]");
    EXPECT_FALSE(form->Saisie[0]->isVisible());
    EXPECT_FALSE(form->Texte->isVisible());
    EXPECT_FALSE(form->Note->isVisible());
    EXPECT_TRUE(form->Bouton[2]->isVisible());
    EXPECT_FALSE(form->Bouton[2]->isEnabled());
    EXPECT_FALSE(document.isEnabled()) << "the document waits for its editor";
    form->Libelle->setFocus();
    // Typing must leave the text alone and F4 must not open the list of letters, which would be
    // another way to change it.
    QTest::keyClicks(form->Libelle, QStringLiteral("xyz"));
    QTest::keyClick(form->Libelle, Qt::Key_F4);
    EXPECT_EQ(form->Libelle->toPlainText(), "Lettre du devis");
    // Guards the loop below, which would pass without checking anything if there were no windows.
    EXPECT_TRUE(QApplication::topLevelWidgets().size() > 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<lists::frmZUVListe*>(w) && w->isVisible()) << "no letters list";
    // Validating hands the text back even though nothing could change, and the document becomes
    // usable again.
    form->Bouton[1]->click();
    EXPECT_EQ(handedBack, QStringList{"Lettre du devis"});
    EXPECT_FALSE(form && form->isVisible());
    EXPECT_TRUE(document.isEnabled());
    EXPECT_EQ(letters(), 0) << "the editor writes no standard letter";
}

TEST_F(LetterFormTest, TheEditorTakesAStandardLettersText)
{
    letter("RELANCE", "Texte de la relance");
    letter("VOEUX", "Meilleurs voeux");
    ASSERT_TRUE(editor(QStringLiteral("Ancien"), false));
    QTest::keyClick(form->Libelle, Qt::Key_F4);
    lists::frmZUVListe* pick = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
            pick = l;
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->GetType(), "LETDF");
    goTo(pick, "VOEUX");
    // Called directly in place of a choice made in the list. The text of the current line, VOEUX,
    // replaces "Ancien" entirely.
    form->FromZUVListe(pick, QStringLiteral("LETDF"), 0);
    EXPECT_EQ(form->Libelle->toPlainText(), "Meilleurs voeux");
    pick->close();
    // The list had its own window, so the form has to be active again before it can receive
    // Escape.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->Libelle, Qt::Key_Escape);
    EXPECT_TRUE(handedBack.isEmpty()) << "leaving hands nothing back";
    // The text taken from the list was dropped with Escape, so the second editor starts again from
    // the text passed in: "Ancien" plus " texte".
    ASSERT_TRUE(editor(QStringLiteral("Ancien"), false));
    write(QStringLiteral(" texte"));
    validate();
    EXPECT_EQ(handedBack, QStringList{"Ancien texte"});
}

// A document's letter belongs to the document: its editor needs no right
// over the standard letters and holds none.
TEST_F(LetterFormTest, TheEditorAsksAndHoldsNoRightOverTheStandardLetters)
{
    QList<int> asked;
    QList<int> ended;
    // Every right is refused, so an editor that depended on one could not open or hand its text
    // back.
    companyServices().verifieDroitAcces = [&](int travail, const QString&) {
        asked << travail;
        return false;
    };
    // Records each right given back. The list must stay empty, as the editor took none.
    companyServices().termineTravail = [&](int travail) { ended << travail; };
    ASSERT_TRUE(editor(QStringLiteral("Lettre du devis"), false));
    write(QStringLiteral(" revue"));
    validate();
    EXPECT_EQ(handedBack, QStringList{"Lettre du devis revue"});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(LetterFormTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmLettreType"), [] {
        // The form is built bare, with no letter opened, so the title it would have in use is set
        // by hand.
        auto* f = new frmLettreType;
        f->setWindowTitle(QStringLiteral("Lettre-type [Modifier]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
