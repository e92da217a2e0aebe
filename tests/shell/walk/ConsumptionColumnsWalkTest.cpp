#include "WalkFixture.h"

#include "grid/model/Colonne.h"
#include "grid/model/Scroll.h"
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "support/WaitUntil.h"

// Suivi > Suivi des consommations on a fresh start: every column of the grid
// holds at least its short title, and the unit holds a unit of three
// letters ("ens"); the unit was 10 px wide beside a wide "Prix unitaire".
using ConsumptionColumnsWalkTest = WalkTest;

TEST_F(ConsumptionColumnsWalkTest, TheConsumptionGridsColumnsHoldTheirTitles)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    ModalCloser closer;
    w.action(QStringLiteral("Suiv"), 0)->trigger();
    ASSERT_TRUE(waitUntil([] { return shownWindow("frmSuiviConso") != nullptr; }))
        << answers.texts.join(QLatin1Char('|')).toStdString();
    auto* form = qobject_cast<frmSuiviConso*>(shownWindow("frmSuiviConso"));
    ASSERT_TRUE(form);
    grid::Scroll& grid = form->grille();
    const QFontMetrics metrics(form->font());
    int shown = 0;
    for (int i = 1; i <= grid.NbCol(); ++i) {
        const grid::Colonne* c = grid.colonne(i);
        if (!c->shownInGrid())
            continue;
        ++shown;
        // The text and a pixel of the column's frame on each side.
        EXPECT_GE(c->Largeur(), metrics.horizontalAdvance(c->TitreCourt()) + 2) << c->TitreCourt().toStdString();
    }
    EXPECT_GE(shown, 6);
    const grid::Colonne* unit = grid.colonne(grid.positionOf(QStringLiteral("Unite")));
    ASSERT_TRUE(unit);
    EXPECT_GE(unit->Largeur(), metrics.horizontalAdvance(QStringLiteral("ens")) + 2);
}
