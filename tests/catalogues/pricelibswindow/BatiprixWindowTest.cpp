/*
 * Drives the Batiprix window as a user would, with real key presses and mouse clicks, and checks
 * the messages, the stored works and the settings kept. The folder and supplier are written as
 * settings before the window opens, because it reads them on opening. Bouton[1] starts the
 * conversion and Bouton[0] closes the window. Tests open the window through open(), fill fields
 * with type() or clear(), which leave each field by Tab so that its checks run, then click.
 */
#include "catalogues/pricelibswindow/frmInterBatiprix.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class BatiprixWindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Batiprix"), folder());
        EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Batiprix"), QStringLiteral("F001"));
    }
    void TearDown() override
    {
        // Runs before the base TearDown, so the window is gone before what it uses. If the window
        // has already closed and destroyed itself, the QPointer is null and the delete does
        // nothing.
        delete window.data();
        LibraryTest::TearDown();
    }
    bool open()
    {
        // The window must be active before keys are sent, since the tests check which field has
        // the focus. ADD_FAILURE is used because an ASSERT cannot stand in a function that returns
        // a value; callers stop with ASSERT_TRUE(open()).
        window = frmInterBatiprix::Ouvre(nullptr);
        const bool ok = window && QTest::qWaitForWindowActive(window);
        if (!ok)
            ADD_FAILURE() << messages.texts.join(QLatin1Char('|')).toStdString();
        return ok;
    }
    void type(ctl::StdSais* f, const QString& text)
    {
        f->setFocus();
        // Selecting everything makes the typed text replace the old value instead of adding to it.
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // A separate helper because typing an empty text sends no key and would leave the old value in
    // place.
    void clear(ctl::StdSais* f)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QString setting(const QString& key) { return LitParametreDossier(QStringLiteral("Biblio"), key); }

    // A QPointer, as the window may delete itself on closing; it then reads as null instead of
    // dangling.
    QPointer<frmInterBatiprix> window;
    // No task file here: the right of option 100 is not what is tested.
    security::ScopedSuspend rights;
};

TEST_F(BatiprixWindowTest, ValiderRunsTheLotsTypedAndKeepsTheSettings)
{
    batiprixLot03();
    ASSERT_TRUE(open());
    // The supplier's name, found from the code F001 that SetUp stored.
    EXPECT_EQ(window->Label->text(), QStringLiteral("Négoce du Sud"));
    type(window->LotDe, QStringLiteral("3"));
    type(window->LotA, QStringLiteral("3"));
    type(window->Correction, QStringLiteral("1.05"));
    type(window->Prefixe, QStringLiteral("bp"));
    // Blank rates: the library's own, and no question.
    for (ctl::StdSais* f : {window->FgF, window->FgMO, window->Ben})
        clear(f);
    // Drops anything shown while the fields were filled, so the size check below counts the
    // messages of the conversion alone.
    messages.texts.clear();
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion des lots 03 à 03 est terminée.\n2 articles et 2 ouvrages ont été mis à jour."));
    EXPECT_EQ(messages.texts.size(), 1);
    // The prefix is put before the library's code, A1 becoming BPA1, and the price includes the
    // 1.05 correction: 21 for a price of 20.
    EXPECT_DOUBLE_EQ(article("BPA1", "PA").toDouble(), 21);
    EXPECT_EQ(work("BPW1", "FgF").toDouble(), 10);
    // Typed in lower case, stored in upper case.
    EXPECT_EQ(setting(QStringLiteral("Prefixe Batiprix")), QStringLiteral("BP"));
    EXPECT_FALSE(setting(QStringLiteral("Monnaie Batiprix")).isEmpty());
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    // The window is destroyed some time after the click, so wait for the pointer to become null
    // before the test ends.
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST_F(BatiprixWindowTest, RefusalsAndTheRatesQuestion)
{
    batiprixLot03();
    ASSERT_TRUE(open());
    messages.texts.clear();
    // No lot has been typed yet, so the click must stop at the lot range and put the focus on its
    // first field.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Vous devez renseigner l'intervalle\ndes lots à convertir.")});
    EXPECT_TRUE(window->LotDe->hasFocus());

    // The check runs when Tab leaves the field. The bad path is refused and the former folder put
    // back, which the conversions below depend on.
    type(window->Repertoire, QStringLiteral("/nulle/part/"));
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Chemin non valide"));
    EXPECT_EQ(window->Repertoire->Text(), folder());

    // Rates entered: the user is asked; "Non" goes back to them.
    type(window->LotDe, QStringLiteral("3"));
    type(window->LotA, QStringLiteral("3"));
    type(window->FgF, QStringLiteral("12"));
    // Answers are button numbers: 2 is "Non" here, and 1, set further down, is "Oui".
    messages.answer = 2;
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.last().endsWith(QStringLiteral("Souhaitez-vous maintenir votre saisie ?")));
    EXPECT_TRUE(window->FgF->hasFocus());
    // After "Non" nothing may have been stored. The fields keep their values, so the next click
    // can start without retyping them.
    EXPECT_EQ(count("ElementOuv"), 0);

    // "Oui": they replace the library's.
    messages.answer = 1;
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("La conversion des lots 03 à 03 est terminée.")));
    EXPECT_EQ(work("W1", "FgF").toDouble(), 12);
}

TEST_F(BatiprixWindowTest, TextsFitAtEveryScale)
{
    // The checker opens the window itself through the lambda and returns a list of problems, so
    // `window` stays null in this test.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInterBatiprix"),
                                                           [] { return frmInterBatiprix::Ouvre(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
