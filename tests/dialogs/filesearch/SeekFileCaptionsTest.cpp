/*
 * Renders the file search window through renderAndCheck and lists in the failure message any text
 * that does not fit.
 */
#include "dialogs/filesearch/frmSeekFile.h"
#include "support/FormTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(SeekFileCaptionsTest, TextsFitTheWindow)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmSeekFile"), [] { return new frmSeekFile; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
