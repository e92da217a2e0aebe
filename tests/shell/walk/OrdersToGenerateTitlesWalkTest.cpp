#include "JobSiteFixture.h"

#include "lists/engine/ListEngine.h"
#include "lists/window/ListPage.h"

// Commandes automatiques on the demonstration estimate: in "Liste des
// commandes à générer" every column title is drawn whole, the sorted one
// beside its sort mark too ("Fournisse" was cut by it).
using OrdersToGenerateTitlesWalkTest = JobSiteTest;

TEST_F(OrdersToGenerateTitlesWalkTest, TheOrdersToGenerateShowTheirTitlesWhole)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    w.action(QStringLiteral("QuotCdeFou"), 5)->trigger();
    settle();
    auto* automatiques = shown<frmCdeAuto>();
    ASSERT_TRUE(automatiques);
    typeIn(automatiques->Document, QStringLiteral("DV26002"));
    QTest::mouseClick(automatiques->Bouton[1], Qt::LeftButton);
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("CDEAUTO"));
    ASSERT_TRUE(list) << answers.texts.join('|').toStdString();
    lists::ListPage* page = list->page();
    const auto& columns = list->engine().columns();
    const auto spans = page->columnSpans();
    const int sorted = list->engine().sortedColumn();
    ASSERT_GE(sorted, 0);
    EXPECT_EQ(columns[sorted].title, QStringLiteral("Fournisseur"));
    const QFontMetrics metrics(page->font());
    for (int c = 0; c < columns.size(); ++c) {
        const QRect mark = page->sortMarkRect(c);
        // As the page draws it: 4 px each side, and the mark with 2 px.
        const int room = spans[c].second - 8 - (c == sorted && !mark.isNull() ? mark.width() + 2 : 0);
        EXPECT_GE(room, metrics.horizontalAdvance(columns[c].title)) << columns[c].title.toStdString();
    }
    press(list, 0);
    settle();
}
