/*
 * Fills the progress window with sample captions and passes it to renderAndCheck, which returns
 * the problems it finds; an empty list passes, otherwise each problem gets its own line in the
 * failure message.
 */
#include "dialogs/progress/frmProgression.h"
#include "support/FormTexts.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(ProgressCaptionsTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmProgression"), [] {
        auto* w = new frmProgression;
        w->PanelTitre->setText(QStringLiteral("Mise à jour des prix"));
        w->NomFic->setText(QStringLiteral("Articles"));
        w->TimeRest->setText(QStringLiteral("14 minutes restantes ..."));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
