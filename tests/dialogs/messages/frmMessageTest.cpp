/*
 * Checks the message windows in several ways: driven for real while AfficheMessage or
 * AfficheMessageInfo waits on them, loaded by hand with charge() and show(), and as plain layout
 * arithmetic. Clock, beeper, help and browser are replaced by functions the tests install, so time
 * passes only when a test changes a number. These replacements outlive the window, which is why
 * tests put neutral ones back. An answer is the number of the pressed button, counted from 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/CodedMessage.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/messages/MessageWindows.h"
#include "dialogs/messages/MessageLayout.h"
#include "dialogs/messages/StatusPanelLabel.h"
#include "dialogs/messages/frmMesInfo.h"
#include "core/messages/AfficheMessageInfo.h"
#include "platform/ctl/StdBout.h"

using namespace messages;

namespace {

// Drives the real window while AfficheMessage waits on it: `act` runs once
// the window is up; a window still up afterwards is noted and closed.
class frmMessageRealWindowTest : public ::testing::Test {
protected:
    // This clock stands still unless moved: the window is shown at 10000, and show() makes it
    // 11000 before the test acts.
    qint64 now = 10000;
    int beeps = 0;
    bool stayed = false;
    QString shownText;
    // -1 means that the window was not looked at, as distinct from 0 for a hidden icon.
    int shownIcon = -1;

    void SetUp() override
    {
        // Makes AfficheMessage open the real windows. TearDown takes them out again, so they are
        // in place only for the tests of this fixture.
        installMessageWindows();
        frmMessage::setClock([this] { return now; });
        frmMessage::setBeeper([this] { ++beeps; });
    }
    void TearDown() override
    {
        modal::Seam<MessageRequest>::installWindow({});
        modal::Seam<PlainBoxRequest>::installWindow({});
        // The clock captures this fixture too, so a constant has to replace it before the object
        // is destroyed.
        frmMessage::setClock([] { return qint64(1) << 40; });
        // The beeper holds this fixture: a later test's beep must not reach it.
        frmMessage::setBeeper([] {});
    }

    // Returns the answer of AfficheMessage after act has driven the window. If act leaves the
    // window open, stayed becomes true and the first button is clicked, since the call would
    // otherwise not return. A result of 1 may therefore come from this click, so tests look at
    // stayed as well.
    int show(const QString& text, const QVariant& buttons, std::function<void(frmMessage*)> act,
             int help = 0)
    {
        stayed = false;
        // Capturing by reference holds because AfficheMessage is still waiting, with the locals of
        // show() alive, when the timer fires.
        QTimer::singleShot(0, [&, act] {
            auto* w = qobject_cast<frmMessage*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            shownText = w->lbl->text();
            shownIcon = w->Icone->isVisibleTo(w) ? 1 : 0;
            now += 1000; // well past the type-ahead guard
            act(w);
            // An answer given with a key closes the window through the event loop and not at once,
            // so pending events must run before the window can be called still open.
            QCoreApplication::processEvents();
            if (w->isVisible()) {
                stayed = true;
                w->cmd.first()->click();
            }
        });
        return AfficheMessage(text, "Essai", buttons, help);
    }
};

enum class Act { Esc, Enter, ClickFirst, TypeN, TypeO, CloseBox };

// buttons may be null: the test then passes an invalid QVariant, which stands for an omitted list.
struct ButtonCase {
    const char* buttons;
    Act act;
    int expected;
};

class frmMessageButtonTableTest : public frmMessageRealWindowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(frmMessageButtonTableTest, ReturnsThePressedButton)
{
    const ButtonCase& c = GetParam();
    const int r = show("?Continuer ?", c.buttons ? QVariant(QString::fromUtf8(c.buttons)) : QVariant(),
                       [&](frmMessage* w) {
                           switch (c.act) {
                           case Act::Esc:
                               // Keys go to the widget that has the focus, where a real key stroke
                               // would arrive.
                               QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
                               break;
                           case Act::Enter:
                               QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                               break;
                           case Act::ClickFirst:
                               QTest::mouseClick(w->cmd.first(), Qt::LeftButton);
                               break;
                           case Act::TypeN:
                               QTest::keyClick(w->focusWidget(), Qt::Key_N, Qt::NoModifier);
                               break;
                           case Act::TypeO:
                               QTest::keyClick(w->focusWidget(), Qt::Key_O, Qt::NoModifier);
                               break;
                           case Act::CloseBox:
                               w->close();
                               break;
                           }
                       });
    EXPECT_FALSE(stayed);
    EXPECT_EQ(r, c.expected);
}

// In a button list ";" separates the entries, "+" marks the one Enter presses and "-" the one Esc
// and the close box press. In "&Oui;+-&Non" the second is both, so Esc and Enter give 2, while a
// click on the first or the letter O gives 1. In "+&Oui;-&Non" Enter gives 1 and the close box 2.
// Without a list the single button answers 1 to Enter.
INSTANTIATE_TEST_SUITE_P(Keys, frmMessageButtonTableTest,
                         ::testing::Values(ButtonCase{"&Oui;+-&Non", Act::Esc, 2},
                                           ButtonCase{"&Oui;+-&Non", Act::Enter, 2},
                                           ButtonCase{"&Oui;+-&Non", Act::ClickFirst, 1},
                                           ButtonCase{"&Oui;+-&Non", Act::TypeO, 1},
                                           ButtonCase{"+&Oui;-&Non", Act::TypeN, 2},
                                           ButtonCase{"+&Oui;-&Non", Act::Enter, 1},
                                           ButtonCase{"+&Oui;-&Non", Act::CloseBox, 2},
                                           ButtonCase{nullptr, Act::Enter, 1},
                                           ButtonCase{"", Act::Esc, 1}));

// Keys typed right after Enter still reach the message while its answer is
// on its way: they go to the field the user was in, not to a window about to
// close.
TEST_F(frmMessageRealWindowTest, KeysTypedAfterTheAnswerReachTheFieldTheUserWasIn)
{
    QWidget form;
    // Created first, this field would be the natural one to get the focus by default. It must stay
    // empty, which shows that the keys went to the remembered field.
    auto* other = new QLineEdit(&form);
    auto* field = new QLineEdit(&form);
    field->move(0, 40);
    form.show();
    // A widget has the focus only in the active window, so the form is activated before the field
    // asks for it.
    QApplication::setActiveWindow(&form);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    const int answer = show("?#Confirmez-vous votre saisie ?", "+&Oui;-&Non", [](frmMessage* w) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w->focusWidget(), QStringLiteral("15"));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(stayed);
    // Lets the event loop deliver the kept keys before the field is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text().toStdString(), "15");
    EXPECT_EQ(other->text().toStdString(), "");
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(frmMessageRealWindowTest, CodedTextGivesIconBeepsAndLines)
{
    // "!" brings the icon, each "#" one beep and each "@" a line break, hence two beeps and an
    // empty line between the words. The test does nothing itself, so the 1 comes from the click
    // made by show().
    EXPECT_EQ(show("!##Un@@Deux", QVariant(), [](frmMessage*) {}), 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(shownText, "Un\n\nDeux");
    EXPECT_EQ(shownIcon, 1);

    beeps = 0;
    // Without a kind character in front there is no icon, but the "#" still beeps once.
    show("#Dupont & Fils", QVariant(), [](frmMessage*) {});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shownIcon, 0);
    EXPECT_EQ(shownText, "Dupont & Fils"); // shown as is, no accelerator
}

TEST_F(frmMessageRealWindowTest, OmittedListGivesOneOkButtonThatIsDefaultAndEsc)
{
    QStringList captions;
    bool focused = false;
    show("i#Fini", QVariant(), [&](frmMessage* w) {
        for (auto* b : w->cmd)
            captions << b->Caption();
        focused = w->focusWidget() == w->cmd.first();
    });
    EXPECT_EQ(captions, QStringList({"&Ok"}));
    EXPECT_TRUE(focused);
}

TEST_F(frmMessageRealWindowTest, WithoutAnEscButtonEscAndTheCloseBoxDoNothing)
{
    // No entry carries "-", so neither Esc nor the close box can answer. The window stays, and the
    // 1 below comes from show() clicking the first button.
    const int r = show("!#Attention", "+&Oui;&Non", [](frmMessage* w) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        w->close();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(r, 1);
}

TEST_F(frmMessageRealWindowTest, HelpButtonOpensTheHelpAndKeepsTheWindow)
{
    QList<int> topics;
    modal::setHelpOpener([&](int t) { topics << t; });
    int count = 0;
    const int r = show("?Sûr ?", "+&Oui;-&Non", [&](frmMessage* w) {
        count = static_cast<int>(w->cmd.size());
        // The help number 12 adds a button after the two listed ones, which makes three. Clicking
        // it is not an answer, so the window is still up afterwards.
        QTest::mouseClick(w->cmd.last(), Qt::LeftButton);
    }, 12);
    // The opener refers to the local list topics, so it is removed before the test ends.
    modal::setHelpOpener({});
    EXPECT_EQ(count, 3);
    EXPECT_EQ(topics, QList<int>({12}));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(r, 1);
}

TEST_F(frmMessageRealWindowTest, InformationMessageOpensItsDocumentFromItsButtonAndKeepsTheMessage)
{
    QStringList opened;
    frmMesInfo::setBrowser([&](const QString& d) {
        opened << d;
        return true;
    });
    bool informationWindow = false;
    bool stillUp = false;
    QTimer::singleShot(0, [&] {
        // The cast gives null for a plain message window, so this also checks that the information
        // window was opened.
        auto* w = qobject_cast<frmMesInfo*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        informationWindow = true;
        // These tests do not go through show(), so they move the clock past the type-ahead guard
        // themselves.
        now += 1000;
        // The "\" in the list marks the button that opens the document. It leaves the message up,
        // and only the next click, on the first button, gives the answer 1.
        QTest::mouseClick(w->cmd[1], Qt::LeftButton);
        stillUp = w->isVisible();
        QTest::mouseClick(w->cmd[0], Qt::LeftButton);
    });
    const int r = AfficheMessageInfo("i#Conversion en euros", "Euro", "+&Continuer;\\&Informations", 0,
                                     "http://www.example.org/euro.htm");
    frmMesInfo::setBrowser({});
    EXPECT_TRUE(informationWindow);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(opened, QStringList({"http://www.example.org/euro.htm"}));
    EXPECT_EQ(r, 1);

    // No list: one "&Ok", default and Esc at once.
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmMesInfo*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        for (auto* b : w->cmd)
            captions << b->Caption();
        now += 1000;
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(AfficheMessageInfo("i#Fini"), 1);
    EXPECT_EQ(captions, QStringList({"&Ok"}));
}

// Keys typed before the message could be read answer nothing, nor does a
// character that is no button's: they are kept for the form, in order.
TEST(frmMessageTest, KeysTypedAheadOfTheMessageAreKeptForTheForm)
{
    qint64 now = 1000;
    frmMessage::setClock([&] { return now; });
    frmMessage w;
    w.charge(decodeMessage("?Continuer ?", "T", "+&Oui;-&Non", 0));
    w.show();
    // The window was shown at 1000. Keys 200 later come too early to answer, while keys 500 later
    // count, so the limit of the guard lies somewhere between the two.
    now = 1200;
    QTest::keyClicks(w.focusWidget(), QStringLiteral("4n"));
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    // Gives a delayed closing the chance to happen, so that the check below cannot pass merely by
    // being too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    // Read: a character that answers nothing is still the form's.
    now = 1500;
    QTest::keyClick(w.focusWidget(), Qt::Key_7);
    EXPECT_TRUE(w.isVisible());
    // This Return is the answer and is not kept. The "Entrée" in the list below is the early one,
    // sent at 1200.
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), 1);
    QStringList kept;
    for (const messages::TypedKey& k : w.keysForTheForm())
        kept << (k.key == Qt::Key_Return ? QStringLiteral("Entrée") : k.text);
    EXPECT_EQ(kept, QStringList({"4", "n", "Entrée", "7"}));
    frmMessage::setClock([] { return qint64(1) << 40; });
}

TEST(frmMessageTest, LongTextWrapsWithinSixThousandTwips)
{
    frmMessage w;
    // A blank follows every ninth letter, because the text needs places between words where it can
    // wrap.
    w.charge(decodeMessage(QString(300, QLatin1Char('m')).replace(QRegularExpression("(.{9})"), "\\1 "), "T", "", 0));
    EXPECT_LE(w.lbl->width(), kMaxLabelWidth + 1);
    EXPECT_GT(w.lbl->height(), 2 * w.lbl->fontMetrics().height());
    EXPECT_GE(w.width(), w.lbl->x() + w.lbl->width());
    EXPECT_GT(w.cmd.first()->y(), w.lbl->geometry().bottom());
}

TEST(frmMessageLayoutTest, ButtonRowWidensTheWindowAndIsCentred)
{
    MessageLayoutInput in;
    in.labelLeft = 60;
    in.labelWidth = 200;
    in.labelBottom = 40;
    in.iconBottom = 44;
    in.widestCaption = 30;
    in.buttonCount = 3;
    in.buttonHeight = 25;
    const MessageLayout out = layoutMessage(in);
    EXPECT_EQ(out.buttonWidth, 63);
    // Three buttons and two gaps take 189 + 20 = 209, and 60 on each side makes 329. This is more
    // than the 286 the text needs, so the row sets the width. The buttons start at 60, 133 and
    // 206, each 63 + 10 after the one before.
    EXPECT_EQ(out.windowWidth, 3 * 63 + 2 * 10 + 2 * 60);
    EXPECT_EQ(out.buttonLefts, QList<int>({60, 133, 206}));
    EXPECT_EQ(out.buttonTop, 64);
    EXPECT_EQ(out.windowHeight, 64 + 25 + 40);

    in.buttonCount = 1;
    const MessageLayout one = layoutMessage(in);
    EXPECT_EQ(one.windowWidth, 60 + 200 + 26);
    // A single button is narrower than the text, so the text sets the width: 60 + 200 + 26 = 286.
    // The halving is done on integers, which puts the button at 111.
    EXPECT_EQ(one.buttonLefts, QList<int>({(286 - 63) / 2}));

    // A title wider than the message widens the window; the button stays centred.
    in.titleWidth = 400;
    // 400 is more than the 286 of the text, so the title alone decides the width and the button
    // moves to 168.
    const MessageLayout titled = layoutMessage(in);
    EXPECT_EQ(titled.windowWidth, 400);
    EXPECT_EQ(titled.buttonLefts, QList<int>({(400 - 63) / 2}));
}

TEST(frmMessageMesInfoTest, InformationButtonOpensTheDocumentAndStays)
{
    QStringList opened;
    frmMesInfo::setBrowser([&](const QString& d) {
        opened << d;
        return true;
    });
    frmMessage::setClock([] { return qint64(1) << 40; });
    frmMesInfo w;
    w.setDocument("http://www.example.org/euro.htm");
    MessageRequest r = decodeMessage("i#Conversion", "T", "+&Ok;\\&Détails", 0, true);
    r.window = MessageWindow::Info;
    w.charge(r);
    w.show();
    // The clock does not move in this test, so a mouse click is expected to count as soon as the
    // window is shown, unlike an early key.
    QTest::mouseClick(w.cmd[1], Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(opened, QStringList({"http://www.example.org/euro.htm"}));
    QTest::mouseClick(w.cmd[0], Qt::LeftButton);
    // No events are processed in between: a click on an answering button hides the window at once.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), 1);
    frmMesInfo::setBrowser({});
}

TEST(frmMessageStatusPanelLabelTest, AfficheEtatWritesThePanel)
{
    StatusPanelLabel panel;
    // Bold and another colour are set beforehand, so the plain grey look checked below cannot be
    // the one the panel started with.
    panel.setBold(true);
    panel.setBackColor(255);
    installStatusPanel(&panel);
    AfficheEtat("Aide ...");
    // The panel is a local object, so the installed pointer is withdrawn before it would dangle.
    installStatusPanel(nullptr);
    EXPECT_EQ(panel.text(), "Aide ...");
    EXPECT_FALSE(panel.font().bold());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(192, 192, 192));
}

} // namespace

// A splash screen deletes itself on its own timer; a question asked while it
// is the active window must neither be closed with it nor deleted twice.
TEST(frmMessageWindowsTest, QuestionAskedOverASplashScreenOutlivesIt)
{
    installMessageWindows();
    frmMessage::setClock([] { return qint64(1) << 40; });
    auto* splash = new QWidget(nullptr, Qt::SplashScreen);
    // Closing the splash now deletes it together with its child widgets, so a message box made its
    // child would be destroyed as well.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // Makes the splash the active window, the one a message would naturally be attached to.
    QApplication::setActiveWindow(splash);
    bool stillUpAfterSplash = false;
    // The first timer closes the splash while AfficheMessage is waiting. The second leaves time
    // for the deferred deletion to take place before the box is looked up and answered.
    QTimer::singleShot(50, [&] {
        splash->close();
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<frmMessage*>(QApplication::activeModalWidget());
            stillUpAfterSplash = box != nullptr;
            if (box)
                QTest::mouseClick(box->cmd[1], Qt::LeftButton);
        });
    });
    const int answer = AfficheMessage("?#Convertir ?", "Passage en monnaie Euro", "+&Convertir;&Reporter");
    EXPECT_TRUE(stillUpAfterSplash);
    EXPECT_EQ(answer, 2);
    modal::Seam<MessageRequest>::installWindow({});
}
