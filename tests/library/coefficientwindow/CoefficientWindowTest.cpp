/*
 * Drives frmMAJTarifsOuv as a user would, through keys, clicks and answers from the works list,
 * over a small library of three works. Each test fills the library, opens the window, types a
 * scope and rates, and validates with F2 or the button. What follows is checked in the recorded
 * messages and in the stored rates and prices. The settings must allow the update and works must
 * exist before opening, otherwise the window refuses to show.
 */
#include "library/coefficientwindow/frmMAJTarifsOuv.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/format/Arrondit.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/WorkProgress.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"
#include "printing/engine/EditionCaller.h"

#include "library/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Holds the window in a QPointer, because a successful update or Escape makes the window delete
// itself; the pointer then reads null instead of dangling.
class CoefficientWindowTest : public LibraryTest {
protected:
    CoefficientWindowTest() : LibraryTest({"SysPositFiches", "FamilleOuvrage"}) {}

    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        settings("D", 2, 2, 2);
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also suits the tests where the window has already
        // gone.
        delete window.data();
        // Lists are top-level widgets that may be merely hidden after an answer, so they are
        // looked for here and deleted one by one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        printing::setLauncher(nullptr);
        works::setProgressFactory({});
        forms::resetFormTable();
        resetCompanyServices();
        LibraryTest::TearDown();
    }

    // A supply and a labour article; W1 of both, W2 holding W1 and a supply,
    // W3 of labour only; each work with rates of its own.
    void library()
    {
        // The works are stored without prices: Pv stays 0 until an update rolls them up, which
        // lets a test see which works were priced. The quantities give W1 a purchase total of 2 x
        // 10 + 1 x 20 = 40, and W3 one of 1.5 x 20 = 30.
        article("F1", "F", 10, 12, 15);
        article("M1", "M", 20, 25, 30);
        work("W1", {{"libellestd", "Mur"}, {"FgF", 10.0}, {"FgMO", 15.0}, {"FgMat", 5.0}, {"Ben", 10.0}});
        line("W1", 1, "F1", 2);
        line("W1", 2, "M1", 1);
        work("W2", {{"libellestd", "Façade"}, {"FgF", 8.0}, {"FgMO", 8.0}, {"FgMat", 8.0}, {"Ben", 5.0}});
        line("W2", 1, "W1", 3);
        line("W2", 2, "F1", 1);
        work("W3", {{"libellestd", "Pose"}, {"FgF", 1.0}, {"FgMO", 2.0}, {"FgMat", 3.0}, {"Ben", 4.0}});
        line("W3", 1, "M1", 1.5);
    }
    bool open()
    {
        // The window is kept even when ActiveForm refuses, so that the caller can look at it. A
        // second call overwrites the pointer, so the first window has to be deleted before.
        window = new frmMAJTarifsOuv;
        if (!window->ActiveForm())
            return false;
        return QTest::qWaitForWindowActive(window);
    }
    // Field 0 is the work code; fields 1 to 4 are FgF, FgMO, FgMat and Ben. Selecting everything
    // first makes the text replace the old value, and an empty text needs a Backspace since there
    // is nothing to type. The final Tab leaves the field, which is when its value is checked and
    // formatted.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = window->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Goes to whichever widget has the focus, so the window must be active and one of its fields
    // focused.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Brings the activation back from the list; without it the next keys and focus checks would
    // not concern this window.
    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // Opens the list with F4 from the code field and finds it among the top-level widgets. Hidden
    // lists from an earlier answer are passed over; null means that none was shown.
    lists::frmZUVListe* worksList()
    {
        window->Saisie[0]->setFocus();
        QTest::keyClick(window->Saisie[0], Qt::Key_F4);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                return l;
        return nullptr;
    }
    // F4 on the code, these works marked, "Valider".
    lists::frmZUVListe* markInList(const QStringList& marks)
    {
        lists::frmZUVListe* list = worksList();
        if (!list)
            return nullptr;
        // The first row is current before the loop starts, hence the do-while: the row is tested
        // first, then the move is made, and -1 ends the walk.
        list->Positionne(0, lists::PositFirst);
        do {
            if (marks.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        // The answer is given straight to the window, 1 standing for "Valider"; no button of the
        // list is clicked.
        window->FromZUVListe(list, "ELEMOUV", 1);
        activate();
        return list;
    }
    // Gives the four rates in the order of fields 1 to 4, so a whole work can be compared with one
    // list.
    QVariantList rates(const QString& code)
    {
        QVariantList r;
        for (const char* name : {"FgF", "FgMO", "FgMat", "Ben"})
            r << field("ElementOuv", code, name);
        return r;
    }
    bool closed()
    {
        // The window is deleted through a deferred event, which has to be delivered by hand here
        // before the QPointer can turn null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    MessageRecorder messages;
    QPointer<frmMAJTarifsOuv> window;
};

TEST_F(CoefficientWindowTest, RefusedInComponentModeOrWithoutWorks)
{
    settings("S", 2, 2, 2);
    library();
    EXPECT_FALSE(open());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.texts, QStringList{"Le mode de calcul des ouvrages que vous\navez défini en préférence ne permet "
                                          "pas\nla mise à jour des coefficients des ouvrages."});
    EXPECT_EQ(messages.titles, QStringList{"Mise à jour des coefficients"});
    // The next open() replaces the pointer, so the refused window is deleted first.
    delete window.data();

    settings("D", 2, 2, 2);
    base->Execute("DELETE FROM ElementOuv");
    EXPECT_FALSE(open());
    EXPECT_EQ(messages.texts.value(1), "Mise à jour impossible : aucun ouvrage n'a été défini.");
}

// With a single rate entered and no code, the scope is every work, and the three other rates of
// each work stay as they were. W3 shows it: 1, 2 and 3 remain and just the profit moves from 4 to
// 20.
TEST_F(CoefficientWindowTest, ProfitAloneOnAllWorksRollsThemUp)
{
    library();
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Mise à jour des coefficients des ouvrages");
    type(4, "20");
    EXPECT_EQ(window->Saisie[4]->Text(), "20,0000");
    key(Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\nde tous les ouvrages ?");
    EXPECT_EQ(messages.texts.at(1), "3 / 3 ouvrages modifiés.");
    EXPECT_EQ(messages.titles.at(1), "Mise à jour des coefficients");
    EXPECT_EQ(rates("W1"), (QVariantList{10.0, 15.0, 5.0, 20.0}));
    EXPECT_EQ(rates("W3"), (QVariantList{1.0, 2.0, 3.0, 20.0}));
    // The profit applies to the cost price, and the result is rounded to two decimals. For W3, 30
    // at 2 % is 30.6, and 20 % more is 36.72.
    for (const char* code : {"W1", "W2", "W3"})
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "Pv"), Arrondit(field("ElementOuv", code, "Pr") * 1.2, 2)) << code;
    // W1: 20 of supplies at 10 %, 20 of labour at 15 %.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "PA"), 40);
    // 20 x 1.10 + 20 x 1.15 = 22 + 23 = 45, then 45 x 1.2 = 54.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Pr"), 45);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Pv"), 54);
    // The holder: three times W1's articles and one supply, at its own 8 %.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "PA"), 130);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Pr"), 140.4);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Pv"), 168.48);
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_TRUE(closed());
}

// An empty rate field and a zero mean different things: the first leaves the stored rate alone,
// the second overwrites it with 0. The display has to keep them apart as well, because validating
// reads what the fields hold.
TEST_F(CoefficientWindowTest, AZeroSetsTheRateAnEmptyFieldKeepsIt)
{
    library();
    ASSERT_TRUE(open());
    type(0, "W1");
    EXPECT_EQ(window->Label0->text(), "Mur");
    // A zero typed shows, and stays when the field is left again unchanged.
    type(1, "0");
    EXPECT_EQ(window->Saisie[1]->Text(), "0,0000");
    window->Saisie[1]->setFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(window->Saisie[1]->Text(), "0,0000");
    // A value emptied stays empty.
    type(2, "7");
    type(2, "");
    EXPECT_EQ(window->Saisie[2]->Text(), "");
    key(Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\nde l'ouvrage 'W1' ?");
    EXPECT_EQ(messages.texts.at(1), "1 / 1 ouvrage modifié.");
    // FgF takes the typed 0. FgMO keeps 15 although 7 was typed for a while, and the two fields
    // never entered keep 5 and 10.
    EXPECT_EQ(rates("W1"), (QVariantList{0.0, 15.0, 5.0, 10.0}));
    EXPECT_EQ(rates("W2"), (QVariantList{8.0, 8.0, 8.0, 5.0}));
}

TEST_F(CoefficientWindowTest, DefaultsThenValidateGiveEveryWorkTheCompanyRates)
{
    library();
    // FgMat is 0 on purpose: a company rate of 0 must fill its field and be written, not pass for
    // an empty one. The parameters are reloaded before the window opens so that F3 finds the new
    // rates.
    base->Execute("UPDATE DefSte SET FgF = 12, FgMO = 18.5, FgMat = 0, Ben = 15");
    ChargeParametresSociete();
    ASSERT_TRUE(open());
    key(Qt::Key_F3);
    EXPECT_EQ(window->Saisie[1]->Text(), "12,0000");
    EXPECT_EQ(window->Saisie[2]->Text(), "18,5000");
    EXPECT_EQ(window->Saisie[3]->Text(), "0,0000");
    EXPECT_EQ(window->Saisie[4]->Text(), "15,0000");
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[1]);
    // The button takes the same path as F2 does in the other tests.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.value(1), "3 / 3 ouvrages modifiés.");
    for (const char* code : {"W1", "W2", "W3"})
        EXPECT_EQ(rates(code), (QVariantList{12.0, 18.5, 0.0, 15.0})) << code;
    // W3, labour only: 30 at 18.5 %, then 15 %.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Pr"), 35.55);
    // 30 x 1.185 = 35.55, and 35.55 x 1.15 = 40.8825, rounded to 40.88.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Pv"), 40.88);
}

// Changing W1 must also reprice W2, which holds it, while leaving W2's rates alone and not
// counting it in the message. W3 has no link with W1 and serves as the witness.
TEST_F(CoefficientWindowTest, TheHolderOfAnUpdatedWorkIsPricedAgain)
{
    library();
    // Prices left behind by an earlier change of the holder's lines.
    base->Execute("UPDATE ElementOuv SET PA = 1, Pr = 1, Pv = 1 WHERE Code = 'W2'");
    ASSERT_TRUE(open());
    type(0, "W1");
    type(1, "50");
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts.value(1), "1 / 1 ouvrage modifié.");
    // The supplies at 50 % give 30 and the labour at 15 % gives 23, so 53.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Pr"), 53);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "PA"), 130);
    // The false price of 1 is replaced: 130 x 1.08 = 140.4, then 5 % of profit gives 147.42.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Pv"), 147.42);
    // Still unpriced, so the roll-up went no further than W1 and its holder.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Pv"), 0);
    EXPECT_TRUE(queued().isEmpty());
}

// Two ways for the update to stop before writing: no rate entered, which sends the focus to the
// first rate field, and a confirmation turned down. In both cases the window stays open for
// another try.
TEST_F(CoefficientWindowTest, NothingIsWrittenWithoutARateOrAConfirmation)
{
    library();
    ASSERT_TRUE(open());
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{"Vous devez définir au moins une\nvaleur à mettre à jour."});
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[1]);
    type(3, "4");
    {
        // Built with 2, this recorder answers the confirmation with a refusal; it takes the
        // messages for the length of the block.
        MessageRecorder non(2);
        QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
        EXPECT_EQ(non.texts, QStringList{"Confirmez-vous la mise à jour\nde tous les ouvrages ?"});
    }
    // The field the Tab went to was the last one entered.
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[4]);
    EXPECT_EQ(rates("W1"), (QVariantList{10.0, 15.0, 5.0, 10.0}));
    EXPECT_FALSE(closed());
}

TEST_F(CoefficientWindowTest, RatesOutOfBoundsAreRefused)
{
    library();
    ASSERT_TRUE(open());
    // The value is refused on leaving the field, which is emptied, so it cannot be validated
    // later.
    type(1, "1000");
    ASSERT_EQ(messages.titles, QStringList{"Erreur de saisie"});
    EXPECT_EQ(window->Saisie[1]->Text(), "");
    // The profit may be negative.
    type(4, "-5");
    // Still the one message of the refused 1000: the negative profit raised none.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(window->Saisie[4]->Text(), "-5,0000");
}

TEST_F(CoefficientWindowTest, AScopeWhoseFirstWorkIsGoneEndsSilently)
{
    library();
    ASSERT_TRUE(open());
    type(0, "W3");
    type(4, "20");
    // The code was accepted while W3 existed, so the work disappears between the entry and the
    // validation. The confirmation still comes, but no result message follows it.
    base->Execute("DELETE FROM ElementOuv WHERE Code = 'W3'");
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts, QStringList{"Confirmez-vous la mise à jour\nde l'ouvrage 'W3' ?"});
    EXPECT_EQ(rates("W1"), (QVariantList{10.0, 15.0, 5.0, 10.0}));
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(CoefficientWindowTest, UnknownWorkCodeIsRefused)
{
    library();
    ASSERT_TRUE(open());
    type(0, "ZZZ");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.at(0), "Cet ouvrage n'existe pas.\n\nAppuyez sur la touche F4, ou cliquez sur\nl'icône de "
                                    "recherche pour consulter la liste.");
    EXPECT_EQ(messages.titles.at(0), "Ouvrage");
    EXPECT_EQ(window->Saisie[0]->Text(), "");
    // The focus stays on the code in spite of the Tab, so a wrong code cannot be left behind.
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[0]);
}

// Several marked works become a selection: the label lists their codes, and once the code field is
// left, TxtTous appears with "Sélection". W2 is left unmarked and must keep its profit of 5, even
// though it holds W1.
TEST_F(CoefficientWindowTest, WorksMarkedInTheListAreTheScope)
{
    library();
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = markInList({"W1", "W3"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Sélection des ouvrages");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window->Label0->text(), "W1, W3");
    ASSERT_TRUE(window->Saisie[0]->hasFocus());
    QTest::keyClick(window->Saisie[0], Qt::Key_Tab);
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), "Sélection");
    type(4, "20");
    key(Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\ndes ouvrages sélectionnés ?");
    EXPECT_EQ(messages.texts.at(1), "2 / 2 ouvrages modifiés.");
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Ben"), 20);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Ben"), 5);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Ben"), 20);
}

// Goes through the ways back from a choice in the list to the scope of all works. A single marked
// work arrives as an ordinary code with its label, whereas two give a selection; answer 0 clears
// the former and the Delete key the latter.
TEST_F(CoefficientWindowTest, TheListGivenUpOrEmptiedByDeleteMeansAllWorks)
{
    library();
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = markInList({"W2"});
    ASSERT_TRUE(list);
    EXPECT_EQ(window->Saisie[0]->Text(), "W2");
    EXPECT_EQ(window->Label0->text(), "Façade");
    window->FromZUVListe(list, "ELEMOUV", 0);
    EXPECT_TRUE(window->Saisie[0]->Text().isEmpty());
    EXPECT_TRUE(window->Label0->text().isEmpty());
    // The list closes itself after that answer.
    list->close();
    activate();

    ASSERT_TRUE(markInList({"W1", "W2"}));
    QTest::keyClick(window->Saisie[0], Qt::Key_Tab);
    ASSERT_TRUE(window->TxtTous->isVisible());
    // The pointer over "Sélection" brings the code field back.
    RecordingPanel panel;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(window->TxtTous, &enter);
    EXPECT_TRUE(window->Saisie[0]->hasFocus());
    EXPECT_EQ(panel.text, "F4 : Sélection des ouvrages");
    QTest::keyClick(window->Saisie[0], Qt::Key_Delete);
    QTest::keyClick(window->Saisie[0], Qt::Key_Tab);
    EXPECT_EQ(window->TxtTous->text(), "Tous");
    type(4, "20");
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts.value(0), "Confirmez-vous la mise à jour\nde tous les ouvrages ?");
}

TEST_F(CoefficientWindowTest, TheFamilyButtonOfTheListFiltersOnWorkFamilies)
{
    // Stands in for the family search: it notes which kind of family is asked for and returns no
    // choice.
    class Chooser : public RechercheFamille {
    public:
        explicit Chooser(QString* type) : type_(type) {}
        QString Go(QWidget*, const QString& typeFamille, bool, bool) override
        {
            *type_ = typeFamille;
            return QString();
        }
        QString LibelleFamille() const override { return QString(); }
        QString MakeFiltre() const override { return QString(); }

    private:
        QString* type_;
    };
    QString asked;
    setRechercheFamilleFactory([&asked] { return std::make_unique<Chooser>(&asked); });
    library();
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = worksList();
    ASSERT_TRUE(list);
    // Button 10 must not open the family search; button 13 is the one that does.
    window->FromZUVListe(list, "ELEMOUV", 10);
    EXPECT_TRUE(asked.isEmpty());
    window->FromZUVListe(list, "ELEMOUV", 13);
    EXPECT_EQ(asked, "FAMOUV");
    // The factory refers to the local variable above and TearDown does not reset it, so it is
    // removed here.
    setRechercheFamilleFactory({});
}

TEST_F(CoefficientWindowTest, OpeningRegistersWork36UntilTheWindowGoes)
{
    library();
    QList<int> asked, ended;
    QString keys;
    // Returning true lets the window open. The access check receives work 36 and a tab-separated
    // list of keys, in which 36 itself appears; the end of the work is announced once the window
    // is destroyed.
    companyServices().verifieDroitAcces = [&](int travail, const QString& cles) {
        asked << travail;
        keys = cles;
        return true;
    };
    companyServices().termineTravail = [&](int travail) { ended << travail; };
    ASSERT_TRUE(open());
    EXPECT_EQ(asked, QList<int>{36});
    EXPECT_EQ(keys, "37\t31\t38\t36\t35");
    key(Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(ended, QList<int>{36});
}

// Plays the part of the print engine: the launcher is replaced by a function that questions the
// list through its print callback, as a real print would, and keeps the answers for comparison.
TEST_F(CoefficientWindowTest, PrintingTheWorksListAnswersEveryComponentField)
{
    library();
    add("ElementArt", {{"Code", "F2"}, {"Type", "F"}, {"libellestd", "Sable"}, {"LibelleTec", "Sable 0/4"},
                       {"PA", 3.5}, {"Pv", 6.0}});
    line("W3", 2, "F2", 1);
    ASSERT_TRUE(open());
    lists::frmZUVListe* list = worksList();
    ASSERT_TRUE(list);
    QMap<QString, QVariantList> answers;  // "work/line" to fields 1 to 8
    QList<QVariant> others;
    printing::setLauncher([&](printing::Edition& e) {
        printing::PrintCallback* form = e.feuille;
        // Calls 0 and 5 surround the field requests, and both must answer 0. Call 3 asks for one
        // field, given its number, the work and the line.
        others << form->FROMZUVIMPR(0, {});
        // One component that is a work, two that are articles, and a line that does not exist.
        const QList<std::pair<QString, int>> lines{{"W2", 1}, {"W2", 2}, {"W3", 2}, {"W3", 9}};
        for (const auto& [work, number] : lines)
            for (int champ = 1; champ <= 8; ++champ)
                answers[QStringLiteral("%1/%2").arg(work).arg(number)] << form->FROMZUVIMPR(3, {champ, work, number});
        others << form->FROMZUVIMPR(5, {});
    });
    printing::Edition edition;
    edition.feuille = list;
    printing::LanceEdition(edition);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(others, (QList<QVariant>{0, 0}));
    // A work component: the columns works lack answer nothing.
    const QVariantList work = answers.value("W2/1");
    ASSERT_EQ(work.size(), 8);
    EXPECT_EQ(work.at(0).toString(), "Mur");
    EXPECT_DOUBLE_EQ(work.at(2).toDouble(), field("ElementOuv", "W1", "PA"));
    // Index i holds field i + 1, so this covers fields 5 to 8. The expected answer is a QVariant
    // holding a string, not an invalid one.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(work.at(i), QVariant(QString())) << i + 1;
    // Article components answer their own values.
    const QVariantList sand = answers.value("W3/2");
    EXPECT_EQ(sand.mid(0, 5), (QVariantList{"Sable", "Sable 0/4", 3.5, 6.0, "F"}));
    EXPECT_EQ(sand.at(5), QVariant(QString()));
    EXPECT_EQ(answers.value("W2/2").at(4).toString(), "F");
    // No such line.
    EXPECT_EQ(answers.value("W3/9"), QVariantList(8, QString()));
}

TEST_F(CoefficientWindowTest, CaptionsFitAtEveryScale)
{
    // Works must exist here too: ActiveForm would otherwise refuse, and the window would not be
    // rendered as users see it.
    library();
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmMAJTarifsOuv"), [] {
        auto* f = new frmMAJTarifsOuv;
        f->ActiveForm();
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
