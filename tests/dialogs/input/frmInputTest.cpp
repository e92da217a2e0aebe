/*
 * Exercises the one-line entry window through its blocking call Saisie, either by typing into the
 * real dialog or by answering through the modal seam. A test that drives the real window queues
 * its key strokes with whenModalShown first, since Saisie returns only once the dialog is closed.
 * The outcome is then read from the form itself: tag() holds "true" or "false" as text, and txt
 * keeps the entry.
 */
#include "dialogs/input/frmInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "ModalDriver.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdCoche.h"

TEST(frmInputTest, LabelGetsItsColonOnlyWhenMissing)
{
    // A label is trimmed and gets " :" at its end, but a colon already there is kept as typed:
    // "Nom de la vue:" does not gain a blank before it.
    const struct { const char* given; const char* shown; } cases[] = {
        {"Nom de la vue", "Nom de la vue :"},
        {"  Nom de la vue  ", "Nom de la vue :"},
        {"Nom de la vue:", "Nom de la vue:"},
        {"Valeur :", "Valeur :"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inputLabel(QString::fromUtf8(c.given)), QString::fromUtf8(c.shown)) << c.given;
}

TEST(frmInputTest, TypedTextConfirmedWithEnter)
{
    frmInput form;
    whenModalShown([](QWidget* w) {
        ASSERT_NE(w, nullptr);
        auto* txt = w->findChild<QLineEdit*>(QStringLiteral("txt"));
        // End drops a selection and puts the cursor after "Vue". Without it the typed " 2" could
        // replace or precede the initial value instead of giving "Vue 2".
        QTest::keyClick(txt, Qt::Key_End);
        QTest::keyClicks(txt, QStringLiteral(" 2"));
        QTest::keyClick(txt, Qt::Key_Return);
    });
    form.Saisie(QStringLiteral("Nom de la vue"), QStringLiteral("Vue"), QStringLiteral("Vues"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vues"));
    EXPECT_EQ(form.lbl->text(), QStringLiteral("Nom de la vue :"));
    EXPECT_EQ(form.tag(), QStringLiteral("true"));
    EXPECT_EQ(form.txt->text(), QStringLiteral("Vue 2"));
    EXPECT_FALSE(form.isVisible());
}

TEST(frmInputTest, EscapeAndCloseBoxLeaveTheTagFalse)
{
    for (bool closeBox : {false, true}) {
        // A new form for each way out, so the second pass cannot read a tag left by the first.
        frmInput form;
        whenModalShown([closeBox](QWidget* w) {
            ASSERT_NE(w, nullptr);
            if (closeBox)
                w->close();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        form.Saisie(QStringLiteral("Valeur"), QStringLiteral("12"), QStringLiteral("Titre"));
        EXPECT_EQ(form.tag(), QStringLiteral("false")) << closeBox;
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(frmInputTest, EmptyEntryRefusedWhenNotAllowed)
{
    frmInput form;
    MessageRecorder messages;
    bool stayedOpen = false;
    QString tagWhileOpen;
    whenModalShown([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_F2); // "   " only: refused
        stayedOpen = w->isVisible();
        // Read while the dialog is still up: Escape makes the tag "false" anyway, so the final
        // value alone could not tell a refusal from a cancel.
        tagWhileOpen = form.tag();
        // The refused entry leaves the window open, so Escape is needed to let Saisie return.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    form.Saisie(QStringLiteral("Nom"), QStringLiteral("   "), QStringLiteral("Vue"), false);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(tagWhileOpen, QStringLiteral("false"));
    EXPECT_EQ(form.tag(), QStringLiteral("false"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("La saisie est obligatoire.")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Vue")});
}

TEST(frmInputTest, AnsweredThroughTheSeam)
{
    InputRequest asked;
    // The responder takes the place of the window: the arguments of Saisie arrive as a request,
    // and the three fields of the answer come back as the tag, the text and the check box.
    modal::ScopedResponder<InputRequest> responder([&](const InputRequest& r) {
        asked = r;
        return InputRequest::Answer{true, QStringLiteral("Vue chantier"), true};
    });
    frmInput form;
    // The form itself has not been shown at this point, yet the request must report the box as
    // shown.
    form.chkDéfaut->show();
    form.Saisie(QStringLiteral("Nom de la vue"), QStringLiteral("Vue"), QStringLiteral("Vues"), false, 42);
    EXPECT_EQ(asked.label, QStringLiteral("Nom de la vue :"));
    EXPECT_EQ(asked.value, QStringLiteral("Vue"));
    EXPECT_EQ(asked.title, QStringLiteral("Vues"));
    EXPECT_FALSE(asked.emptyAllowed);
    EXPECT_EQ(asked.helpContext, 42);
    EXPECT_TRUE(asked.defaultViewShown);
    EXPECT_EQ(form.tag(), QStringLiteral("true"));
    EXPECT_EQ(form.txt->text(), QStringLiteral("Vue chantier"));
    EXPECT_TRUE(form.chkDéfaut->isChecked());
}

TEST(frmInputTest, ASeamAnswerPassesTheSameMandatoryCheck)
{
    // Two blanks count as empty, so an answer marked as confirmed still ends as "false" when empty
    // entries are not allowed.
    modal::ScopedResponder<InputRequest> responder(
        [](const InputRequest&) { return InputRequest::Answer{true, QStringLiteral("  "), false}; });
    frmInput form;
    form.Saisie(QStringLiteral("Nom"), QString(), QStringLiteral("Vue"), false);
    EXPECT_EQ(form.tag(), QStringLiteral("false"));
}
