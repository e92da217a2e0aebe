/*
 * Exercises the path from a field's entry format to the error box shown for it, then the posting
 * and draining of window messages. Message boxes are answered by a scoped responder, so nothing
 * waits for a user. The event tests rely on Qt's queue: what is posted stays pending until
 * processEvents delivers it or TraiteMessagesAttente takes it out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/forms/WindowMessages.h"
#include "platform/ctl/StdSais.h"

using namespace messages;

namespace {

struct Form {
    // Must stay the first member: the two fields are built with its address as parent, and it
    // deletes them.
    QWidget window;
    ctl::StdSais* amount = new ctl::StdSais(&window);
    ctl::StdSais* other = new ctl::StdSais(&window);
    Form()
    {
        auto* lay = new QVBoxLayout(&window);
        lay->addWidget(amount);
        lay->addWidget(other);
        amount->setEntryFormat("N2.2 AFF=0: Plg=0->99.99");
        window.show();
        // Without an active window, setFocus would not make hasFocus true.
        QApplication::setActiveWindow(&window);
    }
};

TEST(EntryErrorAndEventsAfficheErreurSaisieTest, ShowsTheFieldsOwnErrorAndGivesItTheFocusBack)
{
    Form f;
    std::vector<MessageRequest> seen;
    modal::ScopedResponder<MessageRequest> r([&](const MessageRequest& m) {
        seen.push_back(m);
        return 1;
    });
    f.amount->setFocus();
    QTest::keyClicks(f.amount, "150");
    // 150 is beyond 99.99, yet Tab still leaves the field; the error is raised by the later call.
    QTest::keyClick(f.amount, Qt::Key_Tab);
    ASSERT_TRUE(f.other->hasFocus());

    // Passed empty, so AfficheErreurSaisie fills it with the field's own message; the second call
    // passes a text and that one is shown.
    QString text;
    AfficheErreurSaisie(f.amount, text);
    EXPECT_EQ(text, "!#Vous devez saisir une valeur@comprise entre 0,00 et 99,99");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Erreur de saisie");
    EXPECT_EQ(seen[0].icon, 0);
    // The !# mark is dropped and the @ starts a new line.
    EXPECT_EQ(seen[0].lines, QStringList({"Vous devez saisir une valeur", "comprise entre 0,00 et 99,99"}));
    EXPECT_EQ(seen[0].buttons.size(), 1);
    EXPECT_TRUE(f.amount->hasFocus());
    // The value on entry survives the return of the focus.
    EXPECT_EQ(f.amount->ValeurGotFocus(), "");

    AfficheErreurSaisie(f.amount, QStringLiteral("!#Ce code n'existe pas !"));
    EXPECT_EQ(seen.back().lines, QStringList({"Ce code n'existe pas !"}));
}

TEST(EntryErrorAndEventsValideSaisieTest, FromTheFieldsFormatOnlyForEditFields)
{
    Form f;
    EXPECT_EQ(ValideSaisie(f.amount), "!#Vous devez saisir une valeur@comprise entre 0,00 et 99,99");
    f.other->setEntryFormat("D");
    EXPECT_EQ(ValideSaisie(f.other), "!#La date saisie est invalide !");
    QPushButton b;
    EXPECT_EQ(ValideSaisie(&b), "");
}

TEST(EntryErrorAndEventsEnvoieMessageFenetreTest, ClicksTheControlThroughTheEventLoop)
{
    QPushButton b("Ok");
    b.show();
    QSignalSpy clicked(&b, &QPushButton::clicked);
    EnvoieMessageFenetre(&b);
    EXPECT_EQ(clicked.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
}

// Counts key presses that reach the widget, so zero shows that pending keys were discarded and not
// dispatched.
class KeyCounter : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST(EntryErrorAndEventsTraiteMessagesAttenteTest, DropsPendingInputAndReportsEscOrAClick)
{
    KeyCounter w;
    w.show();
    QPushButton stop("Interrompre");
    stop.show();
    QSignalSpy clicked(&stop, &QPushButton::clicked);

    EXPECT_FALSE(TraiteMessagesAttente(27, &stop));

    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    EXPECT_FALSE(TraiteMessagesAttente(27, &stop));

    // The queue takes ownership of posted events. Esc behind another key must still be found, and
    // both keys go.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(TraiteMessagesAttente(27, &stop));
    EXPECT_EQ(w.keys, 0);

    EnvoieMessageFenetre(&stop);
    EXPECT_TRUE(TraiteMessagesAttente(27, &stop));
    EXPECT_EQ(clicked.count(), 0); // removed, not delivered

    // A click elsewhere is dropped but is not a stop.
    EnvoieMessageFenetre(&w);
    EXPECT_FALSE(TraiteMessagesAttente(27, &stop));
}

} // namespace
