#include "InvoiceWalk.h"

#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyColumns.h"

#include <QLabel>

// The demonstration's first progress invoice (FA26002, 40 % of DV26002)
// opens with its progress column on the standard layout: the user had to
// add it from a column title's menu. The deposit invoice before it bills
// no progress and keeps the standard columns.
TEST_F(WalkTest, AProgressInvoiceShowsItsProgressColumn)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    const struct {
        const char* code;
        bool progress;
    } cases[] = {{"FA26002", true}, {"FA26001", false}};
    for (const auto& c : cases) {
        EscapeAnswers answers;
        ModalCloser closer;
        auto* body = qobject_cast<frmDFCorps*>(openInvoiceBody(w, QString::fromLatin1(c.code)));
        ASSERT_TRUE(body) << c.code << ": " << answers.texts.join(QLatin1Char('|')).toStdString();
        QLabel* title = body->Titre[size_t(body::kProgressColumn)];
        EXPECT_EQ(title->isVisible(), c.progress) << c.code;
        if (c.progress) {
            EXPECT_TRUE(title->text().startsWith(QStringLiteral("% Av"))) << title->text().toStdString();
            EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << "its title is whole";
        }
        closeAllButMain();
    }
}
