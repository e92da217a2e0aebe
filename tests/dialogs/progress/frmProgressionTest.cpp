/*
 * Drives the progress window through a whole job: SetProgress opens it with a title, a total and a
 * start, DoProgress moves it on and returns false once the user has interrupted, and FinProgress
 * hides it. A clock moved by hand feeds the estimate, and a responder answers the interruption
 * question in place of a user, so no test blocks. The last test covers the separate wait window,
 * which needs neither.
 */
#include "dialogs/progress/frmProgression.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/progress/FrmWaitModal.h"
#include "platform/ctl/StdBout.h"

namespace {

struct frmProgressionFixtureTest : ::testing::Test {
    double seconds = 100.0;
    ProgressEstimate::Clock clock = [this] { return seconds; };

    // Every question answered with `answer`, after `onAsk` has run.
    int answer = 1;
    std::function<void()> onAsk;
    QList<messages::MessageRequest> asked;
    // Declared last, so it is destroyed first and its lambda cannot outlive the members it uses.
    // The value returned is a button number counted from 1: 1 is Interrompre, 2 is Poursuivre.
    modal::ScopedResponder<messages::MessageRequest> responder{[this](const messages::MessageRequest& r) {
        asked << r;
        if (onAsk)
            onAsk();
        return answer;
    }};
};

} // namespace

TEST_F(frmProgressionFixtureTest, EstimateShownAfterTwoPercentAndFiveSeconds)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Mise à jour des prix"), 1000, 0));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mise à jour des prix"));
    QStringList shown;
    // The percentage is rounded, so the raw estimate jumps: step 25 gives 25 × 97 / 3 = 808 s,
    // step 34 gives 1099 s, and step 35, now at 4 %, gives 840 s. None of those after step 25
    // falls below the 14 minutes already shown, so the label keeps its text.
    for (int i = 1; i <= 40; ++i) {
        seconds += 1.0;
        ASSERT_TRUE(form.DoProgress(i));
        if (i < 20) {
            EXPECT_FALSE(form.TimeRest->isVisible()) << i;
        }
        if (form.TimeRest->isVisible() && (shown.isEmpty() || shown.last() != form.TimeRest->text()))
            shown << form.TimeRest->text();
    }
    // Step 25 rounds to 3 %: 808 s left, shown as 14 minutes.
    EXPECT_EQ(shown, (QStringList{"17 minutes restantes ...", "14 minutes restantes ..."}));
    EXPECT_EQ(form.Progress->value(), 4);
    form.FinProgress();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(frmProgressionFixtureTest, EscapeThenInterrompreStopsTheWork)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.DoProgress(1));
    // Fatal on failure, because the lines below index into the list.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text(), QStringLiteral("Confirmez-vous l'interruption ?"));
    EXPECT_EQ(asked[0].title, QStringLiteral("Import"));
    ASSERT_EQ(asked[0].buttons.size(), 2);
    EXPECT_EQ(asked[0].buttons[0].caption, QStringLiteral("&Interrompre"));
    EXPECT_TRUE(asked[0].buttons[1].isDefault);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(frmProgressionFixtureTest, InputWaitingInTheQueueIsSeenAndSwallowed)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0));
    // A posted event is delivered only when events are processed, and no event loop runs here, so
    // DoProgress itself has to process the queue to notice the key. Qt takes ownership of the
    // posted event, hence the new.
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(form.DoProgress(1));
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(frmProgressionFixtureTest, PoursuivreGoesOnAndThePauseDoesNotInflateTheEstimate)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Calcul"), 1000, 0));
    seconds += 20.0;
    ASSERT_TRUE(form.DoProgress(20));
    EXPECT_EQ(form.TimeRest->text(), QStringLiteral("17 minutes restantes ..."));

    answer = 2; // "&Poursuivre", the default
    onAsk = [this] { seconds += 60.0; }; // the question stays open a minute
    QTest::mouseClick(form.Bouton, Qt::LeftButton);
    // 40 s of work at 4 % leave 960 s. With the open question counted, 100 s would leave 2400 s,
    // and since the estimate never grows the label would still read 17 minutes.
    seconds += 20.0;
    EXPECT_TRUE(form.DoProgress(40));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.TimeRest->text(), QStringLiteral("16 minutes restantes ..."));
    onAsk = nullptr;
    seconds += 1.0;
    EXPECT_TRUE(form.DoProgress(41)); // the request was answered: no second question
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(frmProgressionFixtureTest, ATotalOfZeroClosesTheWindowOnTheFirstStep)
{
    frmProgression form(clock);
    // Having nothing to do is not an interruption: the result is still true, yet the window is
    // already hidden on return, without a DoProgress call.
    EXPECT_TRUE(form.SetProgress(QStringLiteral("Rien"), 0, 0));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(frmProgressionFixtureTest, TheCloseBoxIsRefused)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0));
    // Unlike Escape, the close box raises no question and leaves no request behind: the next step
    // goes on as usual.
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.DoProgress(5));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(frmProgressionFixtureTest, HeadingAndFileLineOrTheDefaultText)
{
    frmProgression form(clock);
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0, QStringLiteral("Tarif Rexel"),
                                 QStringLiteral("REXEL.TXT")));
    EXPECT_TRUE(form.PanelTitre->isVisible());
    EXPECT_EQ(form.PanelTitre->text(), QStringLiteral("Tarif Rexel"));
    EXPECT_EQ(form.NomFic->text(), QStringLiteral("REXEL.TXT"));
    EXPECT_FALSE(form.TexteDefaut->isVisible());
    ASSERT_TRUE(form.DoProgress(3, QStringLiteral("SONEPAR.TXT")));
    EXPECT_EQ(form.NomFic->text(), QStringLiteral("SONEPAR.TXT"));
    EXPECT_EQ(form.Progress->value(), 30);

    // Starting again on the same form must drop the heading of the previous job; heading and
    // default text are never visible together here.
    ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0));
    EXPECT_FALSE(form.PanelTitre->isVisible());
    EXPECT_TRUE(form.TexteDefaut->isVisible());
    EXPECT_EQ(form.TexteDefaut->text(), QStringLiteral("Travail en cours..."));
}

TEST_F(frmProgressionFixtureTest, TheWindowThatStartedTheWorkIsDisabledMeanwhile)
{
    QWidget owner;
    owner.show();
    // Must come before SetProgress, which disables the window that is active at that moment. The
    // inner block then destroys the form, so the last check covers its destructor too.
    QApplication::setActiveWindow(&owner);
    {
        frmProgression form(clock);
        ASSERT_TRUE(form.SetProgress(QStringLiteral("Import"), 10, 0));
        EXPECT_FALSE(owner.isEnabled());
        form.FinProgress();
        EXPECT_TRUE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());
}

TEST(frmProgressionWaitModalTest, ShowsItsTextThenCloses)
{
    QWidget parent;
    parent.show();
    FrmWaitModal wait;
    // Returns at once instead of running a modal loop, so the caller can do its work and then call
    // FinForm, which hides the window and clears the text.
    wait.ActiveForm(&parent, QStringLiteral("Connexion au serveur..."));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.Label->text(), QStringLiteral("Connexion au serveur..."));
    wait.FinForm();
    EXPECT_FALSE(wait.isVisible());
    EXPECT_TRUE(wait.Label->text().isEmpty());
}
