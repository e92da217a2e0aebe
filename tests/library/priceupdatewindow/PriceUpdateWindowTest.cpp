/*
 * Exercises the form where a price change is described (articles, supplier, value) and then run,
 * either at once with F3 or article by article with F2. The scope comes from a typed code, from
 * articles marked in a selection list, or from a blank code meaning all articles. Lists, progress
 * display, access rights and family chooser are reached through replaceable hooks or direct calls,
 * so each test can play the user's or the host's part. Results are read back from the tables and
 * from the recorded messages, in which an automatic run's confirmation comes before its report.
 */
#include "library/priceupdatewindow/frmMAJTarifs.h"
#include "library/priceupdatewindow/frmMAJTarifs1.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/WorkProgress.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <stdexcept>

namespace {

// Holds the form through a QPointer, because several paths make it delete itself. The message
// recorder lives as long as the test, so its indexes count from the first message of the test.
class PriceUpdateWindowTest : public LibraryTest {
protected:
    PriceUpdateWindowTest()
        : LibraryTest({"ElementPrixAchat", "Fournisseur", "SysPositFiches", "FamilleArticle", "FamilleOuvrage"})
    {
    }

    void SetUp() override
    {
        LibraryTest::SetUp();
        // The selection lists need the saved-view tables, which are created here in addition to
        // those named in the constructor.
        lists::CreeTablesVues(base.get());
    }
    void TearDown() override
    {
        delete window.data();
        // Lists are top-level widgets and are only hidden once answered, so they are looked for
        // and deleted here rather than left for the next test to find.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        // These hooks are global and may hold lambdas over a finished test's local variables;
        // leaving them set would let the next test call into dead objects.
        works::setProgressFactory({});
        forms::resetFormTable();
        resetCompanyServices();
        LibraryTest::TearDown();
    }
    // PA 10, Fg 20, Ben 25, coef 1.5, Pv 15.
    void priced(const QString& code, const QString& type = "F")
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"libellestd", "Article " + code}, {"PA", 10.0},
                           {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0}, {"coef", 1.5}, {"Pv", 15.0}});
    }
    // On refusal the window is left in the pointer, so a test can still inspect it. On success it
    // is active, as needed by the tests that send keys to the focus widget.
    bool open()
    {
        window = new frmMAJTarifs;
        if (!window->ActiveForm())
            return false;
        return QTest::qWaitForWindowActive(window);
    }
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = window->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    // After a list has been answered, the focus has to come back to the form before keys are sent
    // to the application's focus widget. The pending events are processed so that the change takes
    // effect at once.
    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // The list F4 opens from the field, shown.
    lists::frmZUVListe* listFrom(int champ)
    {
        window->Saisie[size_t(champ)]->setFocus();
        QTest::keyClick(window->Saisie[size_t(champ)], Qt::Key_F4);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                return l;
        return nullptr;
    }
    // F4 on the code, these codes marked, "Valider".
    lists::frmZUVListe* markInList(const QStringList& marks)
    {
        lists::frmZUVListe* list = listFrom(0);
        if (!list)
            return nullptr;
        list->Positionne(0, lists::PositFirst);
        // The test comes before the move, so the first row is examined too; the walk ends when a
        // relative move returns -1.
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        window->FromZUVListe(list, "ELEMART", 1);
        activate();
        return list;
    }
    int written() { return value("SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Tarifs articles'").toInt(); }

    MessageRecorder messages;
    QPointer<frmMAJTarifs> window;
};

} // namespace

// With no article stored the form declines to open and says why, under its own title.
TEST_F(PriceUpdateWindowTest, NoArticleNoWindow)
{
    EXPECT_FALSE(open());
    EXPECT_EQ(messages.texts, QStringList{"Mise à jour impossible : aucun article n'a été défini."});
    EXPECT_EQ(messages.titles, QStringList{"Tarifs des articles"});
}

TEST_F(PriceUpdateWindowTest, ChangeCodeSetsTheFields)
{
    priced("A");
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Mise à jour des tarifs des articles");
    EXPECT_EQ(window->Label[2]->text(), "Fournisseur par défaut");
    EXPECT_TRUE(window->Coche->isVisible());
    // The lower-case letter comes back as a capital. Code B hides the supplier field and the check
    // box, and locks field 4 on "N"; code R below brings the supplier field back and sends the
    // focus to it.
    type(1, "b");
    EXPECT_EQ(window->Saisie[1]->Text(), "B");
    EXPECT_FALSE(window->Coche->isVisible());
    EXPECT_TRUE(window->Texte[5]->isVisible());
    EXPECT_FALSE(window->Saisie[2]->isVisible());
    EXPECT_FALSE(window->Saisie[4]->isEnabled());
    EXPECT_EQ(window->Saisie[4]->Text(), "N");
    type(1, "r");
    EXPECT_TRUE(window->Saisie[2]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[2]);
}

TEST_F(PriceUpdateWindowTest, UnknownArticleCodeIsRefused)
{
    priced("A");
    ASSERT_TRUE(open());
    // The refused code is wiped and the focus stays in the field, so that a valid code can be
    // typed straight away; its label then shows the article's name.
    type(0, "ZZZ");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.titles.at(0), "Article");
    EXPECT_EQ(window->Saisie[0]->Text(), "");
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[0]);
    type(0, "A");
    EXPECT_EQ(window->Label[0]->text(), "Article A");
}

TEST_F(PriceUpdateWindowTest, AutomaticOnAllArticlesAfterConfirmation)
{
    priced("A");
    priced("B");
    // A work made of two units of A shows that the run carries new article prices into the works:
    // 2 x 11 = 22. Nothing may remain queued for a later recalculation.
    work("MUR");
    line("MUR", 1, "A", 2);
    ASSERT_TRUE(open());
    type(4, "N");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\nde tous les articles ?");
    EXPECT_EQ(messages.texts.at(1), "2 / 2 éléments modifiés.");
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 11);
    // The sale price follows the cost: 10 becomes 11, then 11 x 1.2 = 13.20 and 13.20 x 1.25 =
    // 16.50.
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "Pv"), 16.5);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 22);
    EXPECT_TRUE(queued().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PriceUpdateWindowTest, ValueOfZero)
{
    priced("A");
    ASSERT_TRUE(open());
    // By hand, the value is required.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{"La valeur de modification doit être renseignée !"});
    EXPECT_TRUE(window->findChildren<QWidget*>("frmMAJTarifs1").isEmpty());
    // At once, "Non" to recalculating leaves everything.
    {
        // This second recorder answers 2, "Non", and takes over the messages until the end of the
        // block, so the outer one keeps its single message.
        MessageRecorder non(2);
        QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
        EXPECT_EQ(non.texts.size(), 1);
        EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Tarifs articles'").toInt(), 0);
        EXPECT_FALSE(window.isNull());
    }
}

TEST_F(PriceUpdateWindowTest, ManualOpensTheArticleByArticleWindow)
{
    priced("A");
    priced("B");
    ASSERT_TRUE(open());
    type(0, "B");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // The manual window is a child of the form and is found by its object name. The cast below
    // rests on that name alone, so no other class may carry it.
    const QList<QWidget*> manuelles = window->findChildren<QWidget*>("frmMAJTarifs1");
    ASSERT_EQ(manuelles.size(), 1);
    auto* manuelle = static_cast<frmMAJTarifs1*>(manuelles.at(0));
    EXPECT_EQ(manuelle->Saisie[0]->Text(), "B");
    EXPECT_EQ(manuelle->Saisie[14]->Text(), "11,00");
}

// Checks the pairing of the access request and its release: a work that was refused must not be
// ended, while one that was granted is ended once, when its window is destroyed.
TEST_F(PriceUpdateWindowTest, OpeningRegistersWork31UntilTheWindowGoes)
{
    priced("A");
    QList<int> asked, ended;
    QString keys;
    bool allowed = false;
    // The lambda reads `allowed` by reference, so changing the variable later is enough to make
    // the next request succeed.
    companyServices().verifieDroitAcces = [&](int travail, const QString& cles) {
        asked << travail;
        keys = cles;
        return allowed;
    };
    companyServices().termineTravail = [&](int travail) { ended << travail; };
    EXPECT_FALSE(open());
    EXPECT_FALSE(window->isVisible());
    // Destroying the refused window at this point shows that its end reports no work; `ended` must
    // still be empty.
    delete window.data();
    EXPECT_EQ(asked, QList<int>{31});
    EXPECT_EQ(keys, "37\t31\t38\t36\t35");
    EXPECT_TRUE(ended.isEmpty());

    allowed = true;
    ASSERT_TRUE(open());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ended, QList<int>{31});
}

TEST_F(PriceUpdateWindowTest, ArticlesMarkedInTheListAreTheScope)
{
    for (const char* code : {"A", "B", "C", "D", "E"})
        priced(code);
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = markInList({"B", "C", "D", "E"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Sélection des articles");
    EXPECT_FALSE(list->isVisible());
    // The label names the first three marked codes and stands for the fourth with dots, while the
    // code field itself stays blank.
    EXPECT_EQ(window->Label[0]->text(), "B, C, D ...");
    EXPECT_TRUE(window->Saisie[0]->Text().isEmpty());
    // The code field the list answered has the focus; left blank, it gives way.
    ASSERT_TRUE(window->Saisie[0]->hasFocus());
    QTest::keyClick(window->Saisie[0], Qt::Key_Tab);
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), "Sélection");
    type(4, "N");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\ndes articles sélectionnés ?");
    EXPECT_EQ(messages.shown.at(0).helpContext, 759);
    EXPECT_EQ(messages.texts.at(1), "4 / 4 éléments modifiés.");
    // A was not marked and keeps its 10, although the code field is blank, which without a
    // selection would mean all articles.
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 10);
    EXPECT_DOUBLE_EQ(field("ElementArt", "E", "PA"), 11);
}

// A selection of one is turned into an ordinary typed code, with the article's name as label, so
// no "Sélection" text takes the field's place.
TEST_F(PriceUpdateWindowTest, OneMarkedArticleBecomesTheCodeAndTheListCanBeGivenUp)
{
    priced("A");
    priced("B");
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = markInList({"B"});
    ASSERT_TRUE(list);
    EXPECT_EQ(window->Saisie[0]->Text(), "B");
    EXPECT_EQ(window->Label[0]->text(), "Article B");
    EXPECT_FALSE(window->TxtTous->isVisible());

    // The list shown again, then given up: all articles.
    window->FromZUVListe(list, "ELEMART", 0);
    EXPECT_TRUE(window->Saisie[0]->Text().isEmpty());
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    // `value(0)` gives an empty string when no message came, so a failure shows up as a mismatch
    // rather than an out-of-range access.
    EXPECT_EQ(messages.texts.value(0), "Confirmez-vous la mise à jour\nde tous les articles ?");
}

// The article-by-article window must follow the marks and not the whole table: from A it goes to
// C, and B keeps its 10.
TEST_F(PriceUpdateWindowTest, AManualRunWalksTheMarkedArticles)
{
    for (const char* code : {"A", "B", "C"})
        priced(code);
    ASSERT_TRUE(open());
    ASSERT_TRUE(markInList({"A", "C"}));
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    const QList<QWidget*> manuelles = window->findChildren<QWidget*>("frmMAJTarifs1");
    ASSERT_EQ(manuelles.size(), 1);
    QPointer<frmMAJTarifs1> manuelle = static_cast<frmMAJTarifs1*>(manuelles.at(0));
    // The F2 keys below go to whichever widget has the focus, so the new window must be active
    // first; otherwise the form behind could receive them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(manuelle));
    EXPECT_EQ(manuelle->Saisie[0]->Text(), "A");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(manuelle->Saisie[0]->Text(), "C");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(messages.texts.value(0), "Mise à jour des tarifs terminée.");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(manuelle.isNull());
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 11);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "PA"), 10);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "PA"), 11);
    // The change form keeps its selection for another run.
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->Label[0]->text(), "A, C");
}

TEST_F(PriceUpdateWindowTest, DeleteInTheBlankCodeGivesUpTheSelection)
{
    for (const char* code : {"A", "B", "C"})
        priced(code);
    ASSERT_TRUE(open());
    ASSERT_TRUE(markInList({"A", "C"}));
    // Clicking the text that stands in for the blank field brings the field back with the focus,
    // and only there does Delete drop the marks. The label empties, the text becomes "Tous" and
    // the run covers all three articles.
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    EXPECT_TRUE(window->Saisie[0]->isVisible());
    EXPECT_TRUE(window->Saisie[0]->hasFocus());
    QTest::keyClick(window->Saisie[0], Qt::Key_Delete);
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    QTest::keyClick(window->Saisie[0], Qt::Key_Tab);
    EXPECT_EQ(window->TxtTous->text(), "Tous");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(messages.texts.value(1), "3 / 3 éléments modifiés.");
}

TEST_F(PriceUpdateWindowTest, SupplierChosenInItsListIsChecked)
{
    priced("A");
    add("Fournisseur", {{"Code", "LAF"}, {"Nom", "Lafarge"}});
    // Created before the form opens, so it also catches the help texts sent while the form is
    // shown.
    RecordingPanel panel;
    ASSERT_TRUE(open());
    QTest::mouseClick(window->Saisie[3], Qt::LeftButton);
    EXPECT_EQ(panel.text, "");
    // The blank code left, "Tous" stands in its place; a click brings it back.
    ASSERT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), "Tous");
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    EXPECT_EQ(panel.text, "F4 : Sélection des articles");
    lists::frmZUVListe* list = listFrom(2);
    // The last entry of the history is read rather than the current text, because opening the list
    // may have changed what the panel shows since.
    EXPECT_EQ(panel.history.value(panel.history.size() - 1), "F4 : Liste des fournisseurs");
    ASSERT_TRUE(list);
    list->Positionne(0, lists::PositFirst);
    // For the supplier list, code 0 takes the current row, placed on the first one just above; for
    // the article list the same code gives up the selection.
    window->FromZUVListe(list, "FOURNI", 0);
    EXPECT_EQ(window->Saisie[2]->Text(), "LAF");
    EXPECT_EQ(window->Label[2]->text(), "Lafarge");
}

TEST_F(PriceUpdateWindowTest, FamilyButtonsOfTheListFilterOnArticleFamilies)
{
    // The form creates its own chooser through the factory, so the test has no hold on the object.
    // The family type it is asked for is therefore written through a pointer to a variable of the
    // test.
    class Chooser : public RechercheFamille {
    public:
        explicit Chooser(QString* type) : type_(type) {}
        QString Go(QWidget*, const QString& typeFamille, bool ajouteWhere, bool) override
        {
            *type_ = typeFamille;
            return ajouteWhere ? QStringLiteral("Famille Like \"01.*\"") : QStringLiteral("01.");
        }
        QString LibelleFamille() const override { return QStringLiteral("Maçonnerie"); }
        QString MakeFiltre() const override { return QStringLiteral("Famille Like \"01.*\""); }

    private:
        QString* type_;
    };
    QString asked;
    setRechercheFamilleFactory([&asked] { return std::make_unique<Chooser>(&asked); });
    priced("A");
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = listFrom(0);
    ASSERT_TRUE(list);
    window->FromZUVListe(list, "ELEMART", 13);
    EXPECT_EQ(asked, "FAMART");
    // TearDown does not reset this factory, and its lambda refers to the local `asked`, so it has
    // to be cleared before the test returns.
    setRechercheFamilleFactory({});
}

// A stop is not an error: articles already written stay written, the report counts them against
// the total (2 / 3), and the third keeps its price. `finish` belongs to a run that reaches its
// end, so calling it here is a failure.
TEST_F(PriceUpdateWindowTest, StoppingTheProgressEndsTheRunWithItsReport)
{
    class Stopping : public works::Progress {
    public:
        bool start(const QString&, int, const QString&) override { return true; }
        bool step(int current, const QString&) override { return current < 2; }
        void finish() override { ADD_FAILURE() << "finished after a stop"; }
    };
    works::setProgressFactory([] { return std::make_unique<Stopping>(); });
    for (const char* code : {"A", "B", "C"})
        priced(code);
    ASSERT_TRUE(open());
    type(4, "N");
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(messages.texts.value(1), "2 / 3 éléments modifiés.");
    EXPECT_EQ(written(), 2);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "PA"), 10);
}

// An exception thrown as the run starts must not leave the form: it becomes one message carrying
// the tag, and the form then closes. The filter is needed because the confirmation is recorded
// too.
TEST_F(PriceUpdateWindowTest, AnErrorInTheRunIsReportedUnderItsTag)
{
    class Failing : public works::Progress {
    public:
        bool start(const QString&, int, const QString&) override { throw std::runtime_error("progress"); }
        bool step(int, const QString&) override { return true; }
        void finish() override {}
    };
    works::setProgressFactory([] { return std::make_unique<Failing>(); });
    priced("A");
    ASSERT_TRUE(open());
    type(3, "10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    const QStringList errors = messages.texts.filter("Mise à jour des tarifs des articles (MAJA)");
    EXPECT_EQ(errors.size(), 1) << messages.texts.join('|').toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
