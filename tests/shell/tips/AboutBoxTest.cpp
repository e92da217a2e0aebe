#include "core/forms/FormTable.h"
#include "shell/tips/frmAProposZUVKYB.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens the box over a main window, presses the key once it is up, and
// tells whether it was modal and closed by the key.
struct Outcome {
    bool modal = false;
    bool closed = false;
};

Outcome pressInAboutBox(Qt::Key key)
{
    QWidget main;
    main.show();
    forms::setMainWindow(&main);
    Outcome outcome;
    QPointer<QWidget> box;
    QTimer::singleShot(0, [&] {
        box = QApplication::activeModalWidget();
        if (!box)
            return;
        outcome.modal = box->isModal() && box->parentWidget() == &main;
        QTest::keyClick(box, key);
    });
    // A box the key left open is closed after a while, so the test ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (box)
            box->close();
    });
    guard.start(2000);
    frmAProposZUVKYB::Ouvre(&main);
    const bool closedByKey = guard.isActive();
    guard.stop();
    QApplication::processEvents();
    outcome.closed = closedByKey && (box.isNull() || !box->isVisible());
    forms::setMainWindow(nullptr);
    return outcome;
}

TEST(AboutBoxTest, OpensModalOverTheMainWindowAndClosesOnEnterAndOnEsc)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        const Outcome o = pressInAboutBox(key);
        EXPECT_TRUE(o.modal);
        EXPECT_TRUE(o.closed);
    }
}

} // namespace
