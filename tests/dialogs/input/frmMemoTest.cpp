/*
 * Checks the multi-line text window through the static call frmMemo::editMemo, which blocks until
 * the window is left and returns a text with a validated flag. The caller gets no window to hold,
 * so whenMemoShown has to be called beforehand and finds it among the visible top-level widgets.
 * One test answers through a seam responder instead and checks only what goes in and what comes
 * out.
 */
#include "dialogs/input/frmMemo.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"

namespace {

// Drives the memo window once it is up.
void whenMemoShown(std::function<void(frmMemo*)> drive)
{
    // The callback is copied into the lambda, because whenMemoShown has already returned when the
    // event loop of editMemo runs it.
    QTimer::singleShot(0, [drive] {
        frmMemo* memo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMemo") && w->isVisible())
                memo = static_cast<frmMemo*>(w);
        ASSERT_NE(memo, nullptr);
        drive(memo);
    });
}

MemoRequest request(const QString& text, bool readOnly = false)
{
    MemoRequest r;
    r.text = text;
    r.title = QStringLiteral("Observations");
    r.readOnly = readOnly;
    // The seam test reads 226 back, so the two numbers must change together.
    r.helpContext = 226;
    return r;
}

} // namespace

TEST(frmMemoTest, ConfirmedWithF2GivesTheEditedText)
{
    QString title;
    whenMemoShown([&](frmMemo* m) {
        title = m->windowTitle();
        m->txtMemo->setFocus();
        m->txtMemo->moveCursor(QTextCursor::End);
        QTest::keyClick(m->txtMemo, Qt::Key_Return); // a new line, not a validation
        QTest::keyClicks(m->txtMemo, QStringLiteral("Acces par la cour"));
        QTest::keyClick(m->txtMemo, Qt::Key_F2);
    });
    const MemoRequest::Answer a = frmMemo::editMemo(nullptr, request(QStringLiteral("Chantier")));
    EXPECT_EQ(title, QStringLiteral("Observations"));
    EXPECT_TRUE(a.validated);
    EXPECT_EQ(a.text, QStringLiteral("Chantier\nAcces par la cour"));
}

TEST(frmMemoTest, QuitterEscapeAndCloseBoxAreNotConfirmations)
{
    const std::function<void(frmMemo*)> ways[] = {
        [](frmMemo* m) { QTest::mouseClick(m->Bouton[0], Qt::LeftButton); },
        [](frmMemo* m) { QTest::keyClick(m->txtMemo, Qt::Key_Escape); },
        [](frmMemo* m) { m->close(); },
    };
    for (const auto& leave : ways) {
        whenMemoShown([&](frmMemo* m) {
            // Typing first makes sure that a changed text does not turn leaving into a
            // confirmation.
            QTest::keyClicks(m->txtMemo, QStringLiteral("xyz"));
            leave(m);
        });
        EXPECT_FALSE(frmMemo::editMemo(nullptr, request(QStringLiteral("Chantier"))).validated);
    }
}

TEST(frmMemoTest, ReadOnlyTextCannotBeChanged)
{
    whenMemoShown([](frmMemo* m) {
        QTest::keyClicks(m->txtMemo, QStringLiteral("xyz"));
        // Ends the blocking call. Only the text is checked, which must still be "Chantier" after
        // the three keys.
        QTest::mouseClick(m->Bouton[1], Qt::LeftButton);
    });
    EXPECT_EQ(frmMemo::editMemo(nullptr, request(QStringLiteral("Chantier"), true)).text, QStringLiteral("Chantier"));
}

TEST(frmMemoTest, AnsweredThroughTheSeam)
{
    MemoRequest asked;
    modal::ScopedResponder<MemoRequest> responder([&](const MemoRequest& r) {
        asked = r;
        return MemoRequest::Answer{true, QStringLiteral("Nouveau")};
    });
    // The request is read-only, yet the answer of the seam is handed back as it is: "Nouveau", not
    // "Ancien".
    const MemoRequest::Answer a = frmMemo::editMemo(nullptr, request(QStringLiteral("Ancien"), true));
    EXPECT_EQ(asked.text, QStringLiteral("Ancien"));
    EXPECT_TRUE(asked.readOnly);
    EXPECT_EQ(asked.helpContext, 226);
    EXPECT_TRUE(a.validated);
    EXPECT_EQ(a.text, QStringLiteral("Nouveau"));
}
