#include "JobSiteFixture.h"
#include "LeaveUnsaved.h"
#include "XInput.h"

#include "library/articlewindow/frmElemArt.h"
#include "support/WaitUntil.h"

#include <QPlainTextEdit>

// "Fichiers" > "Articles" > "Mise à jour", "Créer": the proposed code, if
// any, is erased with the keyboard, then other fields are clicked with the
// mouse and a word typed in each, all through the X server under its window
// manager. Each click takes the user to its field and the word lands there;
// the code stays empty until the save asks for it.
using EmptiedArticleCodeTest = JobSiteTest;

TEST_F(EmptiedArticleCodeTest, ANewArticleWithItsCodeEmptiedTakesAClickElsewhereUnderAWindowManager)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server and its window manager (make x11-walk)";
    XInput input;
    ASSERT_TRUE(input.ready());
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("FicArt"), 0)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("ELEMART"));
    ASSERT_TRUE(list);
    press(list, 1);
    settle();
    QPointer<frmElemArt> form = shown<frmElemArt>();
    ASSERT_TRUE(form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    ctl::StdSais* code = form->Saisie[0];
    ASSERT_TRUE(waitUntil([&] { return code->hasFocus() && code->selectedText() == code->Text(); }, 2000));
    // Without a last code to follow, the code comes empty: a code is typed
    // and erased as well.
    if (!code->Text().isEmpty())
        input.press(XInput::kBackSpace);
    input.type(QStringLiteral("ab"));
    ASSERT_TRUE(waitUntil([&] { return code->Text() == QLatin1String("AB"); }, 2000)) << code->Text().toStdString();
    input.press(XInput::kBackSpace);
    input.press(XInput::kBackSpace);
    ASSERT_TRUE(waitUntil([&] { return code->Text().isEmpty(); }, 2000));
    // The standard label, the key word and the information line, each
    // clicked in turn while the code stays empty.
    const auto textOf = [](QWidget* field) {
        if (auto* box = qobject_cast<QPlainTextEdit*>(field))
            return box->toPlainText();
        return static_cast<ctl::StdSais*>(field)->Text();
    };
    for (QWidget* field : {static_cast<QWidget*>(form->Libelle), static_cast<QWidget*>(form->Saisie[12]),
                           static_cast<QWidget*>(form->Saisie[15])}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QWidget* area = qobject_cast<QPlainTextEdit*>(field) ? form->Libelle->viewport() : field;
        input.click(area->mapToGlobal(area->rect().center()));
        EXPECT_TRUE(waitUntil([&] { return field->hasFocus(); }, 2000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        input.type(QStringLiteral("sable"));
        EXPECT_TRUE(waitUntil([&] { return textOf(field).endsWith(QLatin1String("sable")); }, 2000))
            << textOf(field).toStdString();
    }
    EXPECT_EQ(code->Text(), QString());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    leaveUnsaved(form);
    EXPECT_FALSE(form && form->isVisible());
}
