/*
 * Drives the article window as a user does, through the list that opens it, with key presses and
 * clicks, then checks fields, messages and stored rows. openList() shows the list, press() sends
 * it a key and keeps the form that appears, and type() fills a field and leaves it, which sets off
 * its controls. A responder answers the messages with whatever the test put in answer and records
 * their texts. The list and the form are held by pointers that become null when the window is
 * deleted, so a test can still ask about a form that has closed.
 */
#include "library/articlewindow/frmElemArt.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/positions/PositionFiche.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/records/frmSupplement.h"
#include "library/subforms/frmElemPA.h"
#include "library/subforms/frmElemStock.h"
#include "taxes/window/frmElemCompteTVA.h"
#include "parties/extrafields/RubriquesSup.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Twips.h"

#include "library/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/WriterWorkstation.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include <functional>

namespace {

// Opens the windows on a fresh company database and closes them again after each test. The message
// responder, the VAT list, the form table and the company services are shared by the process, so
// SetUp and TearDown put them in a known state on both sides of a test.
class ArticleFormTest : public LibraryTest {
protected:
    ArticleFormTest() : LibraryTest({"ElementPrixAchat", "FamilleArticle", "Fournisseur", "SysPositFiches"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        // The rates differ from those of the price tests: code 1 is 5.5 % and code 2 is 20 %.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            // Without an answer function the reply is 1, which agrees to the question; 2 is "Non"
            // and 3 is "Annuler".
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // Deleting one window may delete another with it. The guarded pointer of that one is then
        // null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmElemArt*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Popped after the windows are gone, so a question asked while one closes still gets its
        // reply instead of waiting for a user.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyServices();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }

    // Opens the list and returns it, or null when no list is visible, so callers wrap it in an
    // ASSERT.
    lists::frmZUVListe* openList()
    {
        frmElemArt::OuvreListe(&caller, QStringLiteral("Fiche"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    frmElemArt* shownForm()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmElemArt*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    frmElemArt* press(Qt::Key key)
    {
        // The key goes to the page inside the list window, where the article keys are handled:
        // Insert creates, Return modifies, F5 copies and Delete removes.
        QTest::keyClick(list->page(), key);
        // Set to null when the key opened nothing, so a form from an earlier press is not mistaken
        // for a new one.
        form = shownForm();
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }
    static void goTo(lists::frmZUVListe* l, const QString& code)
    {
        // Stops on the code or past the last row; a code that is not in the list leaves no current
        // row for the key that follows.
        for (l->MoveFirst(); !l->EOF_() && l->GetID().toString() != code;)
            l->MoveNext();
    }
    // Types into a field and leaves it with Tab.
    void type(int field, const QString& text, bool leave = true)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        // The whole text is selected so that the typing replaces it instead of being added to it.
        f->selectAll();
        QTest::keyClicks(f, text);
        // The controls of a field run when it loses the focus. Passing false keeps the focus
        // inside, to look at the form while typing goes on.
        if (leave)
            QTest::keyClick(f, Qt::Key_Tab);
    }
    // The label is a control of its own, outside the Saisie array, so type() cannot reach it.
    void label(const QString& text)
    {
        form->Libelle->setFocus();
        form->Libelle->selectAll();
        QTest::keyClicks(form->Libelle, text);
        QTest::keyClick(form->Libelle, Qt::Key_Tab);
    }
    QString text(const QString& sql) { return value(sql).toString(); }
    int count(const QString& sql) { return value(sql).toInt(); }
    // Turns a coded message into the text the responder sees: "!#a@b" becomes "a", a line break,
    // "b". The first two characters are dropped only if the second is "#".
    static QString decoded(const QString& coded)
    {
        QString t = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }
    // CIMENT: a supply with a supplier row and a stock row.
    void cement()
    {
        // The figures agree with each other: 10 plus 20 % is 12, plus 25 % is 15, which is also 10
        // x 1.5. With VAT code 2 at 20 % the price including VAT is 18. The average price of 9.5
        // differs from the dry cost, so the two cannot be confused.
        add("ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"libellestd", "Ciment gris"}, {"PA", 10.0},
                           {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0}, {"coef", 1.5}, {"Pv", 15.0}, {"CodeTva", 2},
                           {"NumPA", 1}, {"CodeFour", "PTP"}});
        add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "PTP"}, {"PaNet", 10.0}});
        add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", 4.0}, {"PAMP", 9.5}, {"SeuilSecu", 2.0}});
    }
    // Two works holding CIMENT, priced on it.
    void twoWorks()
    {
        // Their stored prices as CIMENT and SABLE make them.
        work(QStringLiteral("W1"), {{"PA", 22.0}});
        work(QStringLiteral("W2"), {{"PA", 10.0}});
        article(QStringLiteral("SABLE"), QStringLiteral("F"), 2, 2, 3);
        line(QStringLiteral("W1"), 1, QStringLiteral("CIMENT"), 2);
        line(QStringLiteral("W1"), 2, QStringLiteral("SABLE"), 1);
        line(QStringLiteral("W2"), 1, QStringLiteral("CIMENT"), 1);
    }

    // The widget given to the list as its caller. It outlives the windows, because TearDown
    // deletes them before the members are destroyed.
    QWidget caller;
    QPointer<lists::frmZUVListe> list;
    QPointer<frmElemArt> form;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
};

TEST_F(ArticleFormTest, CreatingProposesTheNextCodeAndSavesTheArticleWithItsStockRow)
{
    cement();
    // Gives the numbered code from which the next one, Z100, is proposed.
    article(QStringLiteral("Z099"), QStringLiteral("M"), 0, 0, 0);
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Article [Créer]");
    EXPECT_EQ(form->Saisie[0]->Text(), "Z100");
    EXPECT_EQ(form->Saisie[1]->Text(), "F");
    type(0, QStringLiteral("PLATRE"));
    label(QStringLiteral("Platre fin"));
    // Dry cost 8, overheads 25 %, coefficient 2: the cost price is 8 x 1.25 = 10 and the sale
    // price 8 x 2 = 16.
    type(2, QStringLiteral("8"));
    type(3, QStringLiteral("25"));
    type(19, QStringLiteral("2"));
    EXPECT_EQ(form->Saisie[4]->Text(), "10,00");
    EXPECT_EQ(form->Saisie[6]->Text(), "16,00");
    // The reason for the change is the label of the last price field typed.
    EXPECT_EQ(form->Saisie[18]->Text(), "Coef. multiplicateur");
    QTest::keyClick(form->Saisie[19], Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Libelle FROM ElementArt WHERE Code = 'PLATRE'"), "Platre fin");
    EXPECT_EQ(field("ElementArt", "PLATRE", "Pv"), 16);
    EXPECT_EQ(field("ElementArt", "PLATRE", "Pr"), 10);
    // The new stock row starts with the dry cost as its average price.
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'PLATRE'").toDouble(), 8);
    // Ready for the next article.
    EXPECT_TRUE(form->isVisible());
    // The article was saved as PLATRE, so Z100 is still free and is proposed again.
    EXPECT_EQ(form->Saisie[0]->Text(), "Z100");
    // CIMENT, Z099 and PLATRE: the list counts the new article without being reopened.
    EXPECT_EQ(list->NbrTotal(), 3);
    form->Bouton[0]->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ArticleFormTest, AProposedCodeTakenMeanwhileGivesTheNextFreeOneAtTheSave)
{
    article(QStringLiteral("Z099"), QStringLiteral("M"), 0, 0, 0);
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    ASSERT_EQ(form->Saisie[0]->Text(), "Z100");
    // Meanwhile another workstation saves an article under that code and a
    // work under the next one.
    article(QStringLiteral("Z100"), QStringLiteral("M"), 7, 7, 7);
    work(QStringLiteral("Z101"));
    // Retyping the proposed code makes the field run its control on leaving. The code is now
    // taken, but since the form proposed it the user is not stopped here; the save settles it.
    type(0, QStringLiteral("Z100"));
    EXPECT_TRUE(texts.isEmpty()) << "a proposed code is not refused on leaving: " << texts.join('|').toStdString();
    label(QStringLiteral("Platre fin"));
    type(2, QStringLiteral("8"));
    QTest::keyClick(form->Saisie[2], Qt::Key_F2);
    // Z100 is taken by an article and Z101 by a work, so the search must look in both tables to
    // reach Z102. The user is told, because the code differs from the one on the screen.
    EXPECT_EQ(texts, QStringList{decoded("i#Le code 'Z100' a été attribué entre-temps sur un autre poste :@"
                                         "l'enregistrement est fait sous le code 'Z102'.")});
    EXPECT_EQ(field("ElementArt", "Z100", "PA"), 7) << "the other workstation's article is kept";
    EXPECT_EQ(text("SELECT Libelle FROM ElementArt WHERE Code = 'Z102'"), "Platre fin");
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'Z102'").toDouble(), 8);
    // The code really used is remembered as the last one, not the one first proposed.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("ElementArt"), QStringLiteral("Dernier code")), "Z102");
}

TEST_F(ArticleFormTest, ModifyingAppliesThePriceRulesAndARefusedEditKeepsTheField)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Article [Modifier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "CIMENT");
    EXPECT_EQ(form->Saisie[10]->Text(), "18,00") << "20 % on 15.00";

    // A cost price below the dry cost is refused; the field gets its text back.
    type(4, QStringLiteral("9"));
    // 9 is below the dry cost of 10. The edit is refused outright, the old text returns and the
    // focus stays, so the user can type again.
    EXPECT_EQ(texts, QStringList{decoded("!#Le prix de revient ne peut être inférieur au déboursé !")});
    EXPECT_EQ(form->Saisie[4]->Text(), "12,00");
    EXPECT_TRUE(form->Saisie[4]->hasFocus());

    // A sale price below the dry cost asks; "Non" refuses it.
    texts.clear();
    // 8 is also below the dry cost, but for a sale price the user decides; "Non" has the same
    // effect as a refusal.
    answer = [](const QString&) { return 2; };
    type(6, QStringLiteral("8"));
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(form->Saisie[6]->Text(), "15,00");
    EXPECT_TRUE(form->Saisie[6]->hasFocus());
    // Back to the default reply of 1.
    answer = nullptr;

    // The cost price typed gives the overhead rate.
    type(4, QStringLiteral("13"));
    // 13 on a dry cost of 10 is 30 % overheads, shown with four decimals.
    EXPECT_EQ(form->Saisie[3]->Text(), "30,0000");
    EXPECT_EQ(form->Saisie[18]->Text(), "Prix de revient");
    QTest::keyClick(form->Saisie[5], Qt::Key_F2);
    EXPECT_FALSE(form->isVisible()) << "a modified article closes once saved";
    EXPECT_EQ(field("ElementArt", "CIMENT", "Pr"), 13);
    EXPECT_EQ(field("ElementArt", "CIMENT", "Fg"), 30);
    // The reason stored is that of the accepted edit; the two refused ones left no trace.
    EXPECT_EQ(text("SELECT MotifMAJ FROM ElementArt"), "Prix de revient");
}

// The reason the stock window gives the change is read whole in its field,
// not cut to "Propriétés du sto".
TEST_F(ArticleFormTest, TheStockWindowsReasonOfChangeIsReadWhole)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // F6 opens the stock window over the article form.
    QTest::keyClick(form->Saisie[5], Qt::Key_F6);
    frmElemStock* stock = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmElemStock*>(w); s && s->isVisible())
            stock = s;
    ASSERT_TRUE(stock) << texts.join('|').toStdString();
    // The safety threshold and the working stock above it.
    for (const auto& [index, text] : {std::pair{5, "3"}, std::pair{6, "10"}}) {
        ctl::StdSais* f = stock->Saisie[size_t(index)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, QString::fromLatin1(text));
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Validates the stock window, which then hands its reason for the change to the article form.
    stock->Bouton->click();
    ctl::StdSais* motif = form->Saisie[18];
    ASSERT_EQ(motif->Text(), "Propriétés du stock") << texts.join('|').toStdString();
    // The line edit's own margins: its frame and 2 px on each side.
    const int room = motif->contentsRect().width() - motif->textMargins().left() - motif->textMargins().right() - 4
                     - 2 * motif->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, motif);
    // Text() returns the whole reason even when the field is too narrow to show it, so its width
    // in the field's own font is compared with the room left inside.
    EXPECT_GE(room, motif->fontMetrics().horizontalAdvance(motif->Text()));
}

// "Mise à jour" shows the date of the last change whole: its field was
// measured without the frame and margins the style puts around the text,
// and showed "17/12/2".
TEST_F(ArticleFormTest, TheDateOfTheLastChangeIsReadWhole)
{
    cement();
    // The database reads a date between # signs as month, day, year: this is 17 December 2026.
    base->Execute(QStringLiteral("UPDATE ElementArt SET DateDernMAJ = #12/17/2026#, MotifMAJ = 'Copie'"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    ctl::StdSais* date = form->Saisie[17];
    ASSERT_EQ(date->Text(), "17/12/26") << texts.join('|').toStdString();
    const int room = date->contentsRect().width() - date->textMargins().left() - date->textMargins().right() - 4
                     - 2 * date->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, date);
    // The same measure as for the reason of change: what counts is the width on the screen, not
    // the value held.
    EXPECT_GE(room, date->fontMetrics().horizontalAdvance(date->Text()));
}

TEST_F(ArticleFormTest, CodesOfArticlesAndWorksAreRefusedAndACodeGivenAsksToReplace)
{
    cement();
    work(QStringLiteral("MUR"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // Opening the form is not under test here, so messages from before the typing are dropped.
    texts.clear();
    titles.clear();
    const QString proposed = form->Saisie[0]->Text();
    type(0, QStringLiteral("CIMENT"));
    EXPECT_EQ(texts, QStringList{decoded("!#Ce code article existe déjà !@Vous ne pouvez pas l'utiliser à nouveau.")});
    EXPECT_EQ(titles, QStringList{"Contrôle de saisie"});
    // A code that belongs to an article is refused on leaving the field, and the proposed one
    // comes back with the focus.
    EXPECT_EQ(form->Saisie[0]->Text(), proposed);
    EXPECT_TRUE(form->Saisie[0]->hasFocus());
    texts.clear();
    type(0, QStringLiteral("MUR"));
    EXPECT_EQ(texts,
              QStringList{decoded("!#Ce code correspond à un ouvrage !@Vous ne pouvez pas l'utiliser pour un article.")});
    form->Bouton[0]->click();

    // The same code given to create: the save asks before replacing.
    frmElemArt fiche;
    // Opens the form directly on a code, without the list. The form is in creation although the
    // code exists, so the conflict comes up at the save.
    fiche.CodeAGerer(QStringLiteral("CIMENT"), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    EXPECT_EQ(fiche.windowTitle(), "Fiche Article [Créer]");
    EXPECT_EQ(fiche.Saisie[0]->Text(), "CIMENT");
    // The helpers work on the member form, so it is pointed at this local one. It becomes null by
    // itself when the local form is destroyed.
    form = &fiche;
    label(QStringLiteral("Ciment blanc"));
    texts.clear();
    answer = [](const QString&) { return 2; };
    fiche.Bouton[1]->click();
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une fiche existante.@@Souhaitez-vous la remplacer ?")});
    // "Non" to the replacement leaves the stored label as it was, and the form keeps the typed one
    // for the second try.
    EXPECT_EQ(text("SELECT libellestd FROM ElementArt WHERE Code = 'CIMENT'"), "Ciment gris");
    answer = nullptr;
    fiche.Bouton[1]->click();
    EXPECT_EQ(text("SELECT libellestd FROM ElementArt WHERE Code = 'CIMENT'"), "Ciment blanc");
    // The replacement takes over the existing row; a second row under the same code would show
    // here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementArt"), 1);
    EXPECT_FALSE(fiche.isVisible());

    // Parentheses are refused before anything opens.
    texts.clear();
    frmElemArt autre;
    autre.CodeAGerer(QStringLiteral("A(1)"), 0);
    EXPECT_EQ(texts, QStringList{decoded("!#Le code article ne peut contenir de parenthèses !")});
    // The code is checked before the form is shown, so a refusal leaves no window behind.
    EXPECT_FALSE(autre.isVisible());
}

// Another workstation rewrites the article while the user is asked: the
// answer covers the article the question found, not the new label.
TEST_F(ArticleFormTest, AReplacementNeverWritesOverAnArticleRewrittenWhileItWasAsked)
{
    cement();
    frmElemArt fiche;
    fiche.CodeAGerer(QStringLiteral("CIMENT"), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    form = &fiche;
    label(QStringLiteral("Ciment blanc"));
    texts.clear();
    // The question is the moment at which the other workstation writes: the row changes after the
    // save has found it and before the user's yes comes back. The reply is still 1, so it is the
    // save that must notice the change.
    answer = [this](const QString& t) {
        if (t.startsWith(QStringLiteral("Ce code correspond"))) {
            EXPECT_TRUE(writeAsAnotherWorkstation(
                dir.filePath(QStringLiteral("Pradel.mdb")),
                {QStringLiteral("UPDATE ElementArt SET libellestd = 'Autre poste' WHERE Code = 'CIMENT'")}));
        }
        return 1;
    };
    fiche.Bouton[1]->click();
    // The order matters: first the question, then the notice that the data has changed. The second
    // message proves that the yes was not enough to write.
    EXPECT_EQ(texts, (QStringList{decoded("?#Ce code correspond à une fiche existante.@@Souhaitez-vous la remplacer ?"),
                                  decoded("!# Les données ont été mises à jour par une autre tâche.")}));
    EXPECT_EQ(text("SELECT libellestd FROM ElementArt WHERE Code = 'CIMENT'"), "Autre poste");
    // The form stays open with the user's label in it, so the typing is not lost.
    EXPECT_TRUE(fiche.isVisible());
}

WRITER_WORKSTATION_TEST()

TEST_F(ArticleFormTest, CopyingTakesTheSupplierAndStockRowsUnderTheNextCode)
{
    cement();
    article(QStringLiteral("Z099"), QStringLiteral("M"), 0, 0, 0);
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("CIMENT"));
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Fiche Article [Copier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "Z100");
    EXPECT_TRUE(form->Saisie[0]->hasFocus());
    // The date and the reason describe the copy, not the source, and are set as soon as the form
    // opens. The prices come from CIMENT.
    EXPECT_EQ(form->Saisie[17]->Text(), QDate::currentDate().toString("dd/MM/yy"));
    EXPECT_EQ(form->Saisie[18]->Text(), "Copie");
    EXPECT_EQ(form->Saisie[6]->Text(), "15,00");
    // The proposed Z100 can be replaced by a code of the user's own; the supplier and stock rows
    // must follow the code finally saved.
    type(0, QStringLiteral("CIMENT2"));
    QTest::keyClick(form->Saisie[1], Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(form->isVisible()) << "a copy closes once saved";
    EXPECT_EQ(text("SELECT MotifMAJ FROM ElementArt WHERE Code = 'CIMENT2'"), "Copie");
    EXPECT_EQ(value("SELECT DateDernMAJ FROM ElementArt WHERE Code = 'CIMENT2'").toDate(), QDate::currentDate());
    EXPECT_EQ(text("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = 'CIMENT2'"), "PTP");
    EXPECT_EQ(value("SELECT SeuilSecu FROM ElementStock WHERE CodeElem = 'CIMENT2'").toDouble(), 2);
    // The source keeps its supplier row: the rows are copied, not moved to the new code.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat WHERE CodeElem = 'CIMENT'"), 1);
}

TEST_F(ArticleFormTest, DeletingAnArticleUsedInTwoWorksRepricesBoth)
{
    cement();
    twoWorks();
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("CIMENT"));
    QTest::keyClick(list->page(), Qt::Key_Delete);
    // The deletion asks first, and the default reply of 1 confirms it.
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementArt WHERE Code = 'CIMENT'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementCompo"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementStock"), 0);
    // W1 goes from 22 to 2, which is one SABLE at 2. W2 held nothing but CIMENT and falls to 0.
    EXPECT_EQ(field("ElementOuv", "W1", "PA"), 2) << "the sand alone";
    EXPECT_EQ(field("ElementOuv", "W2", "PA"), 0);
    // The works were repriced on the spot, so nothing is left waiting in the queue.
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(ArticleFormTest, ACostPriceChangeRepricesTheWorksOnlyInModeS)
{
    for (const char* mode : {"D", "S"}) {
        SCOPED_TRACE(mode);
        // Both modes must start from the same rows, so the tables are emptied before they are
        // filled again.
        base->Execute(QStringLiteral("DELETE FROM ElementArt"));
        base->Execute(QStringLiteral("DELETE FROM ElementOuv"));
        base->Execute(QStringLiteral("DELETE FROM ElementCompo"));
        base->Execute(QStringLiteral("DELETE FROM ElementPrixAchat"));
        base->Execute(QStringLiteral("DELETE FROM ElementStock"));
        cement();
        twoWorks();
        // Set before the form is opened, because the mode decides whether the save counts a new
        // cost price as a price change.
        settings(QString::fromLatin1(mode), 2, 2, 2);
        ASSERT_TRUE(openList());
        goTo(list, QStringLiteral("CIMENT"));
        ASSERT_TRUE(press(Qt::Key_Return));
        // The cost price goes from 12 to 14 while the dry cost stays at 10.
        type(4, QStringLiteral("14"));
        form->Bouton[1]->click();
        EXPECT_EQ(field("ElementArt", "CIMENT", "Pr"), 14);
        // W2 holds a single CIMENT, so once repriced its cost price equals the article's. In mode
        // D the dry cost has not moved and W2 keeps what it had.
        const bool repriced = field("ElementOuv", "W2", "Pr") == 14;
        EXPECT_EQ(repriced, QLatin1String(mode) == QLatin1String("S"));
        // The list is deleted so that the next turn opens a new one under the other mode.
        delete list.data();
    }
}

TEST_F(ArticleFormTest, ASupplyThatBecomesLabourKeepsNoSupplierRows)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(form->Bouton[4]->isEnabled());
    form->Saisie[1]->setFocus();
    QTest::keyClick(form->Saisie[1], Qt::Key_M);
    QTest::keyClick(form->Saisie[1], Qt::Key_Tab);
    EXPECT_EQ(form->Saisie[1]->Text(), "M");
    // The button and the field close as soon as the type is left, before anything is saved.
    EXPECT_FALSE(form->Bouton[4]->isEnabled());
    EXPECT_FALSE(form->Saisie[14]->isEnabled());
    form->Bouton[1]->click();
    EXPECT_EQ(text("SELECT Type FROM ElementArt"), "M");
    EXPECT_EQ(value("SELECT NumPA FROM ElementArt").toInt(), 0);
    EXPECT_EQ(text("SELECT CodeFour FROM ElementArt"), "");
    // The save clears the default supplier and deletes the supplier row; otherwise labour would
    // keep a purchase price nobody could open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat"), 0);
}

// Showing the article read is no change of it: Esc leaves at once.
TEST_F(ArticleFormTest, QuittingAnArticleOnlyLookedAtAsksNothing)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    ASSERT_EQ(form->Saisie[0]->Text().trimmed(), QStringLiteral("CIMENT"));
    // "Annuler" would keep the form open, so a question asked by mistake fails the test twice: by
    // its text and by the visible form.
    answer = [](const QString&) { return 3; };
    // The key goes to the control that has the focus, as on a real keyboard, or to the form itself
    // when none has it.
    QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_TRUE(!form || !form->isVisible());
}

// F6's stock view left as it came is no change of the article: Esc leaves
// without a question and writes nothing. A threshold typed there still asks.
TEST_F(ArticleFormTest, TheStockViewLeftAsItCameChangesNothingButATypedThresholdAsks)
{
    add("ElementArt", {{"Code", "GRAVIER"}, {"Type", "F"}, {"libellestd", "Gravier"}, {"PA", 8.0}, {"Pv", 12.0},
                       {"CodeTva", 2}, {"MotifMAJ", "Prix"}});
    add("ElementStock", {{"CodeElem", "GRAVIER"}, {"QttAppro", 4.0}, {"SeuilSecu", 2.0}, {"QteNormale", 5.0}});
    // The reason and date of the last change, joined. A save triggered by the stock view would
    // alter them, so they reveal a write even when the other values are the same.
    const auto stored = [this] {
        return text("SELECT MotifMAJ FROM ElementArt") + '|' + text("SELECT DateDernMAJ FROM ElementArt");
    };
    const QString before = stored();
    ASSERT_TRUE(openList());
    // The view that is only looked at comes first; both turns must leave the row as it was, so the
    // second starts from the same data.
    for (const bool typeThreshold : {false, true}) {
        SCOPED_TRACE(typeThreshold ? "threshold typed" : "view only looked at");
        texts.clear();
        goTo(list, QStringLiteral("GRAVIER"));
        ASSERT_TRUE(press(Qt::Key_Return));
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_F6);
        frmElemStock* stock = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmElemStock*>(w); s && s->isVisible())
                stock = s;
        ASSERT_TRUE(stock) << texts.join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stock));
        if (typeThreshold) {
            ctl::StdSais* f = stock->Saisie[5];
            f->setFocus();
            f->selectAll();
            // 3 stays below the working stock of 5, so the stock window accepts it and closes.
            QTest::keyClicks(f, QStringLiteral("3"));
            QTest::keyClick(f, Qt::Key_Tab);
        }
        // Leaving the stock window writes nothing: the typed threshold waits in it until the
        // article is saved.
        QTest::keyClick(stock->focusWidget() ? stock->focusWidget() : stock, Qt::Key_Escape);
        ASSERT_FALSE(stock->isVisible()) << texts.join('|').toStdString();
        // Non: the change typed is dropped.
        answer = [](const QString&) { return 2; };
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
        if (typeThreshold) {
            // The first message is the article form's own question, so the stock window closed
            // without asking.
            EXPECT_EQ(texts.value(0), decoded("?#Enregistrer les modifications avant de quitter ?"));
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        }
        EXPECT_TRUE(!form || !form->isVisible());
        EXPECT_EQ(stored(), before);
        // Still 2 after "Non": the typed 3 did not reach the file.
        EXPECT_EQ(value("SELECT SeuilSecu FROM ElementStock").toDouble(), 2.0);
        answer = nullptr;
    }
}

// A stock row brought in below its safety threshold (an import) is shown
// and left as it came without a word; a threshold typed there is checked.
TEST_F(ArticleFormTest, AStockRowBelowItsThresholdLeftAsItCameIsNeverRefused)
{
    add("ElementArt", {{"Code", "GRAVIER"}, {"Type", "F"}, {"libellestd", "Gravier"}, {"PA", 8.0}, {"Pv", 12.0},
                       {"CodeTva", 2}});
    // The threshold of 5 is above the working stock of 1, a pair the window refuses when it is
    // typed.
    add("ElementStock", {{"CodeElem", "GRAVIER"}, {"QttAppro", 4.0}, {"SeuilSecu", 5.0}, {"QteNormale", 1.0}});
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("GRAVIER"));
    ASSERT_TRUE(press(Qt::Key_Return));
    // Opens the stock view with F6 and returns it, or null. It is used twice, since the view is
    // closed in between.
    const auto stockView = [this] {
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_F6);
        frmElemStock* stock = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmElemStock*>(w); s && s->isVisible())
                stock = s;
        if (stock) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(stock));
        }
        return stock;
    };
    frmElemStock* stock = stockView();
    ASSERT_TRUE(stock) << texts.join('|').toStdString();
    QTest::keyClick(stock->focusWidget() ? stock->focusWidget() : stock, Qt::Key_Escape);
    // Esc validates the view, but values nobody changed are not checked, so the user is not
    // blocked by a row he did not type.
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(stock->isVisible());

    // The threshold typed, still above the working stock: refused.
    stock = stockView();
    ASSERT_TRUE(stock);
    ctl::StdSais* seuil = stock->Saisie[5];
    seuil->setFocus();
    seuil->selectAll();
    // 3 is better than 5 but still above 1. Once the threshold has been edited, the pair is
    // checked on leaving, and the window stays open until it agrees.
    QTest::keyClicks(seuil, QStringLiteral("3"));
    QTest::keyClick(seuil, Qt::Key_Tab);
    QTest::keyClick(stock->focusWidget() ? stock->focusWidget() : stock, Qt::Key_Escape);
    EXPECT_EQ(texts, QStringList{decoded("!#Le stock de roulement ne peut être@inférieur au seuil de sécurité !")});
    EXPECT_TRUE(stock->isVisible());
    EXPECT_EQ(value("SELECT SeuilSecu FROM ElementStock").toDouble(), 5.0);
}

TEST_F(ArticleFormTest, QuittingAModifiedArticleAsksFirst)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // Field 12 is the keyword, which has no part in the prices: any edit marks the article
    // modified.
    type(12, QStringLiteral("GRIS"));
    answer = [](const QString&) { return 3; };
    QTest::keyClick(form->Saisie[12], Qt::Key_Escape);
    EXPECT_EQ(texts.value(0), decoded("?#Enregistrer les modifications avant de quitter ?"));
    EXPECT_TRUE(form->isVisible()) << "Annuler stays";
    // The default reply of 1 is now "Oui", so the same key saves and closes.
    answer = nullptr;
    QTest::keyClick(form->Saisie[12], Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT MotCle FROM ElementArt"), "GRIS");
    // For a field outside the price chain the reason is its label too.
    EXPECT_EQ(text("SELECT MotifMAJ FROM ElementArt"), "Mot clé");
}

TEST_F(ArticleFormTest, ExtraFieldsAreShownInTheirWindowAndSavedWithTheArticle)
{
    cement();
    // The two fields are added in this order, which is the order in which the window shows them:
    // the weight comes first and the colour second.
    for (const auto& [name, kind] : {std::pair{"Poids", "N"}, std::pair{"Couleur", "T"}})
        ASSERT_EQ(rubriques::ajouteRubrique(*base, QStringLiteral("ElementArt"), QString::fromLatin1(name),
                                            QString::fromLatin1(kind), rubriques::formatParDefaut(kind)),
                  rubriques::Resultat::Fait);
    base->Execute(QStringLiteral("UPDATE ElementArt SET Poids = 12.5, Couleur = 'gris' WHERE Code = 'CIMENT'"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(form->Bouton[2]->isEnabled());
    QTest::keyClick(form->Saisie[1], Qt::Key_F3);
    frmSupplement* extra = form->formeSupplement();
    ASSERT_TRUE(extra && extra->isVisible());
    EXPECT_EQ(extra->windowTitle(), "Supplément Article [CIMENT - Ciment gris]");
    auto* poids = qobject_cast<ctl::StdSais*>(extra->RubSup[0]);
    auto* couleur = qobject_cast<ctl::StdSais*>(extra->RubSup[1]);
    ASSERT_TRUE(poids && couleur);
    EXPECT_EQ(poids->valeur(), 12.5);
    EXPECT_EQ(couleur->Text(), "gris");
    // The window has more places than this table has extra fields; the unused ones are hidden.
    EXPECT_FALSE(extra->RubSup[2]->isVisible());
    const QStringList cut = formtexts::problems(extra);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();

    poids->setFocus();
    poids->selectAll();
    QTest::keyClicks(poids, QStringLiteral("7"));
    couleur->setFocus();
    couleur->selectAll();
    QTest::keyClicks(couleur, QStringLiteral("rouge"));
    QTest::keyClick(couleur, Qt::Key_Return);
    EXPECT_FALSE(extra->isVisible()) << "Enter in the last field hides the window";
    // Hiding the extra window has written nothing yet. Its values go into the article row with the
    // save of the form.
    form->Bouton[1]->click();
    EXPECT_FALSE(form->isVisible()) << "the change marked the article modified and it was saved";
    EXPECT_EQ(field("ElementArt", "CIMENT", "Poids"), 7);
    EXPECT_EQ(text("SELECT Couleur FROM ElementArt WHERE Code = 'CIMENT'"), "rouge");

    // A new article starts with the fields emptied.
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->formeSupplement()->windowTitle(), "Supplément Article [Créer]");
    EXPECT_EQ(qobject_cast<ctl::StdSais*>(form->formeSupplement()->RubSup[1])->Text(), "");
    form->Bouton[0]->click();
    EXPECT_FALSE(form->isVisible());
}

// The field shows "15/03/31": read back from that text, the date fell in 1931.
TEST_F(ArticleFormTest, AnExtraDateTypedPast2030IsSavedAndReadBackWithItsCentury)
{
    cement();
    for (const auto& [name, kind] : {std::pair{"Livraison", "D"}, std::pair{"Couleur", "T"}})
        ASSERT_EQ(rubriques::ajouteRubrique(*base, QStringLiteral("ElementArt"), QString::fromLatin1(name),
                                            QString::fromLatin1(kind), rubriques::formatParDefaut(kind)),
                  rubriques::Resultat::Fait);
    // Types into the extra fields of CIMENT (a null text leaves the date as
    // shown), then saves the article.
    const auto typeAndSave = [&](const QString& date, const QString& couleur) {
        ASSERT_TRUE(press(Qt::Key_Return));
        QTest::keyClick(form->Saisie[1], Qt::Key_F3);
        auto* livraison = qobject_cast<ctl::StdSais*>(form->formeSupplement()->RubSup[0]);
        auto* teinte = qobject_cast<ctl::StdSais*>(form->formeSupplement()->RubSup[1]);
        ASSERT_TRUE(livraison && teinte);
        // A null text is not the same as an empty one: it means that the date is not touched at
        // all, so it is saved exactly as the form read it.
        if (!date.isNull()) {
            livraison->setFocus();
            livraison->selectAll();
            QTest::keyClicks(livraison, date);
        }
        teinte->setFocus();
        // Moving the focus to the colour has made the date field show its two-digit year. The
        // century is no longer in the text and must come from the value behind it.
        EXPECT_EQ(livraison->Text(), QStringLiteral("15/03/31"));
        teinte->selectAll();
        QTest::keyClicks(teinte, couleur);
        QTest::keyClick(teinte, Qt::Key_Return);
        form->Bouton[1]->click();
        EXPECT_FALSE(form->isVisible());
    };
    ASSERT_TRUE(openList());
    typeAndSave(QStringLiteral("15/03/2031"), QStringLiteral("gris"));
    EXPECT_EQ(value("SELECT Livraison FROM ElementArt WHERE Code = 'CIMENT'").toDate(), QDate(2031, 3, 15));

    // Shown again from the file and saved for another field, it keeps its century.
    typeAndSave(QString(), QStringLiteral("rouge"));
    EXPECT_EQ(text("SELECT Couleur FROM ElementArt WHERE Code = 'CIMENT'"), "rouge");
    // A date rebuilt from the displayed "15/03/31" would give another century here, although the
    // user changed nothing but the colour.
    EXPECT_EQ(value("SELECT Livraison FROM ElementArt WHERE Code = 'CIMENT'").toDate(), QDate(2031, 3, 15));
}

TEST_F(ArticleFormTest, AFileWithoutExtraFieldsDisablesTheButton)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(form->Bouton[2]->isEnabled());
    // No extra-fields window is built for a table without extra fields.
    EXPECT_EQ(form->formeSupplement(), nullptr);
    // The key follows the same rule as the greyed button: it builds no window and gives no
    // message.
    QTest::keyClick(form->Saisie[1], Qt::Key_F3);
    EXPECT_EQ(form->formeSupplement(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    form->Bouton[0]->click();
}

TEST_F(ArticleFormTest, TextsFitAtEveryScale)
{
    // The check receives a function that makes the form, and the title is set there because a form
    // built this way has not been opened on an article.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmElemArt"), [] {
        auto* f = new frmElemArt;
        f->setWindowTitle(QStringLiteral("Fiche Article [Modifier]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace

// The rate stands beside the VAT code but while the code is typed.
TEST_F(ArticleFormTest, TheRateHidesWhileTheVatCodeIsTyped)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    ASSERT_FALSE(form->TvaArt->text().isEmpty());
    EXPECT_TRUE(form->TvaArt->isVisible());
    // The focus stays in the field, so the form is seen in the middle of the typing. Tab then ends
    // it and the rate comes back.
    type(frmElemArt::kChampTva, QStringLiteral("1"), false);
    EXPECT_FALSE(form->TvaArt->isVisible());
    QTest::keyClick(form->Saisie[size_t(frmElemArt::kChampTva)], Qt::Key_Tab);
    EXPECT_TRUE(form->TvaArt->isVisible());
    // The VAT code was changed, so leaving asks whether to save; 2 drops the change.
    answer = [](const QString&) { return 2; };   // leave without saving
    form->Bouton[0]->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ArticleFormTest, TheFormOpensWhereItWasLeftAndKeepsItsNewPlace)
{
    cement();
    // A place belongs to a workstation, named by the first two characters of its number, and to a
    // form name. Positions are stored in twips, so the pixels wanted are converted: at 96 dpi, 13
    // pixels are 195 twips.
    add("SysPositFiches", {{"Poste", currentStationNumber().left(2)}, {"Fiche", "frmElemArt"},
                           {"Left", win::pixelsToTwips(13)}, {"Top", win::pixelsToTwips(17)},
                           {"Width", 0}, {"Height", 0}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->pos(), QPoint(13, 17));
    // The new place must be kept even though the article itself is left without saving.
    form->move(41, 29);
    answer = [](const QString&) { return 2; };
    form->Bouton[0]->click();
    ASSERT_FALSE(form->isVisible());
    QRect place;
    ASSERT_TRUE(positions::savedPlace(form, QString(), place));
    EXPECT_EQ(place.topLeft(), QPoint(41, 29));
    // The existing row was updated; a second one for the same station and form would make the next
    // opening ambiguous.
    EXPECT_EQ(count("SELECT Count(*) FROM SysPositFiches"), 1);
}

TEST_F(ArticleFormTest, ClosingTheListWhileTheFormHoldsChangesAsksAndDoesNotCrash)
{
    cement();
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    type(12, QStringLiteral("GRIS"));
    answer = [](const QString&) { return 2; };   // leave without saving
    // Deletes the list directly while the form it opened is still visible and holds an unsaved
    // keyword.
    delete list.data();
    // Lets the queued events run now, so a late call to the deleted list would happen inside this
    // test.
    QCoreApplication::processEvents();
    // Both outcomes are accepted: the form went with the list, or it is merely hidden. The pointer
    // is tested first because it may be null.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // The reply was "Non", so the typed keyword must not be in the file.
    EXPECT_EQ(text("SELECT MotCle FROM ElementArt"), "");
}

namespace {

// The accounts per VAT code window, opened from the form with F8.
class ArticleFormVatAccountsFormTest : public ArticleFormTest {
protected:
    void SetUp() override
    {
        ArticleFormTest::SetUp();
        // Registers the maker of the accounts window with the article form. It is process-wide,
        // hence the empty maker set in TearDown before the base cleans up.
        frmElemCompteTVA::installWindow();
    }
    void TearDown() override
    {
        setArticleVatAccountsMaker({});
        ArticleFormTest::TearDown();
    }
    frmElemCompteTVA* accounts()
    {
        // F8 opens the window, but the form returns it under a more general type. The cast gives
        // null when no window was made, and callers assert on the result.
        QTest::keyClick(form->Saisie[12], Qt::Key_F8);
        auto* w = dynamic_cast<frmElemCompteTVA*>(form->formeComptesTva());
        if (w) {
            w->activateWindow();
            // Focus events reach the fields of the active window, and the accounts are checked
            // when a field loses the focus.
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents();
        }
        return w;
    }
    static void typeAccount(ctl::StdSais* f, const QString& text)
    {
        f->setFocus();
        // The focus change is handled before the text is selected, so that nothing done on
        // entering the field undoes the selection.
        QCoreApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
};

TEST_F(ArticleFormVatAccountsFormTest, AccountsOfOtherCodesAreSavedWithTheArticle)
{
    cement();
    add("ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"CodeTva", 1}});
    // CIMENT has VAT code 2. Its own account is in CompteVente and those of the other codes are in
    // columns numbered by code, so the window must gather its rows from both.
    base->Execute(QStringLiteral("UPDATE ElementArt SET CompteVente = '706000000', CompteVenteTva1 = '706100000' "
                                 "WHERE Code = 'CIMENT'"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    frmElemCompteTVA* w = accounts();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Texte[2]->text(), QStringLiteral("<u>2</u>")) << "the article's code underlined, not an ampersand";
    EXPECT_EQ(w->SaisVente[1]->Text(), QStringLiteral("706100000"));
    EXPECT_EQ(w->SaisVente[2]->Text(), QStringLiteral("706000000")) << "the article's own account";
    EXPECT_TRUE(w->SaisAchat[0]->isEnabled());

    // A short account is completed with zeros to nine digits: 7063 becomes 706300000. It belongs
    // to code 3, so the account shown on the article form does not move.
    typeAccount(w->SaisVente[3], QStringLiteral("7063"));
    EXPECT_EQ(form->Saisie[13]->Text(), QStringLiteral("706000000"));
    typeAccount(w->SaisVente[2], QStringLiteral("7062"));
    // Row 2 is the article's own code, so this edit shows on the article form at once.
    EXPECT_EQ(form->Saisie[13]->Text(), QStringLiteral("706200000"));
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_FALSE(w->isVisible());
    // Closing the window marks the article modified, and the save of the form that follows writes
    // the accounts.
    EXPECT_TRUE(form->modifie());
    QTest::keyClick(form->Saisie[5], Qt::Key_F2);
    EXPECT_EQ(text("SELECT CompteVenteTva3 FROM ElementArt WHERE Code = 'CIMENT'"), "706300000");
    EXPECT_EQ(text("SELECT CompteVenteTva1 FROM ElementArt WHERE Code = 'CIMENT'"), "706100000");
    // The account of the article's own code goes back to CompteVente, while code 3 went to its
    // numbered column and code 1 kept its value.
    EXPECT_EQ(text("SELECT CompteVente FROM ElementArt WHERE Code = 'CIMENT'"), "706200000");
}

TEST_F(ArticleFormVatAccountsFormTest, LabourHasNoPurchaseAccounts)
{
    add("ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"CodeTva", 1}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    frmElemCompteTVA* w = accounts();
    ASSERT_TRUE(w);
    for (ctl::StdSais* f : w->SaisAchat)
        EXPECT_FALSE(f->isEnabled());
    // With the purchase fields disabled, the click on this heading puts the focus on the first
    // sales field.
    QTest::mouseClick(w->Titre[3], Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->SaisVente[0]);
    // The underlined code follows the article: 1 here, where CIMENT had 2.
    EXPECT_EQ(w->Texte[1]->text(), QStringLiteral("<u>1</u>"));
}

} // namespace
