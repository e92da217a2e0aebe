/*
 * Drives the global update window in its automatic mode and checks both the messages shown and the
 * rows written. A test chooses fields, types new values and starts the update with F3 or
 * `Bouton[2]`. The first message is then the confirmation and the second the count of modified
 * items. Which items are touched depends on the code field: one code, the codes marked in the
 * selection list, or all of them when it is empty. Closing goes through a deferred delete, so
 * tests flush that event before they look at `window`.
 */
#include "GlobalUpdateWindowFixture.h"

#include "company/services/CompanyServices.h"
#include "library/listfilters/RechercheFamille.h"
#include "support/RecordingPanel.h"

#include <QGroupBox>

#include <functional>
#include <stdexcept>

using GlobalUpdateWindowTest = GlobalUpdateWindow;

// No code is entered here, so both articles of the fixture are in scope, which gives "2 / 2".
TEST_F(GlobalUpdateWindowTest, AllArticlesAfterConfirmationThenTheWindowCloses)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Modifications globales des articles");
    choose("Unité");
    typeLast("m2");
    QTest::keyClick(window, Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\nde tous les articles ?");
    EXPECT_EQ(messages.texts.at(1), "2 / 2 articles modifiés.");
    EXPECT_EQ(messages.titles.at(1), "Modifications globales des articles");
    EXPECT_EQ(articleText("A", "Unite"), "m2");
    EXPECT_EQ(articleText("B", "Unite"), "m2");
    // `processEvents` alone doesn't run deferred deletes, so they are sent explicitly. Without
    // this the `QPointer` would still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(GlobalUpdateWindowTest, VatCodeOfOneCodeBringsItsAccounts)
{
    open();
    QTest::keyClicks(window->CodeSaisi, "A");
    // Leaving the field is what looks the code up and shows its label.
    QTest::keyClick(window->CodeSaisi, Qt::Key_Tab);
    EXPECT_EQ(window->LabelCode->text(), "Sable");
    choose("Code TVA");
    EXPECT_EQ(window->Saisie.last()->Text(), "0");  // the company's default code
    typeLast("2");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\ndu code 'A' ?");
    EXPECT_EQ(messages.texts.at(1), "1 / 1 article modifié.");
    EXPECT_EQ(articleText("A", "CodeTva"), "2");
    // The accounts come from the article's own `CompteVenteTva2` and `CompteAchatTva2`, set in the
    // fixture for code 2. Only the VAT code was typed.
    EXPECT_EQ(articleText("A", "CompteVente"), "70620");
    EXPECT_EQ(articleText("A", "CompteAchat"), "60120");
    EXPECT_EQ(articleText("B", "CodeTva"), "1");
}

TEST_F(GlobalUpdateWindowTest, RefusalsLeaveTheItemsAlone)
{
    open("ELEMOUV");
    EXPECT_EQ(window->windowTitle(), "Modifications globales des ouvrages");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(messages.texts,
              QStringList{"Vous devez sélectionner au moins un champ\npour effectuer une mise à jour globale !"});

    // Removing a field that is not chosen, then one that is.
    QTest::mouseClick(window->Bouton[4], Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), "Le champs 'Famille' n'est pas présent.");
    EXPECT_EQ(messages.titles.value(1), "Information");
    choose("Mot clé");
    choose("Famille");
    ASSERT_EQ(window->Saisie.size(), 2);
    // Row 0 is "Famille", which was chosen second. Removing it must leave the "Mot clé" field, the
    // one the next lines type into.
    window->ListeChmp->setCurrentRow(0);
    QTest::mouseClick(window->Bouton[4], Qt::LeftButton);
    ASSERT_EQ(window->Saisie.size(), 1);
    EXPECT_EQ(window->Saisie.at(0)->property("Index").toInt(), 1);

    // "Non" to the confirmation writes nothing and keeps the window.
    typeLast("X");
    messages.texts.clear();
    // From here this recorder receives the messages and answers 2, which stands for "Non". A
    // single recorded text means the question came up and no result message followed.
    MessageRecorder non(2);
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(non.texts.size(), 1);
    EXPECT_TRUE(value("SELECT MotCle FROM ElementOuv WHERE MotCle = 'X'").isNull());
    EXPECT_FALSE(window.isNull());
}

TEST_F(GlobalUpdateWindowTest, MarkedCodesOfTheSelectionListAreUpdated)
{
    for (const char* code : {"C", "D", "E"})
        add("ElementArt", {{"Code", code}, {"Unite", "u"}});
    open();
    lists::frmZUVListe* list = markInList({"A", "C", "D", "E"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Sélection des articles");
    EXPECT_FALSE(list->isVisible());
    // Four codes are marked but the label names the first three and then puts dots.
    EXPECT_EQ(window->LabelCode->text(), "A, C, D ...");
    EXPECT_TRUE(window->CodeSaisi->Text().isEmpty());
    choose("Unité");
    typeLast("m3");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\ndes articles sélectionnés ?");
    EXPECT_EQ(messages.texts.at(1), "4 / 4 articles modifiés.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Unite = 'm3'").toInt(), 4);
    // B was left unmarked in the list, so it keeps the unit from the fixture.
    EXPECT_EQ(articleText("B", "Unite"), "sac");
}

TEST_F(GlobalUpdateWindowTest, CancelKeepsTheWindowOpen)
{
    // Eight articles on top of A and B make the 10 of the expected message.
    for (int i = 0; i < 8; ++i)
        add("ElementArt", {{"Code", QStringLiteral("Z%1").arg(i)}});
    // The stop comes at step 3, after three articles are written. Those three keep their new
    // value: a cancel doesn't undo them.
    works::setProgressFactory([] { return std::make_unique<StoppingProgress>(3); });
    open();
    choose("Mot clé");
    typeLast("promo");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), "3 / 10 articles modifiés.");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotCle = 'promo'").toInt(), 3);
    // Flushing the deferred deletes first makes the next check meaningful, as a window about to go
    // would be gone by then.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GlobalUpdateWindowTest, FamilyIsCheckedInItsTableWhenLeft)
{
    add("FamilleArticle", {{"Code", "01.02."}, {"Niveau", 1}, {"Libelle", "Parpaings"}});
    open();
    choose("Famille");
    ctl::StdSais* famille = window->Saisie.last();
    EXPECT_TRUE(famille->hasFocus());
    // No family "ZZ" exists in the table, so leaving the field gives the message and empties it.
    typeLast("ZZ");
    QTest::keyClick(famille, Qt::Key_Tab);

    EXPECT_EQ(messages.texts.value(0),
              "Code inconnu !\n\nAppuyez sur la touche 'F4', ou\ncliquez sur l'icône de recherche\npour consulter la liste.");
    EXPECT_TRUE(famille->Text().isEmpty());

    messages.texts.clear();
    // Typed with a space and without the final dot, the code is still found and takes its stored
    // form "01.02.".
    typeLast("01 02");
    QTest::keyClick(famille, Qt::Key_Tab);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(famille->Text(), "01.02.");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(articleText("A", "Famille"), "01.02.");
    EXPECT_EQ(articleText("B", "Famille"), "01.02.");
}

// Checks that the window asks for the right to its work on opening, and reports the end of that
// work only if it was granted. Articles use work 30 and works use 35.
TEST_F(GlobalUpdateWindowTest, OpeningRegistersTheWorkOfItsFileUntilTheWindowGoes)
{
    struct Case {
        const char* typeListe;
        int travail;
    };
    for (const Case c : {Case{"ELEMART", 30}, Case{"ELEMOUV", 35}}) {
        SCOPED_TRACE(c.typeListe);
        QList<int> asked, ended;
        QString keys;
        bool allowed = false;
        // `allowed` is captured by reference, so setting it to true later changes the answer
        // without installing a new function.
        companyServices().verifieDroitAcces = [&](int travail, const QString& cles) {
            asked << travail;
            keys = cles;
            return allowed;
        };
        companyServices().termineTravail = [&](int travail) { ended << travail; };
        auto* refused = new frmMAJGlobal;
        EXPECT_FALSE(refused->ActiveForm(c.typeListe));
        EXPECT_FALSE(refused->isVisible());
        // The refused window was never shown and nothing else owns it, so the test deletes it.
        // `ended` is checked afterwards to prove that a refused work isn't ended, even by the
        // destructor.
        delete refused;
        EXPECT_EQ(asked, QList<int>{c.travail});
        EXPECT_EQ(keys, "37\t31\t38\t36\t35");
        EXPECT_TRUE(ended.isEmpty());

        allowed = true;
        open(c.typeListe);
        EXPECT_EQ(window->property("HelpContext").toInt(), c.travail == 30 ? 22 : 25);
        QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // Exactly one entry: the refused attempt adds nothing and the granted one ends once.
        EXPECT_EQ(ended, QList<int>{c.travail});
    }
    // The functions installed above refer to locals of the loop, so they must not outlive the
    // test.
    resetCompanyServices();
}

TEST_F(GlobalUpdateWindowTest, AnEmptyCodeGivesWayToTousOrSelection)
{
    for (const char* code : {"C", "D", "E"})
        add("ElementArt", {{"Code", code}});
    open();
    ASSERT_TRUE(window->CodeSaisi->hasFocus());
    // Tab out of an empty code hides the field and shows a text in its place that tells what will
    // be updated.
    QTest::keyClick(window->CodeSaisi, Qt::Key_Tab);
    EXPECT_FALSE(window->CodeSaisi->isVisible());
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), "Tous");

    // A click on it brings the code back.
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    EXPECT_TRUE(window->CodeSaisi->isVisible());
    EXPECT_TRUE(window->CodeSaisi->hasFocus());
    // Four of the five articles are marked, so the final count can tell a kept selection from one
    // given up.
    ASSERT_TRUE(markInList({"A", "C", "D", "E"}));
    EXPECT_EQ(window->LabelCode->text(), "A, C, D ...");
    ASSERT_TRUE(window->CodeSaisi->hasFocus());
    QTest::keyClick(window->CodeSaisi, Qt::Key_Tab);
    EXPECT_EQ(window->TxtTous->text(), "Sélection");

    // Delete in the empty code gives the selection up: all items.
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    QTest::keyClick(window->CodeSaisi, Qt::Key_Delete);
    EXPECT_TRUE(window->LabelCode->text().isEmpty());
    choose("Unité");
    typeLast("m");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    // 5 and not 4: B, which was never marked, is included again.
    EXPECT_EQ(messages.texts.value(1), "5 / 5 articles modifiés.");
}

TEST_F(GlobalUpdateWindowTest, ListKeysAddRemoveAndLeave)
{
    open();
    // The row is found by its caption, so the test doesn't depend on where "Unité" stands in the
    // list. It does need a line after it for the `unite + 1` check.
    const int unite = window->ListeChmp->row(window->ListeChmp->findItems("Unité", Qt::MatchExactly).at(0));
    window->ListeChmp->setFocus();
    window->ListeChmp->setCurrentRow(unite);
    QTest::keyClick(window->ListeChmp, Qt::Key_Return);
    ASSERT_EQ(window->Saisie.size(), 1);
    EXPECT_TRUE(window->Saisie.at(0)->hasFocus());

    // Enter out of the field chosen in the list moves the list on.
    QTest::keyClicks(window->Saisie.at(0), "m2");
    QTest::keyClick(window->Saisie.at(0), Qt::Key_Return);
    EXPECT_EQ(window->ListeChmp->currentRow(), unite + 1);

    window->ListeChmp->setFocus();
    window->ListeChmp->setCurrentRow(unite);
    // Delete in the list acts on the current line, so the row is set back to "Unité" after Enter
    // has moved it on.
    QTest::keyClick(window->ListeChmp, Qt::Key_Delete);
    EXPECT_TRUE(window->Saisie.isEmpty());

    // Up from the first line reaches the code.
    window->ListeChmp->setCurrentRow(0);
    QTest::keyClick(window->ListeChmp, Qt::Key_Up);
    EXPECT_TRUE(window->CodeSaisi->hasFocus());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
}

TEST_F(GlobalUpdateWindowTest, EntryFieldsAreAsWideAsTheirContent)
{
    open();
    choose("Unité");
    choose("Information");
    choose("Compte de vente");
    const int unite = window->Saisie.at(0)->width();
    const int info = window->Saisie.at(1)->width();
    const int compte = window->Saisie.at(2)->width();
    // The order expected is unit, then account, then information, from narrowest to widest. Only
    // the relation is checked, since pixel widths vary with the font.
    EXPECT_LT(unite, compte);
    EXPECT_LT(compte, info);
    // Every field stays inside the entry area, which grew to hold them.
    for (ctl::StdSais* s : window->Saisie)
        EXPECT_LE(s->geometry().right(), window->FrameSaisie->contentsRect().right()) << s->width();
    EXPECT_LE(window->FrameSaisie->geometry().right(), window->width());
}

TEST_F(GlobalUpdateWindowTest, FamilyChooserFillsTheFamilyField)
{
    // Stands in for the family dialog and answers "01.02." at once. The factory hands each
    // instance over in a `unique_ptr`, so the family type it was asked for is written through a
    // pointer to a variable of the test.
    class Chooser : public RechercheFamille {
    public:
        explicit Chooser(QString* type) : type_(type) {}
        QString Go(QWidget*, const QString& typeFamille, bool, bool) override
        {
            *type_ = typeFamille;
            return QStringLiteral("01.02.");
        }
        QString LibelleFamille() const override { return {}; }
        QString MakeFiltre() const override { return {}; }

    private:
        QString* type_;
    };
    QString asked;
    setRechercheFamilleFactory([&asked] { return std::make_unique<Chooser>(&asked); });
    // The code the chooser returns has to exist in the family table, because a family field is
    // checked there when it is left.
    add("FamilleOuvrage", {{"Code", "01.02."}, {"Niveau", 1}, {"Libelle", "Murs"}});
    RecordingPanel panel;
    open("ELEMOUV");
    choose("Famille");
    EXPECT_EQ(panel.text, "F4 : Liste des familles");
    QTest::keyClick(window->Saisie.last(), Qt::Key_F4);
    EXPECT_EQ(asked, "FAMOUV");
    EXPECT_EQ(window->Saisie.last()->Text(), "01.02.");
    // This moves the focus to the code field, and the panel text follows: F4 now opens the list of
    // works instead of the families.
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    EXPECT_EQ(panel.text, "F4 : Sélection des ouvrages");
    choose("Mot clé");
    EXPECT_EQ(panel.text, "");
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv WHERE Famille = '01.02.'").toInt(), 2);
    // The factory holds a reference to `asked`, so it is removed before that variable goes.
    setRechercheFamilleFactory({});
}

// Provokes one failure while a field is being added and one while the update runs. Each must give
// one message, titled with the window's name and the tag of the place that failed, and then close
// the window.
TEST_F(GlobalUpdateWindowTest, ErrorsAreReportedUnderTheirTagAndTheWindowCloses)
{
    class Failing : public works::Progress {
    public:
        // Throwing from `start` makes the update fail before its first step.
        bool start(const QString&, int, const QString&) override { throw std::runtime_error("progress"); }
        bool step(int, const QString&) override { return true; }
        void finish() override {}
    };
    struct Case {
        const char* tag;
        std::function<void()> act;
    };
    const QList<Case> cases = {
        {" (CGE)", [&] {
             // Without its table the family field can't be set up. The table stays away for the
             // second case, which only uses "Unité".
             base->Execute(QStringLiteral("DROP TABLE FamilleArticle"));
             choose("Famille");
         }},
        {" (MAJA)", [&] {
             works::setProgressFactory([] { return std::make_unique<Failing>(); });
             choose("Unité");
             QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
             works::setProgressFactory({});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        open();
        // Clears what the previous case left, so the count below covers one failure only.
        messages.texts.clear();
        c.act();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList errors = messages.texts.filter(QStringLiteral("Modifications globales des articles") + c.tag);
        EXPECT_EQ(errors.size(), 1) << messages.texts.join('|').toStdString();
        EXPECT_TRUE(window.isNull());
    }
}
