/*
 * Checks what a caller of AfficheMessage gets back and what AfficheEtat leaves on a status panel,
 * with no real window. A scoped responder stands in for the message window: it receives the
 * decoded request, and the number it returns plays the button pressed. Responder, server mode and
 * installed panel are state that outlives a single call, so a test that turns server mode on or
 * installs a panel undoes it before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/StatusPanel.h"
#include "platform/runtime/RuntimeError.h"

using namespace messages;

namespace {

using Responder = modal::ScopedResponder<MessageRequest>;

TEST(AfficheMessageTest, ResponderSeesDecodedMessageAndItsAnswerIsReturned)
{
    std::vector<MessageRequest> seen;
    Responder r([&](const MessageRequest& m) {
        seen.push_back(m);
        // Buttons count from 1, so 2 is "&Non"; 0 is left to mean that no answer was obtained.
        return 2;
    });
    EXPECT_EQ(AfficheMessage("!##Un@@Deux", "Titre", "&Oui;+-&Non"), 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, 0);
    EXPECT_EQ(seen[0].beeps, 2);
    EXPECT_EQ(seen[0].lines, QStringList({"Un", "", "Deux"}));
    EXPECT_EQ(seen[0].title, "Titre");
    EXPECT_EQ(seen[0].buttons.size(), 2);
}

TEST(AfficheMessageTest, NothingShownGivesZero)
{
    // No window installed and no responder: nothing can be asked.
    EXPECT_EQ(AfficheMessage("i#Bonjour"), 0);

    Responder r([](const MessageRequest&) { return 1; });
    // Server mode wins over a responder that is in place: the same call gives 0 while it is on and
    // 1 once it is off.
    modal::setServerMode(true);
    EXPECT_EQ(AfficheMessage("i#Bonjour"), 0);
    modal::setServerMode(false);
    EXPECT_EQ(AfficheMessage("i#Bonjour"), 1);
}

TEST(AfficheMessageTest, MessageRaisedWhileAnotherIsUpIsDropped)
{
    // Starts at -1 so that the 0 found later shows that the nested call did run and was refused.
    int inner = -1;
    Responder r([&](const MessageRequest& m) {
        if (m.lines.first() == "Premier")
            inner = AfficheMessage("Second");
        return 1;
    });
    EXPECT_EQ(AfficheMessage("Premier"), 1);
    EXPECT_EQ(inner, 0);
    // The flag is cleared afterwards.
    EXPECT_EQ(AfficheMessage("Second"), 1);
}

TEST(AfficheMessageTest, WindowFailureShowsPlainBoxAndGivesZero)
{
    std::vector<QString> boxes;
    modal::ScopedResponder<PlainBoxRequest> box([&](const PlainBoxRequest& b) {
        boxes.push_back(b.text);
        return 1;
    });
    // The failure comes up where the window would be. AfficheMessage has to catch it, report it
    // through a PlainBoxRequest and return 0; the box names the number 7, not the error's own
    // text.
    Responder r([](const MessageRequest&) -> int { throw runtime::RuntimeError(7, "Mémoire insuffisante"); });
    EXPECT_EQ(AfficheMessage("!#Texte"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Message : Erreur 7");
}

TEST(AfficheMessageTest, AnswerOutsideTheListIsNotAButton)
{
    Responder r([](const MessageRequest&) { return 3; });
    EXPECT_EQ(AfficheMessage("x", {}, "&Oui;&Non"), 0);
}

class FakePanel : public StatusPanel {
public:
    QString text;
    // The starting look differs from the expected one in both colours and in bold, so a reset that
    // is left out shows.
    int back = 255, fore = 255;
    bool isBold = true;
    int repaints = 0;
    QString caption() const override { return text; }
    void setCaption(const QString& t) override { text = t; }
    int backColor() const override { return back; }
    void setBackColor(int c) override { back = c; }
    int foreColor() const override { return fore; }
    void setForeColor(int c) override { fore = c; }
    bool bold() const override { return isBold; }
    void setBold(bool on) override { isBold = on; }
    void repaintNow() override { ++repaints; }
};

TEST(AfficheMessageEtatTest, SameTextRepaintsOnceAndResetsTheLook)
{
    FakePanel panel;
    installStatusPanel(&panel);
    AfficheEtat("Veuillez patienter ...");
    AfficheEtat("Veuillez patienter ...");
    EXPECT_EQ(panel.repaints, 1);
    EXPECT_EQ(panel.text, "Veuillez patienter ...");
    EXPECT_EQ(panel.back, kPanelGrey);
    EXPECT_EQ(panel.fore, kBlack);
    EXPECT_FALSE(panel.isBold);

    // A null value counts as an empty text. It differs from the text shown, so it repaints: the
    // counter goes from 1 to 2.
    AfficheEtat(QVariant());
    EXPECT_EQ(panel.text, "");
    EXPECT_EQ(panel.repaints, 2);

    modal::setServerMode(true);
    AfficheEtat("Serveur");
    modal::setServerMode(false);
    EXPECT_EQ(panel.text, "");
    // The panel is local to the test, so its pointer is withdrawn before it is destroyed.
    installStatusPanel(nullptr);
}

} // namespace
