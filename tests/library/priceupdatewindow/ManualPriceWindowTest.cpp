/*
 * Drives the article-by-article price window with simulated keys and clicks, against tables filled
 * anew for each test. Opening it with a change of 10 works out new prices from the stored ones and
 * shows them in the fields; paging leaves the tables alone, while validating an article or
 * starting the automatic run writes to them. The tests therefore compare what is displayed with
 * what is stored. The window goes away by deferred deletion, so those events are flushed before
 * the guarded pointer is expected to be null.
 */
#include "library/priceupdatewindow/frmMAJTarifs1.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

class ManualPriceWindowTest : public LibraryTest {
protected:
    ManualPriceWindowTest() : LibraryTest({"ElementPrixAchat", "Fournisseur"}) {}

    void SetUp() override
    {
        LibraryTest::SetUp();
        // The beep count outlives a test, so one left over would upset the exact count expected
        // after paging past the end.
        win::resetBeepCount();
        // A supply on a row (public 100, discount 10), then labour.
        priced("A", "F", 1);
        add("ElementPrixAchat", {{"CodeElem", "A"}, {"NumPA", 1}, {"CodeFour", "LAF"}, {"PAPublic", 100.0},
                                 {"RemiseFour", 10.0}, {"PaNet", 90.0}});
        priced("B", "M", 0);
    }
    void TearDown() override
    {
        // If the window has already deleted itself the QPointer is null and this does nothing.
        delete window.data();
        LibraryTest::TearDown();
    }
    // The figures agree with each other: 90 plus 20 % is 108, and 108 plus 25 % is 135. `numPA`
    // matches the NumPA of the article's purchase row, and is 0 for an article without one.
    void priced(const QString& code, const QString& type, int numPA)
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"libellestd", "Article " + code}, {"PA", 90.0},
                           {"Fg", 20.0}, {"Pr", 108.0}, {"Ben", 25.0}, {"coef", 1.5}, {"Pv", 135.0},
                           {"NumPA", numPA}});
    }
    // False when the window refuses to start. Otherwise it waits for activation, because the tests
    // send their keys to the application's focus widget.
    bool open(const PorteeTarifs& portee = {}, const QString& four = {}, bool pvFixe = false)
    {
        window = new frmMAJTarifs1;
        if (!window->MAJ_Tarifs_Manuelle(portee, "p", four, 10, true, pvFixe))
            return false;
        return QTest::qWaitForWindowActive(window);
    }
    QString shown(int champ) { return window->Saisie[size_t(champ)]->Text(); }
    // Selecting first makes the keys replace the old value; the Tab then leaves the field, which
    // sets off its check and the recalculation.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = window->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    int written() { return value("SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Tarifs articles'").toInt(); }

    MessageRecorder messages;
    QPointer<frmMAJTarifs1> window;
};

} // namespace

TEST_F(ManualPriceWindowTest, PagesThroughTheArticlesWithoutWriting)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Tarifs des articles");
    EXPECT_EQ(shown(0), "A");
    EXPECT_EQ(window->Libelle->text(), "Article A");
    // The public price goes from 100 to 110; less 10 % it is 99 net, plus 20 % costs 118.80, plus
    // 25 % margin 148.50.
    EXPECT_EQ(shown(2), "100,00");
    EXPECT_EQ(shown(12), "110,00");
    EXPECT_EQ(shown(14), "99,00");
    EXPECT_EQ(shown(16), "118,80");
    EXPECT_EQ(shown(19), "148,50");
    EXPECT_TRUE(window->Saisie[12]->isEnabled());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(shown(0), "B");
    // Labour: no public price nor discount to type.
    EXPECT_FALSE(window->Saisie[12]->isEnabled());
    EXPECT_FALSE(window->Saisie[13]->isEnabled());
    EXPECT_EQ(shown(14), "99,00");
    // B is the last article: the window stays on it and beeps once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(shown(0), "B");
    EXPECT_EQ(win::beepCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(shown(0), "A");
    EXPECT_EQ(written(), 0);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 90);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// 120 exceeds the raised public price of 110, so the field returns to 99 and keeps the focus, and
// the sale price is not recalculated.
TEST_F(ManualPriceWindowTest, RefusesANetPriceAboveThePublicOneForASupply)
{
    ASSERT_TRUE(open());
    type(14, "120");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.at(0), "Le prix d'achat net ne peut être\nsupérieur au prix d'achat public !");
    EXPECT_EQ(shown(14), "99,00");
    EXPECT_EQ(shown(19), "148,50");
    EXPECT_EQ(QApplication::focusWidget(), window->Saisie[14]);

    // Below it, the discount and the prices follow.
    type(14, "88");
    EXPECT_EQ(messages.texts.size(), 1);
    // (110 - 88) / 110 gives 20 %; then 88 x 1.2 = 105.60 and 105.60 x 1.25 = 132.
    EXPECT_EQ(shown(13), "20,00");
    EXPECT_EQ(shown(16), "105,60");
    EXPECT_EQ(shown(19), "132,00");
}

TEST_F(ManualPriceWindowTest, ValidatesEachArticleAndClosesAfterTheLast)
{
    ASSERT_TRUE(open());
    type(19, "150");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(shown(0), "B");
    // The button does the same as F2; on the last article it also reports the end and closes the
    // window.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.last(), "Mise à jour des tarifs terminée.");
    EXPECT_EQ(messages.titles.last(), "Tarifs des articles");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 99);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Pr"), 118.8);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Pv"), 150);
    // A typed sale price moves the margin, not the cost: 150 / 118.8 is 1.262626, hence 26.2626 %.
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Ben"), 26.2626);
    EXPECT_DOUBLE_EQ(value("SELECT PAPublic FROM ElementPrixAchat WHERE CodeElem = 'A'").toDouble(), 110);
    // Labour: its dry cost from 90 by 10 %.
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "PA"), 99);
    EXPECT_EQ(written(), 2);
}

TEST_F(ManualPriceWindowTest, AutomaticTakesTheArticleShownAndTheRest)
{
    add("ElementArt", {{"Code", "C"}, {"Type", "F"}, {"PA", 10.0}, {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0},
                       {"coef", 1.5}, {"Pv", 15.0}});
    ASSERT_TRUE(open());
    // Paging past A leaves it unvalidated, so the automatic run covers just B and C and A keeps
    // its 90.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour\nde tous les articles suivants ?");
    EXPECT_EQ(messages.shown.at(0).helpContext, 759);
    EXPECT_EQ(messages.texts.at(1), "2 / 2 éléments modifiés.");
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 90);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "PA"), 99);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "PA"), 11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ManualPriceWindowTest, NoArticleOfTheSupplier)
{
    EXPECT_FALSE(open({}, "PERSONNE"));
    EXPECT_EQ(messages.texts, QStringList{"Aucun élément n'est concerné\npar cette mise à jour."});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ManualPriceWindowTest, LeavingAFieldUntouchedChangesNothing)
{
    ASSERT_TRUE(open({}, {}, true));
    EXPECT_EQ(shown(19), "135,00");
    // With the sale price held at 135 the margin absorbs the rise in cost: 135 / 118.8 gives
    // 13.6364 %.
    EXPECT_EQ(shown(17), "13,6364");
    for (int champ : {12, 13, 14, 15, 16, 17, 18, 19})
        QTest::keyClick(window->Saisie[size_t(champ)], Qt::Key_Tab);
    EXPECT_EQ(shown(19), "135,00");
    EXPECT_EQ(shown(17), "13,6364");
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ManualPriceWindowTest, AnErrorAtTheStartIsReportedUnderItsTag)
{
    base->Execute(QStringLiteral("DROP TABLE ElementPrixAchat"));
    EXPECT_FALSE(open());
    // Filtered by tag, since other messages may be recorded beside this one.
    const QStringList errors = messages.texts.filter("Tarifs des articles (1) (MTM)");
    EXPECT_EQ(errors.size(), 1) << messages.texts.join('|').toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// No Tab is sent here: F2 arrives while the text is still being edited and must take it before
// moving on to B.
TEST_F(ManualPriceWindowTest, ValiderTakesTheValueStillBeingTyped)
{
    ASSERT_TRUE(open());
    ctl::StdSais* f = window->Saisie[19];
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, "150");
    QTest::keyClick(f, Qt::Key_F2);
    EXPECT_EQ(shown(0), "B");
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Pv"), 150);
}
