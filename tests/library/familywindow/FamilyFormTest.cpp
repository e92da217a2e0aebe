/*
 * Drives the family record form with key presses and button clicks, then checks the stored rows,
 * the messages and the focus. A test usually opens the families list for one table, presses a list
 * key to bring up the record form, types into its fields and reads the table back. The list and
 * form pointers are shared state: openList fills the first, press needs it and fills the second,
 * and type needs that one. Messages land in the base fixture's texts and titles and are replied to
 * through its answer function.
 */
#include "library/familywindow/frmFamille.h"

#include "FamilyWindowFixture.h"

#include "core/records/MemoRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"
#include "support/WriterWorkstation.h"

namespace {

// The base TearDown deletes windows a test leaves open. It runs while this object still exists, so
// caller outlives the list it was passed to.
class FamilyFormTest : public FamilyWindowTest {
protected:
    // The families list of the menu, owned by a new record form.
    lists::frmZUVListe* openList(const QString& type = QStringLiteral("FAMART"))
    {
        // OuvreListe's result is not used here; the window is looked up afterwards among the
        // visible top-level ones by its list type.
        frmFamille::OuvreListe(&caller, type, QStringLiteral("Complet"));
        list = shown<lists::frmZUVListe>(type);
        // A null list is returned as it is and the test's ASSERT_TRUE stops there. An ASSERT
        // cannot be used in this helper, because it needs a function that returns void.
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    // Presses a list key and gives the record form it shows.
    frmFamille* press(Qt::Key key)
    {
        // The key goes to the page inside the list, not to the list window, and the form is then
        // found by its class alone.
        QTest::keyClick(list->page(), key);
        form = shown<frmFamille>();
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }
    // Sends real keystrokes, so the field's own key handling runs, which SetText would bypass.
    // Selecting everything first makes the new text replace the old. The focus stays in the field,
    // so checks tied to leaving it wait for the next Tab or Return.
    void type(int field, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }

    QWidget caller;
    // QPointer turns null when its window is destroyed, so a closed and deleted window does not
    // leave a dangling pointer here.
    QPointer<lists::frmZUVListe> list;
    QPointer<frmFamille> form;
};

TEST_F(FamilyFormTest, LeavingTheCodeNormalisesItAndWantsItsParent)
{
    // One code typed into the field, with the text expected after Tab. An empty message means the
    // code is accepted.
    struct Case {
        const char* typed;
        const char* shown;
        const char* message;
        const char* title;
    };
    // In "01 02" the space becomes a dot and a final dot is added, giving "01.02.", whose parent
    // "01." is not in the table. Sixteen letters are refused and left as typed, while fifteen pass
    // and gain their dot. "02 B" becomes "02.B." and passes because "02." exists.
    const Case cases[] = {
        {"01 02", "01.02.",
         "!#Pour créer cette famille, vous devez d'abord@définir la famille de niveau supérieur : '01.'.",
         "Famille Ouvrage"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "!#Le code famille ne doit pas dépasser 15 caractères.",
         "Famille Articles"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO.", "", ""},
        {"02 B", "02.B.", "", ""},
    };
    // The only stored family: it is the parent the last case needs, and its being alone makes the
    // first case fail.
    family(QStringLiteral("FamilleOuvrage"), QStringLiteral("02."), QStringLiteral("Plâtrerie"));
    ASSERT_TRUE(openList(QStringLiteral("FAMOUV")));
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Famille Ouvrage [Créer]");
    // One form serves all the cases, so the recorded messages are cleared at each turn and the
    // typed text replaces what the previous case left.
    for (const Case& c : cases) {
        texts.clear();
        titles.clear();
        type(0, QString::fromUtf8(c.typed));
        QTest::keyClick(form->Saisie[0], Qt::Key_Tab);
        EXPECT_EQ(form->Saisie[0]->Text(), QString::fromUtf8(c.shown)) << c.typed;
        // A refused code keeps the focus on itself; an accepted one lets Tab go on to the label.
        if (*c.message) {
            EXPECT_EQ(texts, QStringList{decoded(QString::fromUtf8(c.message))}) << c.typed;
            EXPECT_EQ(titles, QStringList{QString::fromUtf8(c.title)}) << c.typed;
            EXPECT_TRUE(form->Saisie[0]->hasFocus()) << c.typed << ": the field keeps the focus";
        } else {
            EXPECT_TRUE(texts.isEmpty()) << c.typed << ": " << texts.join(' ').toStdString();
            EXPECT_TRUE(form->Saisie[1]->hasFocus()) << c.typed;
        }
    }

    // A save that comes without the field being left checks the code too.
    form->Saisie[0]->SetText(QStringLiteral("01 02"));
    form->Saisie[1]->SetText(QStringLiteral("Briques"));
    texts.clear();
    // Calling the handler directly moves no focus, so the check on leaving the field cannot be
    // what reports the missing parent here.
    form->Bouton_Click(1);
    EXPECT_EQ(texts, QStringList{decoded(QString::fromUtf8(cases[0].message))});
    EXPECT_EQ(codes("FamilleOuvrage"), QStringList{"02."});
    form->Bouton[0]->click();
}

TEST_F(FamilyFormTest, CreatingClearsForTheNextAndReplacingKeepsOneRow)
{
    // "01." has to exist before "01.05." can be created below it.
    family(QStringLiteral("FamilleArticle"), QStringLiteral("01."), QStringLiteral("Maçonnerie"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));

    // Blank fields are named in turn.
    QTest::keyClick(form->Saisie[0], Qt::Key_F2);
    // value() gives an empty string when no message came, so the check fails cleanly where an
    // index would go out of range.
    EXPECT_EQ(texts.value(0), decoded("!#La zone 'Code' doit être renseignée !"));
    // Typed without its final dot, and stored below as "01.05.".
    type(0, QStringLiteral("01.05"));
    QTest::keyClick(form->Saisie[0], Qt::Key_Return);
    // The first Return moves from the code to the label; this one, on the empty label, tries to
    // save and brings the second message.
    QTest::keyClick(form->Saisie[1], Qt::Key_Return);
    EXPECT_EQ(texts.value(1), decoded("!#La zone 'Libellé' doit être renseignée !"));
    EXPECT_EQ(titles.value(1), "Famille Article");

    // Enter on the label saves; the form is ready for the next family.
    type(1, QStringLiteral("Enduits"));
    QTest::keyClick(form->Saisie[1], Qt::Key_Return);
    EXPECT_EQ(codes("FamilleArticle"), (QStringList{"01.", "01.05."}));
    // The level is the number of parts in the code: "01." and "05." make 2.
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = '01.05.'").toInt(), 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Saisie[0]->Text(), "");
    EXPECT_EQ(form->Saisie[1]->Text(), "");
    EXPECT_EQ(list->NbrTotal(), 2) << "the list shows the new family";

    // An existing code: "Non" keeps the row, "Oui" replaces it in place.
    answer = [](const QString& text) { return text.startsWith("Ce code") ? 2 : 1; };
    type(0, QStringLiteral("01."));
    type(1, QStringLiteral("Gros oeuvre"));
    // The responder set above gives 2, "Non", to the replacement question and 1 to anything else.
    texts.clear();
    form->Bouton[1]->click();
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?")});
    EXPECT_EQ(label("FamilleArticle", "01."), "Maçonnerie");
    // With no function set, the fixture replies 1, which is "Oui" to this question.
    answer = nullptr;
    // The refusal left the typed code and label in the form, so a second click repeats the same
    // save.
    form->Bouton[1]->click();
    EXPECT_EQ(label("FamilleArticle", "01."), "Gros oeuvre");
    EXPECT_EQ(codes("FamilleArticle"), (QStringList{"01.", "01.05."}));

    QTest::keyClick(form->Saisie[0], Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(list->isEnabled()) << "the list comes back";
}

// Another workstation renames the family while the user is asked: the
// answer covers the family the question found, not the new label.
TEST_F(FamilyFormTest, AReplacementNeverWritesOverAFamilyRenamedWhileItWasAsked)
{
    family(QStringLiteral("FamilleArticle"), QStringLiteral("01."), QStringLiteral("Maçonnerie"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // The other workstation writes from inside the reply, so the row changes after the question
    // found it and before the replacement is written.
    answer = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("Ce code"))) {
            EXPECT_TRUE(writeAsAnotherWorkstation(
                dir.filePath(QStringLiteral("Pradel.mdb")),
                {QStringLiteral("UPDATE FamilleArticle SET Libelle = 'Autre poste' WHERE Code = '01.'")}));
        }
        return 1;
    };
    type(0, QStringLiteral("01."));
    type(1, QStringLiteral("Gros oeuvre"));
    texts.clear();
    form->Bouton[1]->click();
    // The user agreed to replace, yet the save ends in a second message and the other
    // workstation's label stays.
    EXPECT_EQ(texts, (QStringList{decoded("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?"),
                                  decoded("!# Les données ont été mises à jour par une autre tâche.")}));
    EXPECT_EQ(label("FamilleArticle", "01."), "Autre poste");
}

WRITER_WORKSTATION_TEST()

TEST_F(FamilyFormTest, ModifyingWalksTheListWithPageKeysAndSavesEachFamily)
{
    articleFamilies();
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("010."));
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Famille Article [Modifier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "010.");
    EXPECT_EQ(form->Saisie[1]->Text(), "Divers");
    // The form was opened on a row of the list, so there is a next family to go to.
    EXPECT_TRUE(form->PrecSuiv[1]->isEnabled());
    EXPECT_TRUE(form->Saisie[1]->hasFocus());

    // The list is in label order: Divers, then Maçonnerie.
    type(1, QStringLiteral("Divers et annexes"));
    // Page Down saves the current family before showing the next. "Divers et annexes" still sorts
    // before "Maçonnerie", so Page Up finds it again.
    QTest::keyClick(form->Saisie[1], Qt::Key_PageDown);
    EXPECT_EQ(label("FamilleArticle", "010."), "Divers et annexes");
    EXPECT_EQ(form->Saisie[0]->Text(), "01.");
    EXPECT_EQ(form->Saisie[1]->Text(), "Maçonnerie");
    EXPECT_TRUE(form->Saisie[1]->hasFocus());

    QTest::keyClick(form->Saisie[1], Qt::Key_PageUp);
    EXPECT_EQ(form->Saisie[0]->Text(), "010.");
    EXPECT_EQ(form->Saisie[1]->Text(), "Divers et annexes");

    // A note written with F12 goes with the save; Valider closes.
    modal::ScopedResponder<MemoRequest> memo([](const MemoRequest& r) {
        // Replies in place of the note window: true, with the text to keep.
        EXPECT_EQ(r.title, "Note [Famille 010.]");
        return MemoRequest::Answer{true, QStringLiteral("Petites fournitures")};
    });
    QTest::keyClick(form->Saisie[1], Qt::Key_F12);
    QTest::keyClick(form->Saisie[1], Qt::Key_F2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(value("SELECT note FROM FamilleArticle WHERE Code = '010.'").toString(), "Petites fournitures");
    // Still the six families of articleFamilies: the saves updated rows and added none.
    EXPECT_EQ(codes("FamilleArticle").size(), 6);
}

TEST_F(FamilyFormTest, CopyingTakesTheLabelUnderANewCode)
{
    articleFamilies();
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("02."));
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Famille Article [Copier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "");
    EXPECT_EQ(form->Saisie[1]->Text(), "Plâtrerie");
    EXPECT_FALSE(form->PrecSuiv[0]->isEnabled());
    type(0, QStringLiteral("03"));
    // F2 is pressed with the focus still on the code, so the save itself has to turn "03" into
    // "03.".
    QTest::keyClick(form->Saisie[0], Qt::Key_F2);
    EXPECT_EQ(label("FamilleArticle", "03."), "Plâtrerie");
    EXPECT_FALSE(form->isVisible()) << "a copy closes once saved";
}

TEST_F(FamilyFormTest, DeletingAFamilyTakesItsSubFamiliesOnly)
{
    articleFamilies();
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("01."));
    QTest::keyClick(list->page(), Qt::Key_Delete);
    // Stops the test here if a message is missing, since texts is indexed just below.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], decoded("!#La suppression d'une famille implique celle@des sous-familles qu'elle comporte."));
    EXPECT_EQ(titles[0], "Avertissement");
    // "01.", "01.01.", "01.02." and "01.02.A." are gone. "010." also starts with "01", but not
    // with "01.", so the dot is what saves it.
    EXPECT_EQ(codes("FamilleArticle"), (QStringList{"010.", "02."}));
    EXPECT_EQ(list->NbrTotal(), 2);

    // "Annuler" on the warning deletes nothing.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(codes("FamilleArticle").size(), 2);
}

TEST_F(FamilyFormTest, AMissingCodeIsOfferedForCreation)
{
    family(QStringLiteral("FamilleArticle"), QStringLiteral("01."), QStringLiteral("Maçonnerie"));
    // Opened without a list, which is why the next-family button is expected to be disabled. The
    // form member stays null, so type() cannot be used and the keys are sent directly.
    frmFamille fiche;
    fiche.CodeAGerer(QVariantList{QStringLiteral("FAMART"), QStringLiteral("01.09.")}, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    EXPECT_EQ(fiche.windowTitle(), "Famille Article [Créer]");
    EXPECT_EQ(fiche.Saisie[0]->Text(), "01.09.");
    EXPECT_TRUE(fiche.Saisie[1]->hasFocus());
    EXPECT_FALSE(fiche.PrecSuiv[1]->isEnabled());
    QTest::keyClicks(fiche.Saisie[1], QStringLiteral("Pierres"));
    QTest::keyClick(fiche.Saisie[1], Qt::Key_F2);
    EXPECT_EQ(label("FamilleArticle", "01.09."), "Pierres");
    EXPECT_FALSE(fiche.isVisible()) << "a family opened for a field closes once saved";

    // Creating a code whose parent is missing closes at once.
    texts.clear();
    // The same form object is used again. "05." does not exist, so only the message about the
    // parent remains.
    fiche.CodeAGerer(QVariantList{QStringLiteral("FAMART"), QStringLiteral("05.01.")}, 0);
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(texts.size(), 1);
}

TEST_F(FamilyFormTest, F11ProposesTheFirstFreeCode)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    QTest::keyClick(form->Saisie[0], Qt::Key_F11);
    // The table is empty, so the proposal is 1, padded to twelve digits. The final dot is not
    // there yet because the field has not been left.
    EXPECT_EQ(form->Saisie[0]->Text(), "000000000001");
    form->Bouton[0]->click();
}

TEST_F(FamilyFormTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmFamille"), [] {
        auto* f = new frmFamille;
        // Set by hand because the form is not opened on a family here, which is when the other
        // tests see it get its title.
        f->setWindowTitle(QStringLiteral("Famille Ouvrage [Modifier]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
