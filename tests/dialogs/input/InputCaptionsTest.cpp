#include "dialogs/input/frmInput.h"
#include "dialogs/input/frmMemo.h"
#include "dialogs/input/frmPic.h"
#include "support/FormTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The small entry windows every subsystem calls, at 100, 125 and 150 %.
TEST(InputCaptionsTest, TextsFitTheWindows)
{
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInput"), [] {
        auto* w = new frmInput;
        w->setWindowTitle(QStringLiteral("Vues"));
        w->lbl->setText(QStringLiteral("Nom de la vue :"));
        w->txt->setText(QStringLiteral("Vue du chantier"));
        return w;
    });
    problems += formtexts::renderAndCheck(QStringLiteral("frmMemo"), [] {
        auto* w = new frmMemo;
        w->setWindowTitle(QStringLiteral("Observations"));
        return w;
    });
    // The fax page window as it opens: its waiting text whole, and alone.
    problems += formtexts::renderAndCheck(QStringLiteral("frmPic"), [] { return new frmPic; }, [](QWidget* w) {
        EXPECT_TRUE(static_cast<frmPic*>(w)->Mess->isVisible());
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
